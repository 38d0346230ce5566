// A layer for hurt tests: per-record configuration with hurt records built
// from named fields, fighting parameters chosen by the test, and the two
// characters of a typical physical hit (attacker 1 of our side, target 2 of
// the enemy side) on the stateful test host.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/boot/boot.h"
#include "battleai/config/configdata.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "hurt/hurteffects.h"
#include "hurt/standins.h"
#include "support/config_test_host.h"
#include "support/example_files.h"
#include "support/test_host.h"
#include "support/typical_hit.h"

namespace battleai::testing {

// One fighting parameter as stored, before the division by 100 at load.
using StoredParams = std::array<double, 8>;

// Fighting parameters 1 to 10 as stored.
struct FightTable {
  std::array<StoredParams, 10> p{};

  // The values of the typical hit.
  static FightTable typical() {
    FightTable t;
    t.p = typical_hit::kFightParams;
    return t;
  }
  // Miss, dodge and crit probabilities pinned by their bounds (the
  // formulas' values are clamped to p7 = p8), given as stored: 1060 is 10.6%.
  static FightTable pinned(double miss, double dodge, double crit) {
    FightTable t = typical();
    for (int i : {2, 3})
      t.p[i][6] = t.p[i][7] = miss;
    for (int i : {4, 5})
      t.p[i][6] = t.p[i][7] = dodge;
    for (int i : {6, 7})
      t.p[i][6] = t.p[i][7] = crit;
    return t;
  }

  std::string json() const {
    std::string out = "[";
    for (std::size_t i = 0; i < p.size(); ++i) {
      out += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i + 1) + ",\"p\":[";
      for (std::size_t j = 0; j < 8; ++j)
        out += (j ? "," : "") + RenderArg(p[i][j]);
      out += "]}";
    }
    return out + "]";
  }
};

// A hurt record by its named fields; defaults are the typical hit's hurt.
struct HurtSpec {
  double id = 20001;
  double duration = 0, freq = 0;
  double type = 0, prop = 0;
  double baseapfactor = 120, apbonus = 2, baseextrahurt = 5000, extrahurtbonus = 100;
  double hitexeccondition = 0, hitexecparam = 0;
  double hitexec1 = 0, hitexec2 = 0, hitexec3 = 0;
  double hitstunp = 2, hitspecialeffect = 0, hitaudio = 0;
  double deadtype = 2, dtrate = 30;
  double accuinterval = 0, accuattaddperinterval = 0;
  std::vector<double> hitdeadexecids;
  double hitlevelup = 0;
  std::vector<double> morehitexecs;

  std::string json() const {
    auto list = [](const std::vector<double>& v) {
      std::string out = "[";
      for (std::size_t i = 0; i < v.size(); ++i)
        out += (i ? "," : "") + RenderArg(v[i]);
      return out + "]";
    };
    std::vector<std::string> conf(42, "0");
    auto at = [&](int pos, double v) { conf[static_cast<std::size_t>(pos - 1)] = RenderArg(v); };
    at(1, id);
    at(6, duration);
    at(7, freq);
    at(8, type);
    at(9, prop);
    at(10, baseapfactor);
    at(11, apbonus);
    at(12, baseextrahurt);
    at(13, extrahurtbonus);
    at(14, hitexeccondition);
    at(15, hitexecparam);
    at(16, hitexec1);
    at(17, hitexec2);
    at(18, hitexec3);
    at(19, hitstunp);
    at(20, hitspecialeffect);
    at(21, hitaudio);
    at(30, deadtype);
    at(31, dtrate);
    at(32, accuinterval);
    at(33, accuattaddperinterval);
    conf[39] = list(hitdeadexecids);
    at(41, hitlevelup);
    conf[41] = list(morehitexecs);
    std::string out = R"({"conf":[)";
    for (std::size_t i = 0; i < conf.size(); ++i)
      out += (i ? "," : "") + conf[i];
    return out + "]}";
  }
};

// What the stand-in hurttarget does: it takes `amount` (the record's amount
// unless set) off the target's hit points through update_hp and answers the
// given results.
struct HurtTargetScript {
  int hitresult = HitResult::HIT_HASHURT;
  int blockresult = HitResult::HIT_UNBLOCKED;
  std::optional<double> amount;
};

inline void SetAttrs(TestCharacter& c, std::initializer_list<std::pair<int, double>> attrs) {
  for (const auto& [attr, value] : attrs)
    c.state.attrs[static_cast<std::size_t>(attr)] = value;
}

