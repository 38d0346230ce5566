// BootOptions::legacy_results: the few finite results in which the earlier
// layer was wrong, played once with the sound default and once with legacy
// results; each mode must give its own result. Guards against faults that
// would not end hold in both.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "battleai/datadefs/attrtype.h"
#include "effects/effects.h"
#include "support/decision_world.h"
#include "support/effect_records.h"
#include "support/hurt_target_rig.h"

namespace battleai {
namespace {

using namespace ::battleai::testing;

constexpr int kAttr = AttrType::PHY_AT;
constexpr double kHold = 70292;
constexpr double kChange = 70117;

std::string Num(double v) {
  return RenderArg(v);
}

// Effect 292 over one attribute effect of `effect` on the character (+50
// there, -50 on the rival, its origin). The target's and the origin's
// attribute once suspended and once resumed.
std::string SuspendAndResume(bool legacy, int effect, double exitclear, const std::string& pairs) {
  DecisionWorld w(legacy);
  AddEffectExec(w.host, kHold, {{292, {}, pairs}});
  AddEffectExec(w.host, kChange,
                {{effect, {{kType, 3}, {kTargetAttribute, kAttr}, {kExitClear, exitclear}}}});
  w.me.state.attrs[kAttr] = 150;
  w.rival.state.attrs[kAttr] = 50;
  TestInnerEffect& attr = AddInner(w.host, w.me, effect, kChange, &w.rival);
  attr.state.attr_effect = true;
  attr.state.changevalue = 50;
  attr.state.attr_realchangevalue = 50;
  attr.state.attr_realchangevalue_origin = -50;
  TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);
  EffectHelper& effects = w.layer->g_effecthelper();
  effects.on_enter(292, &hold);
  std::string out =
      "suspended " + Num(w.me.state.attrs[kAttr]) + "/" + Num(w.rival.state.attrs[kAttr]);
  effects.on_exit(292, &hold);
  return out + ", resumed " + Num(w.me.state.attrs[kAttr]) + "/" + Num(w.rival.state.attrs[kAttr]);
}

// Skill 5003 (cast condition 12, a move execution) under the character's
// effect 294 that lists 12, then under the rival's that lists only 7.
std::string BlockedFor(bool legacy) {
  DecisionWorld w(legacy);
  w.set_skill(5003, 12, "0", 1, 300, "[30001,0,1,0]");
  auto blocker = [&](TestCharacter& c, double execid, const std::string& conditions) {
    std::string exec = "[294";
    for (int i = 1; i < 19; ++i)
      exec += ",0";
    w.add_record(
        RecordKind::kEffect, execid,
        R"({"conf":[1],"exec":)" + exec + R"(],"param":[)" + conditions + R"(],"tok":[[]]})");
    w.host.add_innereffect(c, 294).state.innerexec = {execid, 294, 0};
  };
  blocker(w.me, 70294, "[12]");
  blocker(w.rival, 70295, "[7]");
  Eff294& eff = w.layer->g_effecthelper().get_eff<Eff294>();
  const bool x = eff.is_skillidblocked(&w.me, 5003);
  const bool y = eff.is_skillidblocked(&w.rival, 5003);
  return std::string("X ") + (x ? "blocked" : "free") + ", Y " + (y ? "blocked" : "free");
}

// A raw hurt of `amount` (it skips mitigation) from an attacker whose absorb
// rate is 0.5 (see redirect_test.cc): the attacker's hit points after it,
// starting from 10000, and whether effect 177 was asked.
std::string AbsorbOf(bool legacy, double amount, double hurttype) {
  TargetRig rig(legacy);
  rig.attacker->state.attrs[AttrType::HP] = 10000;
  rig.target->state.attrs[AttrType::HP] = 10000;
  rig.attacker->state.attrs[AttrType::HPAdd1] = 100;
  rig.special(rig.attacker, eEFFECT_MAG_BLOOD_SUCK, 1);
  HurtParam p = TargetRig::param(amount, hurttype);
  p.is_rawhurt = true;
  rig.hit(p);
  return "attacker " + Num(rig.hp(rig.attacker)) + ", 177 asked " +
         Num(static_cast<double>(rig.count("(char 1, 177, 0)")));
}

// A hurt of 100 on a target whose activated transfer (172) names nobody, or
// names a friend whose transfer names the target back: the guards that end
// such chains hold in both modes. The hit points of the two after it.
std::string TransferOf(bool legacy, bool ring) {
  TargetRig rig(legacy);
  TestCharacter& other = rig.host.add_character(3, kEnemy);
  SetAttrs(other, {{AttrType::HPTop, 1000}, {AttrType::HP, 1000}, {AttrType::Lv, 60}});
  other.state.direction = -1;
  auto transfer = [&](TestCharacter* from, TestCharacter* to) {
    TestInnerEffect& ie = rig.host.add_innereffect(*from, eEFFECT_FATAL_HURT_TRANS);
    ie.state.origin = to;
    rig.host.aieffectcaster.set_innereffect_answer("eff172_get_valid_eff", from, &ie);
    rig.answer("eff172_has_activated_eff", from, true);
  };
  transfer(rig.target, ring ? &other : nullptr);
  if (ring) transfer(&other, rig.target);
  rig.hit(TargetRig::param(100));
  return "target " + Num(rig.hp(rig.target)) + ", other " + Num(rig.hp(&other));
}

// The host's entry of `effect` (273 or 312) for a hurt of `hurt`, over
// shields worth `values`: the answer, then each shield's value and whether
// it broke.
std::string HostShieldEntry(bool legacy, int effect, double hurt,
                            std::initializer_list<double> values) {
  DecisionWorld w(legacy);
  AddEffectExec(w.host, 70273, {{effect, {}, "[40001]"}});
  std::vector<TestInnerEffect*> shields;
  for (double v : values) {
    TestInnerEffect& s = AddInner(w.host, w.rival, effect, 70273, &w.me);
    s.state.changevalue = v;
    shields.push_back(&s);
  }
  EffectHelper& effects = w.layer->g_effecthelper();
  const double answer = effect == 273 ? effects.eff273_trigger(&w.rival, hurt)
                                      : effects.eff312_trigger(&w.rival, 0, hurt, false);
  std::string out = "answer " + Num(answer);
  for (TestInnerEffect* s : shields) {
    out += ", " + Num(s->state.changevalue);
    if (s->state.innerdata.count("isbroken")) out += " broken";
  }
  return out;
}

TEST(LegacyResults, EachModeGivesItsOwnResult) {
  struct Case {
    const char* name;
    std::function<std::string(bool legacy)> play;
    std::string sound;
    std::string legacy;
  };
  const Case cases[] = {
      {"292 resumes an attribute effect that suspending did not take back (exitclear 0)",
       [](bool l) { return SuspendAndResume(l, 117, 0, "[117,2]"); },
       "suspended 150/50, resumed 150/50", "suspended 150/50, resumed 200/0"},
      {"292 resumes a suspended effect once per pair naming it",
       [](bool l) { return SuspendAndResume(l, 117, 1, "[117,0,117,2]"); },
       "suspended 100/100, resumed 150/50", "suspended 100/100, resumed 200/0"},
      {"292 suspending the attribute balance (252) of type 3",
       [](bool l) { return SuspendAndResume(l, 252, 1, "[252,2]"); },
       "suspended 100/50, resumed 150/50", "suspended 100/100, resumed 150/100"},
      {"294 remembers a moving skill for everybody before the asker's condition", BlockedFor,
       "X blocked, Y free", "X blocked, Y blocked"},
      {"absorb of a physical hurt below 0",
       [](bool l) { return AbsorbOf(l, -100, PHYSICAL_HURT_TYPE); }, "attacker 10000, 177 asked 0",
       "attacker 9950, 177 asked 0"},
      {"absorb of a magical hurt below 0 (177 asked either way)",
       [](bool l) { return AbsorbOf(l, -100, MAGICAL_HURT_TYPE); }, "attacker 10000, 177 asked 1",
       "attacker 9950, 177 asked 1"},
      {"absorb of a hurt of 0", [](bool l) { return AbsorbOf(l, 0, PHYSICAL_HURT_TYPE); },
       "attacker 10000, 177 asked 0", "attacker 10000, 177 asked 0"},
      {"273 host entry, a hurt of 0 on a shield worth 0",
       [](bool l) { return HostShieldEntry(l, 273, 0, {0}); }, "answer 0, 0", "answer 0, 0 broken"},
      {"273 host entry, a hurt of 0 on shields worth 0 and 100",
       [](bool l) {
         return HostShieldEntry(l, 273, 0, {0, 100});
       },
       "answer 0, 0, 100", "answer 100, 0 broken, 100"},
      {"273 host entry, a hurt below 0", [](bool l) { return HostShieldEntry(l, 273, -50, {100}); },
       "answer 0, 100", "answer 100, 150"},
      {"312 host entry, a hurt below 0", [](bool l) { return HostShieldEntry(l, 312, -50, {100}); },
       "answer 0, 100", "answer 100, 150"},
      {"273 host entry, a NaN hurt stays refused",
       [](bool l) {
         return HostShieldEntry(l, 273, std::numeric_limits<double>::quiet_NaN(), {100});
       },
       "answer 0, 100", "answer 0, 100"},
      {"a transfer whose valid effect has no origin keeps the hurt",
       [](bool l) { return TransferOf(l, false); }, "target 19900, other 1000",
       "target 19900, other 1000"},
      {"two transfers onto each other end", [](bool l) { return TransferOf(l, true); },
       "target 20000, other 900", "target 20000, other 900"},
      {"312 host entry, an ordinary hurt",
       [](bool l) { return HostShieldEntry(l, 312, 30, {100}); }, "answer 100, 70",
       "answer 100, 70"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.play(false), c.sound) << c.name;
    EXPECT_EQ(c.play(true), c.legacy) << c.name;
  }
}

}  // namespace
}  // namespace battleai
