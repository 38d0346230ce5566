// Heal: the heal value from the receiver's side, negative heals under
// effect 255, the sphere, labels, statistics by side and effect 161.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/context/datacachehelper.h"
#include "support/hurt_target_rig.h"

namespace battleai::testing {
namespace {

// The receiver is the target of the rig (enemy side) unless `friendly`.
struct HealCase {
  const char* name;
  double origin;
  // A percentage on top of the original heal: 20 turns 100 into 120.
  double hpadd3 = 0;
  double treatrate = 0;  // a summon receiver when above 0
  // Effects 131 and 148 are signed: -30 lowers a heal of 100 by 30, and 5 raises it by 5.
  double eff131 = 0;
  double eff148 = 0;
  bool negative_allowed = false;
  double expected = 0;
};

TEST(HealTest, HealValue) {
  // The bonus and the effects all work on the original value: 100 + 20 - 30 = 90, where applying
  // them in turn would give 120 x 0.7 = 84. A summon's treat rate then scales the sum, 120 x 50 /
  // 100 = 60. Flooring comes last and is skipped under effect 255: 10 x 1.15 = 11.5 becomes 11
  // without it.
  const HealCase cases[] = {
      {"healing bonus", 100, 20, 0, 0, 0, false, 120},
      {"a summon's treat rate", 100, 20, 50, 0, 0, false, 60},
      {"131 and 148 asked with the original value", 100, 20, 0, -30, 0, false, 90},
      {"both effects add", 100, 0, 0, -30, 5, false, 75},
      {"floored", 10, 15, 0, 0, 0, false, 11},
      {"negative without 255 is cut to 0", -80, 0, 0, 0, 0, false, 0},
      {"negative under 255", -80, 0, 0, 0, 0, true, -80},
      {"under 255 unfloored", 10, 15, 0, 0, 0, true, 11.5},
  };
  for (const HealCase& c : cases) {
    // A new rig for each case starts with an empty count, which the checks for exactly one query
    // below depend on.
    TargetRig rig;
    TestCharacter* t = rig.target;
    t->state.attrs[AttrType::HPAdd3] = c.hpadd3;
    if (c.treatrate > 0) {
      t->state.is_summon = true;
      t->state.summonproperty_treatrate = c.treatrate;
    }
    rig.special(t, eEFFECT_HEALING_DOWN, c.eff131);
    rig.special(t, eEFFECT_HEAL_ADD, c.eff148);
    rig.special(t, eEFFECT_ALLOW_NEGTIVE_HEAL, c.negative_allowed ? 1 : 0);
    EXPECT_EQ(rig.hurt().gethealvalue(t, c.origin, 0), c.expected) << c.name;
    // Both effects are asked once in each case, negative heals included, and with the original
    // value rather than the one after the bonus.
    EXPECT_EQ(rig.count("(char 2, 131, " + RenderArg(c.origin) + ")"), 1u) << c.name;
    EXPECT_EQ(rig.count("(char 2, 148, " + RenderArg(c.origin) + ")"), 1u) << c.name;
  }
}

TEST(HealTest, MarkReductionOfANegativeHeal) {
  TargetRig rig;
  rig.special(rig.target, eEFFECT_ALLOW_NEGTIVE_HEAL, 1);
  rig.target->state.effects.insert(eEFFECT_HURT_DOWN_FROM_MARK);
  rig.answer("check_do_259", rig.target, 30.0);
  EXPECT_EQ(rig.hurt().gethealvalue(rig.target, -80, 0), -80);  // no mark: not asked
  // With a mark the answer of 30 is taken off the size of the loss: -80 + 30 = -50.
  EXPECT_EQ(rig.hurt().gethealvalue(rig.target, -80, 4), -50);
  // The full list of calls holds one entry, which proves that the call without a mark asked
  // nothing. The host is given the size 80, not -80.
  EXPECT_EQ(rig.calls("check_do_259"),
            std::vector<std::string>{"aieffectcaster.check_do_259(char 2, 4, 80)"});
}

TEST(HealTest, FriendlyHealAppliesLabelsAndCountsHealing) {
  TargetRig rig;
  // Only 100 hit points are missing, so a heal of 150 separates the computed value from the real
  // change: the return value and the label keep 150, while the statistics and on_hpdelta get 100.
  TestCharacter& ally = rig.host.add_character(3, kOur);
  ally.state.attrs[AttrType::HPTop] = 1000;
  ally.state.attrs[AttrType::HP] = 900;
  EXPECT_EQ(rig.hurt().healtarget(rig.attacker, &ally, 150, kHitLabelGain, 1001, false, 0), 150);
  EXPECT_EQ(rig.hp(&ally), 1000);  // the host clamps at the top
  EXPECT_EQ(rig.calls("aihitlabel"),
            std::vector<std::string>{"aihitlabel.execute(100002, 150, char 3)"});
  // The statistics take the real change, not the label's value.
  EXPECT_EQ(rig.calls("aibattlestat"),
            std::vector<std::string>{"aibattlestat.append_hurt(char 1, 2, 100, char 3)"});
  EXPECT_EQ(rig.count("char 3.on_hpdelta(100)"), 1u);
  EXPECT_EQ(rig.count("trigger_161(char 1, char 3)"), 1u);
  // A friend's heal does not record an attacker; the rival in the tests below does get one.
  EXPECT_EQ(ally.state.data.count(CD_ATTACKER), 0u);

  // A full-health friend: the whole label, no statistics.
  rig.host.log().clear();
  // The log was cleared, so the counts below cover this second heal alone. It still returns 150
  // although no hit point changes.
  EXPECT_EQ(rig.hurt().healtarget(rig.attacker, &ally, 150, kHitLabelGain, 1001, false, 0), 150);
  EXPECT_EQ(rig.count("aibattlestat"), 0u);
  EXPECT_EQ(rig.count("aihitlabel.execute(100002, 150, char 3)"), 1u);
}

TEST(HealTest, NegativeHealOnARivalCountsAsPhysicalHurt) {
  TargetRig rig;
  rig.special(rig.target, eEFFECT_ALLOW_NEGTIVE_HEAL, 1);
  // The heal is applied as a loss and keeps the heal label, with a negative number. The statistics
  // instead turn the sign and use type 0, where a real heal is counted under type 2.
  EXPECT_EQ(rig.hurt().healtarget(rig.attacker, rig.target, -80, kHitLabelGain, 1001, false, 0),
            -80);
  EXPECT_EQ(rig.hp(rig.target), 20000 - 80);
  EXPECT_EQ(rig.count("aihitlabel.execute(100002, -80, char 2)"), 1u);
  EXPECT_EQ(rig.calls("aibattlestat"),
            std::vector<std::string>{"aibattlestat.append_hurt(char 1, 0, 80, char 2)"});
  EXPECT_EQ(rig.target->state.data[CD_ATTACKER], Value(static_cast<Character*>(rig.attacker)));
}

TEST(HealTest, NegativeHealMeetsTheShieldAndTheTalliesOutsideSimulations) {
  for (const bool simu : {false, true}) {
    TargetRig rig;
    rig.special(rig.target, eEFFECT_ALLOW_NEGTIVE_HEAL, 1);
    rig.answer("check_do_265", rig.target, 30.0);  // -80 + 30 = -50
    // A tally of rate 0.4: -50 + 20 = -30.
    rig.host.add_innereffect(*rig.target, eEFFECT_288).state.changevalue = 4000;
    // A reference into the cache, taken before the heal, so the checks below see what the heal
    // itself left there.
    const auto& tallies = rig.layer->g_cachehelper().cache().eff288;
    const double heal =
        rig.hurt().healtarget(rig.attacker, rig.target, -80, kHitLabelGain, 1001, simu, 0);
    if (simu) {
      EXPECT_EQ(heal, -80);  // the value before the shield
      EXPECT_EQ(rig.count("check_do_265"), 0u);
      EXPECT_FALSE(tallies.has_value());
      EXPECT_EQ(rig.hp(rig.target), 20000);
    } else {
      EXPECT_EQ(heal, -30);
      EXPECT_EQ(rig.count("check_do_265(char 2, 80, false)"), 1u);
      ASSERT_TRUE(tallies.has_value());
      // The tally counts 50, what the shield let through, not the original 80. That fixes the
      // order: shield first, then the tally's reduction of 0.4 x 50 = 20.
      EXPECT_EQ(tallies->at(2).at(0).allhpdelta, 50);
      EXPECT_EQ(rig.hp(rig.target), 20000 - 30);
    }
  }
}

TEST(HealTest, ShieldTakingAllOfANegativeHealEndsIt) {
  TargetRig rig;
  rig.special(rig.target, eEFFECT_ALLOW_NEGTIVE_HEAL, 1);
  // An answer equal to the loss leaves -80 + 80 = 0. The heal then ends before the label, the hit
  // points and trigger 161.
  rig.answer("check_do_265", rig.target, 80.0);
  EXPECT_EQ(rig.hurt().healtarget(rig.attacker, rig.target, -80, kHitLabelGain, 1001, false, 0), 0);
  EXPECT_EQ(rig.count("aihitlabel"), 0u);
  EXPECT_EQ(rig.count("update_hp"), 0u);
  EXPECT_EQ(rig.count("trigger_161"), 0u);
}

TEST(HealTest, SphereReturnsZeroAfterTheAttackerIsWritten) {
  TargetRig rig;
  // This answer stops the heal between two steps: the attacker is already stored on the target,
  // but no special effect has been asked, so the heal value was not yet worked out. Moving the
  // check to either side breaks one of the expectations below.
  rig.answer("trigger_178", rig.attacker, true);
  EXPECT_EQ(rig.hurt().healtarget(rig.attacker, rig.target, 100, kHitLabelGain, 1001, false, 0), 0);
  EXPECT_EQ(rig.target->state.data[CD_ATTACKER], Value(static_cast<Character*>(rig.attacker)));
  EXPECT_EQ(rig.count("update_hp"), 0u);
  EXPECT_EQ(rig.count("check_exert_special_effect"), 0u);
}

TEST(HealTest, SimulationGivesTheValueAndChangesNothing) {
  TargetRig rig;
  rig.target->state.attrs[AttrType::HPAdd3] = 20;
  // The healing bonus still counts in a simulation, 100 + 20 = 120, so a caller can rely on the
  // forecast. Unlike a real heal of a rival, it does not even store the attacker.
  EXPECT_EQ(rig.hurt().healtarget(rig.attacker, rig.target, 100, kHitLabelGain, 1001, true, 0),
            120);
  EXPECT_EQ(rig.count("update_hp"), 0u);
  EXPECT_EQ(rig.count("aihitlabel"), 0u);
  EXPECT_EQ(rig.target->state.data.count(CD_ATTACKER), 0u);
}

TEST(HealTest, TalentsByHurlRunForTheReceiverBeforeTheLabel) {
  TargetRig rig;
  rig.add_record(RecordKind::kDomineer, 905, R"([{"special_condition":[5,0,50105]}])");
  // Both sides carry talent 905, so the log can tell whose talents run: the expected execution
  // names char 2, and an execution for the attacker would add an entry and fail the comparison.
  rig.attacker->state.talents = {{905, 0}};
  rig.target->state.talents = {{905, 0}};
  rig.hurt().healtarget(rig.attacker, rig.target, 100, kHitLabelGainCrit, 1001, false, 0);
  const std::vector<std::string> log = rig.host.log().entries();
  std::vector<std::string> order;
  // Keeps just the executions and the labels, in their logged order, so that other host calls
  // between them do not matter.
  for (const std::string& e : log) {
    if (e.rfind("aicontext.execute_exec", 0) == 0 || e.rfind("aihitlabel", 0) == 0) {
      order.push_back(e);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "aicontext.execute_exec(50105, 905, 0, char 2, nil, char 2, 0, nil, nil)",
                       "aihitlabel.execute(100003, 100, char 2)"}));
}

TEST(HealTest, NoLabelAtZeroOrBelow) {
  TargetRig rig;
  rig.target->state.attrs[AttrType::HP] = 100;
  // A label id of 0 suppresses the label alone; the heal itself is applied, 100 + 100 = 200.
  EXPECT_EQ(rig.hurt().healtarget(rig.attacker, rig.target, 100, 0, 1001, false, 0), 100);
  EXPECT_EQ(rig.count("aihitlabel"), 0u);
  EXPECT_EQ(rig.hp(rig.target), 200);
}

}  // namespace
}  // namespace battleai::testing
