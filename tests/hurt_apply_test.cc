// The application stage of hurt on target: 179, restore, fatal-hurt
// effects 272 and 247, extra hurt and the reduction by hurt tallies, hit
// points, labels and statistics, one-time hurts and energy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/boot/hostconfig.h"
#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/businesstype.h"
#include "support/hurt_target_rig.h"

namespace battleai::testing {
namespace {

// A target rig whose target starts at 10000 hit points, so that a test can read the outcome of a
// hit as a difference from that figure. A test that gives the target other hit points must read
// them with hp() instead, since lost() keeps counting from 10000.
class ApplyRig : public TargetRig {
 public:
  ApplyRig() { target->state.attrs[AttrType::HP] = 10000; }
  // Negative when the hit raised the hit points: a heal of 30 gives -30.
  double lost() const { return 10000 - target->state.attrs[AttrType::HP]; }
  double energy() const { return target->state.attrs[AttrType::Energy]; }
};

// The answer of trigger_179 replaces the amount instead of being added to it or taken from it: 100
// goes into the call, and 40 is both what the result reports and what the target loses.
TEST(ApplyTest, NewHurtOfEffect179) {
  ApplyRig rig;
  rig.answer("trigger_179", rig.target, 40.0);
  EXPECT_EQ(rig.hit(TargetRig::param(100)).amount, 40);
  EXPECT_EQ(rig.lost(), 40);
  EXPECT_EQ(rig.count("trigger_179(char 2, 100, false)"), 1u);
}

// A restore of 30 against a hurt of 100 heals 30 and gives the energy of
// 100 hit points lost: 100 / 20000 x 100 x 10.
TEST(ApplyTest, RestoreTurnsTheHurtIntoAHeal) {
  for (const double hittype : {NORMAL_HIT, CRITICAL_HIT}) {
    ApplyRig rig;
    rig.special(rig.target, eEFFECT_RESTORE_TMP, 30);
    HurtParam p = TargetRig::param(100);
    p.hittype = hittype;
    // The result still reports the hurt of 100 that came in, although the target gains 30. A
    // caller cannot tell the heal from the amount.
    EXPECT_EQ(rig.hit(p), (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 100}));
    EXPECT_EQ(rig.lost(), -30);
    const std::string label = hittype == NORMAL_HIT ? "100002" : "100003";
    EXPECT_EQ(rig.calls("aihitlabel"),
              std::vector<std::string>{"aihitlabel.execute(" + label + ", 30, char 2)"});
    // Both the label and the statistics carry the healed 30, and the statistics file it under type
    // 2 whatever the hit type was.
    EXPECT_EQ(rig.calls("aibattlestat"),
              std::vector<std::string>{"aibattlestat.append_hurt(char 1, 2, 30, char 2)"});
    EXPECT_EQ(rig.count("char 2.on_hpdelta(30)"), 1u);
    EXPECT_EQ(rig.energy(), 5);
  }
}

// A hurt of 500 on 200 hit points is cut to 199, which leaves 1. A simulated hurt must report the
// same 199 but change nothing: the hit points stay at 200, and effect 272 is neither triggered nor
// zeroed, so it is still there for the real hit.
TEST(ApplyTest, FatalHurtEffectLeavesOneHitPoint) {
  for (const bool simu : {false, true}) {
    ApplyRig rig;
    rig.target->state.attrs[AttrType::HP] = 200;
    rig.answer("can_trigger_272", rig.target, true);
    rig.answer("can_clean_272", rig.target, true);
    HurtParam p = TargetRig::param(500);
    p.is_simu = simu;
    EXPECT_EQ(rig.hit(p).amount, 199) << simu;
    EXPECT_EQ(rig.hp(rig.target), simu ? 200 : 1);
    EXPECT_EQ(rig.count("trigger_272(char 2)"), simu ? 0u : 1u);
    EXPECT_EQ(rig.count("zero_special_effect(char 2, 272)"), simu ? 0u : 1u);
  }
}

// Effect 247 resists a fatal hurt: the hurt ends, unless effect 272 is still
// active, when it goes on with amount 0 and the extra hurt alone.
TEST(ApplyTest, ResistedFatalHurtWithAndWithout272) {
  for (const bool active272 : {false, true}) {
    ApplyRig rig;
    // The target has 10000 hit points, so 500 would not kill it. It is this scripted answer, not
    // the size of the hurt, that leads into the branch of effect 247.
    rig.answer("can_trigger_247", rig.target, true);
    rig.special(rig.target, eEFFECT_FATAL_HURT_DO_EFFECT, active272 ? 1 : 0);
    rig.answer("get_eff_269_extrahurt", rig.attacker, 20.0);
    const HurtResult r = rig.hit(TargetRig::param(500));
    if (active272) {
      EXPECT_EQ(r, (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 20}));
      EXPECT_EQ(rig.lost(), 20);
    } else {
      EXPECT_EQ(r, (HurtResult{HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, 0}));
      EXPECT_EQ(rig.lost(), 0);
      // The hurt ends before the extra hurt is even asked for, so the scripted 20 has no part in
      // the result.
      EXPECT_EQ(rig.count("get_eff_269_extrahurt"), 0u);
    }
    // Effect 247 is used up once in both cases, whether or not the hurt goes on afterwards.
    EXPECT_EQ(rig.count("trigger_247(char 2)"), 1u);
    EXPECT_EQ(rig.count("zero_special_effect(char 2, 247)"), 1u);
  }
}

