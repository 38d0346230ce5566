// Effect exec records of one inner effect, written by the named fields of
// the inner effect record, for tests of layer-run effects.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/call_log.h"

namespace battleai::testing {

// The fields of one inner effect; every one 0 unless set.
struct InnerEffectSpec {
  double effect = 0;  // ID
  double type = 0, label = 0;
  double changetype = 0, targetattribute = 0, valuebase = 0;
  double changevalue = 0, levelup = 0;
  double limitonoff = 0;
  double limitvallowerbase = 0, limitvallowergrowth = 0;
  double limitvalupperbase = 0, limitvaluppergrowth = 0;
  double exitclear = 0, interval = 0, hurttype = 0;
  std::vector<double> params;
  std::vector<double> hitdeadexecids;

  // An effect exec record holding this inner effect alone.
  std::string json() const {
    std::array<double, 19> exec{};
    exec[0] = effect;
    exec[1] = type;
    exec[2] = label;
    exec[4] = changetype;
    exec[5] = targetattribute;
    exec[6] = valuebase;
    exec[7] = changevalue;
    exec[8] = levelup;
    exec[9] = limitonoff;
    exec[10] = limitvallowerbase;
    exec[11] = limitvallowergrowth;
    exec[12] = limitvalupperbase;
    exec[13] = limitvaluppergrowth;
    exec[15] = exitclear;
    exec[16] = interval;
    exec[18] = hurttype;
    auto list = [](const auto& items) {
      std::string out = "[";
      for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + RenderArg(items[i]);
      return out + "]";
    };
    return R"({"conf":[1,0,0,0,0,100],"exec":)" + list(exec) + R"(,"param":[)" + list(params) +
           R"(],"tok":[)" + list(hitdeadexecids) + "]}";
  }
};

}  // namespace battleai::testing
