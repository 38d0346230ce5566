// Effect exec records and inner effects for tests of layer-run effects, in
// a layer that runs in per-record mode over the test host.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "battleai/config/configdata.h"
#include "support/test_host.h"

namespace battleai::testing {

// One inner effect of an effect exec record: its effect number and the
// positions (1 to 19) of its `exec` block that are not 0, with its `param`
// list as JSON text.
struct InnerBlock {
  int effect = 0;
  std::initializer_list<std::pair<int, double>> fields = {};
  std::string params = "[]";
};

// Positions of an inner effect's `exec` block.
enum InnerField : int {
  kType = 2,
  kLabel = 3,
  kChangeType = 5,
  kTargetAttribute = 6,
  kValueBase = 7,
  kChangeValue = 8,
  kLevelUp = 9,
  kLimitOnOff = 10,
  kLimitValLowerBase = 11,
  kLimitValLowerGrowth = 12,
  kLimitValUpperBase = 13,
  kExitClear = 16,
};

// The JSON text of an effect exec record of `blocks`, whose `conf` is `conf`.
inline std::string EffectExecJson(std::initializer_list<InnerBlock> blocks,
                                  const std::string& conf = "[1]") {
  std::string exec;
  std::string param;
  for (const InnerBlock& block : blocks) {
    double numbers[19] = {};
    numbers[0] = block.effect;
    for (const auto& [position, value] : block.fields)
      numbers[position - 1] = value;
    for (double n : numbers)
      exec += (exec.empty() ? "" : ",") + RenderArg(n);
    param += (param.empty() ? "" : ",") + block.params;
  }
  return R"({"conf":)" + conf + R"(,"exec":[)" + exec + R"(],"param":[)" + param +
         R"(],"tok":[[]]})";
}

inline void AddEffectExec(TestHost& host, double execid, std::initializer_list<InnerBlock> blocks,
                          const std::string& conf = "[1]") {
  host.add_record(RecordKind::kEffect, execid, EffectExecJson(blocks, conf));
}

// An inner effect at position 0 of record `execid` on `target`, cast by
// `origin` with skill 1001 at level 3.
inline TestInnerEffect& AddInner(TestHost& host, TestCharacter& target, int effect, double execid,
                                 TestCharacter* origin) {
  TestInnerEffect& ie = host.add_innereffect(target, effect);
  ie.state.innerexec = {execid, effect, 0};
  ie.state.origin = origin;
  ie.state.skill_id = 1001;
  ie.state.skill_level = 3;
  return ie;
}

}  // namespace battleai::testing