// The extra hurt is asked for with the main amount of 100 and its 20 is added to the result. The
// two parts get a label each, with negative values, but a single statistics entry of 120, so
// splitting that entry would count the hit twice.
TEST(ApplyTest, ExtraHurtIsAppliedAndLabelledApart) {
  ApplyRig rig;
  rig.answer("get_eff_269_extrahurt", rig.attacker, 20.0);
  rig.answer("get_eff_269_hitlabel", rig.attacker, 100050.0);
  EXPECT_EQ(rig.hit(TargetRig::param(100)).amount, 120);
  EXPECT_EQ(rig.lost(), 120);
  EXPECT_EQ(rig.count("get_eff_269_extrahurt(char 1, 100)"), 1u);
  EXPECT_EQ(rig.calls("aihitlabel"),
            (std::vector<std::string>{"aihitlabel.execute(100000, -100, char 2)",
                                      "aihitlabel.execute(100050, -20, char 2)"}));
  EXPECT_EQ(rig.calls("aibattlestat"),
            std::vector<std::string>{"aibattlestat.append_hurt(char 1, 0, 120, char 2)"});
}

// Effect 288's reduction is taken from the extra hurt first.
TEST(ApplyTest, TallyReduction) {
  // The reduction is the rate times the amount and the extra hurt together. At 2500 it is 0.25 x
  // 120 = 30: the extra 20 goes first, then 10 of the main amount, leaving 90. At 1250 it is 15,
  // which leaves 5 extra and the full 100, so 105. At 10000 it covers all 120: nothing is lost and
  // the result becomes HIT_NOHURT, yet it still reports the main amount of 100.
  const struct {
    const char* name;
    double changevalue;  // the tally's rate x 10000
    double extra;
    HurtResult expected;
    double lost;
  } cases[] = {
      {"30 against 100 and 20",
       2500,
       20,
       {HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 90},
       90},
      {"15 against 100 and 20",
       1250,
       20,
       {HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 105},
       105},
      {"30 without extra hurt",
       3000,
       0,
       {HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 70},
       70},
      {"covering amount and extra hurt",
       10000,
       20,
       {HitResult::HIT_NOHURT, HitResult::HIT_UNBLOCKED, 100},
       0},
  };
  for (const auto& c : cases) {
    ApplyRig rig;
    rig.host.add_innereffect(*rig.target, eEFFECT_288).state.changevalue = c.changevalue;
    rig.answer("get_eff_269_extrahurt", rig.attacker, c.extra);
    EXPECT_EQ(rig.hit(TargetRig::param(100)), c.expected) << c.name;
    EXPECT_EQ(rig.lost(), c.lost) << c.name;
    // Counted with the extra hurt, in the group of an absent "mid" (0).
    const auto& tallies = rig.layer->g_cachehelper().cache().eff288;
    // Asserted, not expected, because the next line reads through the optional.
    ASSERT_TRUE(tallies.has_value()) << c.name;
    // The tally takes the hurt as it was before its own reduction: 120 in the first case, not the
    // 90 that was applied.
    EXPECT_EQ(tallies->at(2).at(0).allhpdelta, 100 + c.extra) << c.name;
  }
}