// Boots a layer in per-record mode over `host` (or over `services`, the
// host's with some replaced), with the sample tables read from `reader`
// (filled here) and the fighting parameters `fight`.
inline std::unique_ptr<Layer> BootHurtLayer(TestHost& host, Console& console, MapFileReader& reader,
                                            const FightTable& fight,
                                            std::optional<HostServices> services = std::nullopt,
                                            bool legacy_results = false) {
  reader.files = sample_files(kFolder);
  reader.files[std::string(kFolder) + "_fighting_parameter.txt"] = fight.json();
  host.aicontext.state.offers_configdata_json = true;
  BootOptions options;
  options.platform = "SERVER";
  options.mainfilepath = "/srv/battleai/ai/main.mod";
  options.host = services.value_or(host.services());
  options.console = &console;
  options.file_reader = &reader;
  options.configfolder = kFolder;
  options.legacy_results = legacy_results;
  return boot(options);
}

// The two fighters of the typical hit, set up directly (nothing recorded):
// attacker `a` (myid 1, our side) and target `t` (myid 2, enemy side).
inline void SetUpTypicalFighters(TestHost& host, TestCharacter& a, TestCharacter& t) {
  host.link_teams();
  host.aicontext.state.currenttick = 1000;
  host.aicontext.state.businesstype = 11;
  a.state.direction = 1;
  a.state.currentaction = ATTACK_ACTION;
  for (const auto& [attr, value] : typical_hit::kAttackerAttrs)
    a.state.attrs[static_cast<std::size_t>(attr)] = value;
  t.state.direction = -1;
  t.state.currentaction = IDLE_ACTION;
  for (const auto& [attr, value] : typical_hit::kTargetAttrs)
    t.state.attrs[static_cast<std::size_t>(attr)] = value;
  for (TestCharacter* c : {&a, &t}) {
    c->state.data[CD_K] = 0.0;
    c->state.data[CD_ENERGYADD_ONHIT] = 10.0;
  }
}

inline void AddHurt(TestHost& host, const HurtSpec& spec) {
  host.add_record(RecordKind::kHurt, spec.id, spec.json());
}

// Puts a stand-in in the place of hurttarget (not built yet): it takes
// `script.amount` (the record's amount unless set) off the target's hit
// points through update_hp, unless bypassed or blocked, and answers the
// given results.
inline void UseHurtTargetStandIn(HurtHelper& hurt, HurtTargetScript script = {}) {
  internal::hurt_standins(hurt).hurttarget = [script](Character*, Character* t, HurtParam& param) {
    const double amount = script.amount.value_or(param.hpdelta);
    if (script.hitresult != HitResult::HIT_BYPASS && script.blockresult != HitResult::HIT_BLOCKED) {
      const double hp = t->get_attr(AttrType::HP);
      t->update_hp(hp - amount);
    }
    param.hpdelta = amount;
    return HurtResult{script.hitresult, script.blockresult, amount};
  };
}

class HurtRig {
 public:
  // `legacy_results`: BootOptions::legacy_results.
  explicit HurtRig(const FightTable& fight = FightTable::typical(), bool legacy_results = false) {
    layer = BootHurtLayer(host, console, reader, fight, std::nullopt, legacy_results);
    attacker = &host.add_character(1, kOur);
    target = &host.add_character(2, kEnemy);
    SetUpTypicalFighters(host, *attacker, *target);
    add_hurt(HurtSpec{});
    script_hurttarget(HurtTargetScript{});
    host.log().clear();
  }

  HurtHelper& hurt() { return layer->g_hurthelper(); }

  void add_hurt(const HurtSpec& spec) { AddHurt(host, spec); }
  void add_record(RecordKind kind, double id, std::string json) {
    host.add_record(kind, id, std::move(json));
  }

  // The stand-in hurttarget answers `script` from now on.
  void script_hurttarget(HurtTargetScript script) { UseHurtTargetStandIn(hurt(), script); }

  // One typical executehurt of hurt `hurtid`.
  double execute(double hurtid = 20001, std::optional<double> markid = 0) {
    return hurt().executehurt(attacker, nullptr, hurtid, 1001, 10, target, markid);
  }

  std::vector<std::string> calls(const std::string& needle) { return host.log().filter(needle); }

  TestHost host;
  MapFileReader reader;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
  TestCharacter* attacker = nullptr;
  TestCharacter* target = nullptr;
};

}  // namespace battleai::testing