// A simulated hit must predict the real one, so the result is the same 90 as in the first case
// above. It may leave no trace, though: a tally kept here would raise the count that later real
// hits are judged by.
TEST(ApplyTest, SimulatedTallyReduction) {
  ApplyRig rig;
  rig.host.add_innereffect(*rig.target, eEFFECT_288).state.changevalue = 2500;  // 30 of 120
  rig.answer("get_eff_269_extrahurt", rig.attacker, 20.0);
  HurtParam p = TargetRig::param(100);
  p.is_simu = true;
  EXPECT_EQ(rig.hit(p), (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 90}));
  EXPECT_FALSE(rig.layer->g_cachehelper().cache().eff288.has_value());  // nothing counted
  EXPECT_EQ(rig.lost(), 0);
  EXPECT_EQ(rig.count("update_"), 0u);
}

// The alternate label takes the place of the one chosen by hit type and keeps the value of -100.
// Business type 11 serves as a battle other than CANNON_KING, where the main label is left out.
TEST(ApplyTest, MainLabel) {
  const struct {
    const char* name;
    int businesstype;
    bool ignorelabel;
    double alternate;
    std::vector<std::string> labels;
  } cases[] = {
      {"the hit type", 11, false, 0, {"aihitlabel.execute(100000, -100, char 2)"}},
      {"the alternate label", 11, false, 100060, {"aihitlabel.execute(100060, -100, char 2)"}},
      {"ignored", 11, true, 0, {}},
      // The extra-hurt label is shown in every battle.
      {"cannon king", CANNON_KING, false, 0, {}},
  };
  for (const auto& c : cases) {
    ApplyRig rig;
    rig.host.aicontext.state.businesstype = c.businesstype;
    HurtParam p = TargetRig::param(100);
    p.is_ignorehitlabel = c.ignorelabel;
    p.alternatehitlabel = c.alternate;
    rig.hit(p);
    EXPECT_EQ(rig.calls("aihitlabel"), c.labels) << c.name;
  }
  // The same battle type again, now with an extra hurt of 20: its label appears alone, which shows
  // that only the main label is held back.
  ApplyRig cannon;
  cannon.host.aicontext.state.businesstype = CANNON_KING;
  cannon.answer("get_eff_269_extrahurt", cannon.attacker, 20.0);
  cannon.answer("get_eff_269_hitlabel", cannon.attacker, 100050.0);
  cannon.hit(TargetRig::param(100));
  EXPECT_EQ(cannon.calls("aihitlabel"),
            std::vector<std::string>{"aihitlabel.execute(100050, -20, char 2)"});
}

// With the switch on (as shipped), a hurt that raises hit points shows no
// label, adds no statistics and gives no energy.
TEST(ApplyTest, PositiveValueSwitch) {
  for (const bool ignore : {true, false}) {
    ApplyRig rig;
    rig.layer->g_hostconfig().is_ignore_positive_hurtvalue_hitlabel_and_stat = ignore;
    HurtParam p = TargetRig::param(-100);
    p.is_rawhurt = true;
    rig.hit(p);
    EXPECT_EQ(rig.lost(), -100);
    EXPECT_EQ(rig.calls("aihitlabel"),
              ignore ? std::vector<std::string>{}
                     : std::vector<std::string>{"aihitlabel.execute(100000, 100, char 2)"});
    EXPECT_EQ(rig.calls("aibattlestat"),
              ignore
                  ? std::vector<std::string>{}
                  : std::vector<std::string>{"aibattlestat.append_hurt(char 1, 0, -100, char 2)"});
    // Expected with the switch off as well, so raising hit points earns no energy in either
    // setting.
    EXPECT_EQ(rig.energy(), 0);
  }
}

// The statistics type follows the hurt type: -1 is filed under 0 and a magical hurt under 1. The
// first hit is credited to character 5 through stathurtsourcealt, while the second leaves that
// field alone and falls back to the attacker, character 1.
TEST(ApplyTest, StatisticsTypeAndAlternateSource) {
  ApplyRig rig;
  TestCharacter& credited = rig.host.add_character(5, kOur);
  HurtParam p = TargetRig::param(100, -1);
  p.stathurtsourcealt = &credited;
  rig.hit(p);
  HurtParam m = TargetRig::param(100, MAGICAL_HURT_TYPE);
  rig.hit(m);
  EXPECT_EQ(rig.calls("aibattlestat"),
            (std::vector<std::string>{"aibattlestat.append_hurt(char 5, 0, 100, char 2)",
                                      "aibattlestat.append_hurt(char 1, 1, 100, char 2)"}));
}

TEST(ApplyTest, OneTimeHurtIsRecordedAndCounted) {
  const struct {
    const char* name;
    double casterid;
    bool onetime;
  } cases[] = {{"one strike", 20001, true}, {"periodic", 20012, false}};
  for (const auto& c : cases) {
    ApplyRig rig;
    // Added in both cases, but used only when casterid names it. Its duration of 20 with a freq of
    // 10 is what makes the hurt periodic rather than one strike.
    HurtSpec periodic;
    periodic.id = 20012;
    periodic.duration = 20;
    periodic.freq = 10;
    rig.add_hurt(periodic);
    TestInnerEffect& counter = rig.host.add_innereffect(*rig.target, eEFFECT_287);
    counter.state.innerdata["x"] = Value(5);
    HurtParam p = TargetRig::param(100);
    p.casterid = c.casterid;
    rig.hit(p);
    EXPECT_EQ(rig.count("char 2.set_tag(lastonetimehurt, 100)"), c.onetime ? 1u : 0u) << c.name;
    // Only the presence of "c" is checked. The entry is absent at the start, so finding it means
    // that the layer counted the hurt.
    EXPECT_EQ(counter.state.innerdata.count("c"), c.onetime ? 1u : 0u) << c.name;
  }
}

// With the factor at 1.0, the energy is the percentage of the maximum hit points that was lost: 50
// / 1000 x 100 = 5. A loss of everything would give 100 but stops at 99. The additions come after
// that, first the target's 208 (5 + 2 = 7), then the attacker's 175 (7 + 3 = 10).
TEST(ApplyTest, EnergyFromHitPointsLost) {
  const struct {
    const char* name;
    double amount;
    double eff208;
    double eff175;
    bool energyskill;
    double energy;
  } cases[] = {
      {"50 of 1000: 5", 50, 0, 0, false, 5},
      {"all of 1000: 99, not 100", 1000, 0, 0, false, 99},
      {"208 then 175", 50, 2, 3, false, 10},
      {"not while casting an energy skill", 50, 2, 3, true, 0},
  };
  for (const auto& c : cases) {
    ApplyRig rig;
    SetAttrs(*rig.target, {{AttrType::HPTop, 1000}, {AttrType::HP, 1000}});
    rig.target->state.data[CD_ENERGYADD_ONHIT] = 1.0;
    rig.special(rig.target, eEFFECT_BEHIT_GAIN_ENERGY_ADD, c.eff208);
    rig.special(rig.attacker, eEFFECT_HIT_GAIN_ENERGY_ADD, c.eff175);
    // The tag suppresses the whole gain, not just the share from hit points: the additions of 2
    // and 3 are set in this case too, and the result is still 0.
    if (c.energyskill) rig.target->state.tags[std::string(keys::energyskill.text())] = 1;
    rig.hit(TargetRig::param(c.amount));
    EXPECT_EQ(rig.energy(), c.energy) << c.name;
    // Wrapped in a std::string because c.name is a plain pointer, and comparing it with the
    // literal directly would compare addresses.
    if (c.name == std::string("208 then 175")) {
      // The last argument is the energy reached so far, so 5 and then 7 pin the order of the two
      // additions.
      EXPECT_EQ(rig.count("check_exert_mixchangetype_effect(char 2, 208, 5)"), 1u);
      EXPECT_EQ(rig.count("check_exert_special_effect(char 1, 175, 7)"), 1u);
    }
  }
}

// A maximum of 0: a loss above 0 is an infinite share of it and gains the
// most (99); nothing lost (0 / 0) gains nothing.
TEST(ApplyTest, TargetWithoutMaximumHitPoints) {
  const struct {
    double hp;
    double energy;
  } cases[] = {{500, 99}, {0, 0}};
  // The same hurt of 100 is used for both cases. With 0 hit points there is nothing to take, so
  // the energy follows what the target really lost and not the size of the hurt.
  for (const auto& c : cases) {
    ApplyRig rig;
    rig.target->state.attrs[AttrType::HPTop] = 0;
    rig.target->state.attrs[AttrType::HP] = c.hp;
    rig.target->state.data[CD_ENERGYADD_ONHIT] = 1.0;
    HurtParam p = TargetRig::param(100);
    p.is_rawhurt = true;
    rig.hit(p);
    EXPECT_EQ(rig.energy(), c.energy) << "hit points " << c.hp;
  }
}

}  // namespace
}  // namespace battleai::testing
