// Hurt on target: the entry checks and the mitigation stage, each return
// row, the facing rule, raw hurts, summon factors, hit stun and simulation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battleai/host/nullhost.h"
#include "support/hurt_target_rig.h"

namespace battleai::testing {
namespace {

// One case of ReturnRows. The hit points lost stand apart from the returned amount because the two
// can differ: absorb shield 273 of 60 against 50 returns an amount of 50 while the target loses
// nothing.
struct Row {
  const char* name;
  std::function<void(TargetRig&)> setup;
  double amount;
  double hurttype;
  HurtResult expected;
  double hplost;  // hit points the target lost
  // The last member has a default, so rows whose hurt has no property can leave it out of their
  // braces; the thunder rows set kHurtLei.
  double hurtprop = kNoProperty;
};

TEST(HurtTargetTest, ReturnRows) {
  using H = HitResult;
  // Hurt type 0 is physical, 1 magical and -1 typeless. Many rows come in pairs that differ in one
  // input, so that a check is seen both to act and to let a hurt pass: endurance 200 ends a
  // physical 100 with HIT_NOHURT, yet the same 200 leaves a typeless 100 whole.
  const Row rows[] = {
      {"amount 0 on entry", {}, 0, 0, {H::HIT_NOHURT, H::HIT_UNBLOCKED, 0}, 0},
      {"shield transfer took all",
       [](TargetRig& r) { r.answer("check_do_265", r.target, 120.0); },
       100,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, 0},
       0},
      {"sacrifice left 0",
       [](TargetRig& r) {
         // The sacrifice answers the amount left for the target, not the part taken away. With 0
         // left the hurt ends as HIT_NOHURT, whereas the shield transfer in the row above also
         // leaves 0 but ends as HIT_BYPASS.
         r.host.aieffectcaster.state.sacrifice = [](Character*, Character*, const HurtParam&) {
           return 0.0;
         };
       },
       100,
       0,
       {H::HIT_NOHURT, H::HIT_UNBLOCKED, 0},
       0},
      {"lower limit of 141",
       [](TargetRig& r) { r.special(r.target, eEFFECT_ONLY_HURT_ABOVE_CONDITION, 200); },
       100,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, 100},
       0},
      {"endurance of 271",
       [](TargetRig& r) { r.special(r.target, eEFFECT_ENDURE_HURT_BY_CONDITION, 200); },
       100,
       0,
       {H::HIT_NOHURT, H::HIT_UNBLOCKED, 100},
       0},
      {"endurance is for physical and magical hurts only",
       [](TargetRig& r) { r.special(r.target, eEFFECT_ENDURE_HURT_BY_CONDITION, 200); },
       100,
       -1,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 100},
       100},
      {"sphere of 178",
       [](TargetRig& r) { r.answer("trigger_178", r.attacker, true); },
       100,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, 100},
       0},
      {"repel 50 against 50",
       [](TargetRig& r) {
         // Repel values are keyed by character id and effect; 2 is the target. Repel is taken off
         // the amount, so 50 - 50 gives exactly 0, and that already counts as bypassed: the
         // comparison includes equality.
         r.host.aieffectcaster.state.repel[{2, eEFFECT_BAREPEL_ADD}] = 50;
       },
       50,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, 0},
       0},
      {"repel 60 against 50",
       [](TargetRig& r) {
         // The surplus is kept rather than clamped: 50 - 60 returns -10. The target's hit points
         // stay as they were, so a negative amount must not reach it as a hurt or as a heal.
         r.host.aieffectcaster.state.repel[{2, eEFFECT_BAREPEL_ADD}] = 60;
       },
       50,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, -10},
       0},
      {"magical repel",
       [](TargetRig& r) {
         // Type 1 looks up the magical key instead of the physical one: 50 - 70 returns -20.
         r.host.aieffectcaster.state.repel[{2, eEFFECT_MAREPEL_ADD}] = 70;
       },
       50,
       1,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, -20},
       0},
      {"a typeless hurt meets no repel by type",
       [](TargetRig& r) {
         // A value of 70 would swallow the hurt of 50 if it were consulted, so the full 50 coming
         // through shows that type -1 matches neither repel by type.
         r.host.aieffectcaster.state.repel[{2, eEFFECT_BAREPEL_ADD}] = 70;
       },
       50,
       -1,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 50},
       50},
      {"reductions took all, repel 0: no hurt",
       [](TargetRig& r) { r.special(r.target, eEFFECT_PHY_HARM_DOWN, -80); },
       50,
       0,
       {H::HIT_NOHURT, H::HIT_UNBLOCKED, 0},
       0},
      {"repel shield 312 of 50 against 50",
       [](TargetRig& r) { r.host.add_innereffect(*r.target, eEFFECT_312).state.changevalue = 50; },
       50,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, 0},
       0},
      {"repel of all hurt 112",
       [](TargetRig& r) {
         // This repel has no type condition, so it stops even a typeless hurt: 20 - 30 returns
         // -10.
         r.host.aieffectcaster.state.repel[{2, eEFFECT_ALL_REPEL}] = 30;
       },
       20,
       -1,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, -10},
       0},
      {"reduce by type at least the amount",
       [](TargetRig& r) { r.special(r.target, eEFFECT_BAREDUCE_ADD, 50); },
       50,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, 50},
       0},
      {"reduce by type below the amount",
       [](TargetRig& r) { r.special(r.target, eEFFECT_BAREDUCE_ADD, 30); },
       50,
       0,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 20},
       20},
      {"absorb shield 273 of 60 against 50",
       [](TargetRig& r) {
         // A shield that covers the whole hurt returns the amount it met, 50, and not the 0 that
         // is left; callers must read HIT_BYPASS to learn that nothing was dealt.
         r.host.add_innereffect(*r.target, eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD).state.changevalue =
             60;
       },
       50,
       0,
       {H::HIT_BYPASS, H::HIT_UNBLOCKED, 50},
       0},
      {"absorb shield 273 of 20 against 50",
       [](TargetRig& r) {
         // A smaller shield only lowers the amount, 50 - 20 = 30, and the hurt goes on through the
         // later steps as an ordinary one.
         r.host.add_innereffect(*r.target, eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD).state.changevalue =
             20;
       },
       50,
       0,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 30},
       30},
      {"upper limit of 154",
       [](TargetRig& r) { r.special(r.target, eEFFECT_HURT_LIMIT, 40); },
       50,
       0,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 40},
       40},
      {"thunder blocked by 142",
       [](TargetRig& r) { r.special(r.target, eEFFECT_HURT_PROPERTY_REPL_LEI, 1); },
       50,
       0,
       {H::HIT_HASHURT, H::HIT_BLOCKED, 0},
       0,
       kHurtLei},
      {"thunder is not blocked by the fire block 144",
       [](TargetRig& r) { r.special(r.target, eEFFECT_HURT_PROPERTY_REPL_HUO, 1); },
       50,
       0,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 50},
       50,
       kHurtLei},
      {"count shield of all hurt 226",
       [](TargetRig& r) { r.special(r.target, eEFFECT_SHIELD_BYCOUNT_ALL_HURT, 1); },
       50,
       -1,
       {H::HIT_HASHURT, H::HIT_BLOCKED, 0},
       0},
      {"count shield 157 for physical",
       [](TargetRig& r) { r.special(r.target, eEFFECT_SHIELD_BYCOUNT_PHYSICS, 1); },
       50,
       0,
       {H::HIT_HASHURT, H::HIT_BLOCKED, 0},
       0},
      {"157 does not block magical",
       [](TargetRig& r) { r.special(r.target, eEFFECT_SHIELD_BYCOUNT_PHYSICS, 1); },
       50,
       1,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 50},
       50},
      {"count shield 158 for magical",
       [](TargetRig& r) { r.special(r.target, eEFFECT_SHIELD_BYCOUNT_MAGIC, 1); },
       50,
       1,
       {H::HIT_HASHURT, H::HIT_BLOCKED, 0},
       0},
      {"count shield 159 for both",
       [](TargetRig& r) { r.special(r.target, eEFFECT_SHIELD_BYCOUNT_BOTHPHMA, 1); },
       50,
       0,
       {H::HIT_HASHURT, H::HIT_BLOCKED, 0},
       0},
      {"count shields 157 to 159 never block typeless hurt",
       [](TargetRig& r) { r.special(r.target, eEFFECT_SHIELD_BYCOUNT_BOTHPHMA, 1); },
       50,
       -1,
       {H::HIT_HASHURT, H::HIT_UNBLOCKED, 50},
       50},
      {"through", {}, 50, 0, {H::HIT_HASHURT, H::HIT_UNBLOCKED, 50}, 50},
  };
  // A new rig for each row keeps the effects and answers of one row from leaking into the next;
  // the row's name in the failure message tells which one broke.
  for (const Row& row : rows) {
    TargetRig rig;
    // Rows without a setup hold an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (row.setup) row.setup(rig);
    HurtParam p = TargetRig::param(row.amount, row.hurttype);
    p.hurtprop = row.hurtprop;
    EXPECT_EQ(rig.hit(p), row.expected) << row.name;
    // The parameter is changed in place: after the call hpdelta holds the same final amount as the
    // result, negative repel surpluses included.
    EXPECT_EQ(p.hpdelta, row.expected.amount) << row.name;
    // The rig's target starts with 20000 hit points, so the difference is what was really taken
    // from it.
    EXPECT_EQ(20000 - rig.hp(rig.target), row.hplost) << row.name;
  }
}

// An amount of 0 leaves before the first question to the host. The empty log proves that no effect
// was asked or triggered, and the missing CD_ATTACKER that the attacker was not recorded either.
TEST(HurtTargetTest, AmountZeroOnEntryAsksNothing) {
  TargetRig rig;
  HurtParam p = TargetRig::param(0);
  rig.hit(p);
  EXPECT_EQ(rig.host.log().entries(), std::vector<std::string>{});
  EXPECT_EQ(rig.target->state.data.count(CD_ATTACKER), 0u);
}

// The receiver is found through the origin of the valid inner effect 172. The hurt of 100 takes it
// from 500 to 400 and leaves the target at 20000, yet the result still reads as a hurt of 100.
TEST(HurtTargetTest, ActivatedTransferCarriesTheHurt) {
  TargetRig rig;
  TestCharacter& receiver = rig.host.add_character(3, kEnemy);
  receiver.state.attrs[AttrType::HP] = 500;
  TestInnerEffect& transfer = rig.host.add_innereffect(*rig.target, eEFFECT_FATAL_HURT_TRANS);
  transfer.state.origin = &receiver;
  rig.answer("eff172_has_activated_eff", rig.target, true);
  rig.host.aieffectcaster.set_innereffect_answer("eff172_get_valid_eff", rig.target, &transfer);
  HurtParam p = TargetRig::param(100);
  EXPECT_EQ(rig.hit(p), (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 100}));
  EXPECT_EQ(rig.hp(rig.target), 20000);
  EXPECT_EQ(rig.hp(&receiver), 400);
  // The expected text stops after "ie " so that the test does not depend on which inner effect id
  // the host handed out.
  EXPECT_EQ(rig.count("eff172_trigger(char 2, 1000, char 1, ie "), 1u);

  // In a simulation the transfer would carry it: amount 0, nothing dealt.
  HurtParam s = TargetRig::param(100);
  // The same rig is used again, so the receiver must still be at 400 afterwards; a second real
  // transfer would have brought it to 300.
  s.is_simu = true;
  EXPECT_EQ(rig.hit(s), (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 0}));
  EXPECT_EQ(rig.hp(&receiver), 400);
}

TEST(HurtTargetTest, AbsentSacrificeFlagSkipsTheSacrifice) {
  for (const bool present : {true, false}) {
    TargetRig rig;
    HurtParam p = TargetRig::param(100);
    // The flag is an optional, and being absent differs from being false: reset() empties it, and
    // then check_do_242 is not asked at all.
    if (!present) p.is_fromsacrificerecv.reset();
    rig.hit(p);
    EXPECT_EQ(rig.count("check_do_242"), present ? 1u : 0u);
  }
}

TEST(HurtTargetTest, AttackerIsWrittenForRivalsThatAreNoCannons) {
  const struct {
    const char* name;
    int side;
    double k;
    bool simu;
    bool written;
  } cases[] = {
      {"rival", kOur, 0, false, true},
      {"friend", kEnemy, 0, false, false},
      {"cannon", kOur, 100, false, false},
      {"simulation", kOur, 0, true, false},
  };
  for (const auto& c : cases) {
    TargetRig rig;
    rig.attacker->state.teamside = c.side;
    rig.attacker->state.data[CD_K] = c.k;
    HurtParam p = TargetRig::param(100);
    p.is_simu = c.simu;
    rig.hit(p);
    EXPECT_EQ(rig.target->state.data.count(CD_ATTACKER), c.written ? 1u : 0u) << c.name;
  }
}

// The mark reduction of 130 takes 100 down to 0 and not to -30, after which effect 243 adds 40.
// Without that floor the result would be 10. A 0 reached here does not end the hurt, unlike an
// amount of 0 on entry.
TEST(HurtTargetTest, MarkReductionAndAddedHurtBeforeAvoidance) {
  TargetRig rig;
  rig.answer("check_do_259", rig.target, 130.0);  // more than the amount: 0, then 243 adds
  rig.special(rig.attacker, eEFFECT_ADD_HURT, 40);
  HurtParam p = TargetRig::param(100);
  p.markid = 7;
  EXPECT_EQ(rig.hit(p).amount, 40);
  EXPECT_EQ(rig.count("check_do_259(char 2, 7, 100)"), 1u);
  // Effect 243 being asked with 0 shows that the mark reduction came first and was already
  // clamped.
  EXPECT_EQ(rig.count("check_exert_special_effect(char 1, 243, 0)"), 1u);
  // This field keeps the amount as it stands after the added hurt and before the mitigation stage.
  EXPECT_EQ(p.hpdelta_beforeavoidhurt, 40);
}

// Directions differ and the target stands ahead of the attacker or level
// with it: the facing reductions 190 and 192 are asked.
TEST(HurtTargetTest, FacingTheAttacker) {
  const struct {
    const char* name;
    double targetx;
    double targetdir;
    bool facing;
  } cases[] = {
      {"ahead", 300, -1, true},
      {"level with the attacker", 100, -1, true},
      {"behind", 50, -1, false},
      {"same direction", 300, 1, false},
  };
  for (const auto& c : cases) {
    TargetRig rig;
    rig.target->state.attrs[AttrType::X] = c.targetx;
    rig.target->state.direction = c.targetdir;
    rig.hit(TargetRig::param(100));
    EXPECT_EQ(rig.count("(char 2, 190, "), c.facing ? 1u : 0u) << c.name;
    EXPECT_EQ(rig.count("(char 2, 192, "), c.facing ? 1u : 0u) << c.name;
  }
}

// Each step asks its effect with the amount the previous steps left.
TEST(HurtTargetTest, MitigationAsksInOrderWithTheRunningAmount) {
  TargetRig rig;
  rig.answer("check_do_174", rig.attacker, 10.0);            // 100 -> 110
  rig.answer("check_do_207", rig.target, 5.0);               // asked with 110, added after 117/190
  rig.special(rig.target, eEFFECT_PHY_HARM_DOWN, -20);       // 110 -> 90
  rig.special(rig.target, eEFFECT_PHY_HARM_FACE_DOWN, -10);  // 90 -> 80, then +5 -> 85
  rig.special(rig.target, eEFFECT_ALL_HARM_FACE_DOWN, -5);   // 85 -> 80
  HurtParam p = TargetRig::param(100);
  EXPECT_EQ(rig.hit(p).amount, 80);
  const std::vector<std::string> asked = rig.calls("aieffectcaster.check_");
  // The last argument of the mitigation checks shows the running amount: 174 is asked with 100,
  // 207 and 117 with 110, 190 with 90. Effect 192 sees 85 because the 5 of effect 207 is added
  // only after 190. Moving a step changes these numbers even where the final 80 might survive.
  const std::vector<std::string> expected = {
      "aieffectcaster.check_do_265(char 2, 100, false)",
      "aieffectcaster.check_do_242(char 1, char 2, hurtparam)",
      "aieffectcaster.check_exert_special_effect(char 1, 243, 100)",
      "aieffectcaster.check_do_174(char 1, 0, 100, false)",
      "aieffectcaster.check_do_207(char 2, 0, 110)",
      "aieffectcaster.check_exert_special_effect(char 2, 117, 110)",
      "aieffectcaster.check_exert_special_effect(char 2, 190, 90)",
      "aieffectcaster.check_exert_special_effect(char 2, 192, 85)",
  };
  // This has to be an ASSERT: with fewer than eight calls, begin() + 8 below would run past the
  // end. Only the first eight are compared, as further checks may follow them.
  ASSERT_GE(asked.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 8), expected);
}

TEST(HurtTargetTest, RawHurtSkipsMitigationOnly) {
  TargetRig rig;
  rig.answer("check_do_265", rig.target, 10.0);                 // 100 -> 90
  rig.answer("check_do_259", rig.target, 20.0);                 // 90 -> 70
  rig.special(rig.attacker, eEFFECT_ADD_HURT, 5);               // 70 -> 75
  rig.special(rig.target, eEFFECT_PHY_HARM_DOWN, -50);          // never asked
  rig.special(rig.target, eEFFECT_SHIELD_BYCOUNT_ALL_HURT, 1);  // never asked
  HurtParam p = TargetRig::param(100);
  p.markid = 3;
  p.is_rawhurt = true;
  // The steps outside mitigation still count: 100 - 10 - 20 + 5 = 75. Had effect 117 been applied,
  // only 25 would be left, and count shield 226 would have blocked the hurt.
  EXPECT_EQ(rig.hit(p), (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 75}));
  EXPECT_EQ(rig.hp(rig.target), 20000 - 75);
  EXPECT_EQ(rig.count("check_do_242"), 1u);
  EXPECT_EQ(rig.count("eff172_has_activated_eff"), 1u);
  EXPECT_EQ(rig.count("(char 2, 117,"), 0u);
  EXPECT_EQ(rig.count("(char 2, 226,"), 0u);
  EXPECT_EQ(rig.count("check_do_174"), 0u);
}

TEST(HurtTargetTest, SkillIgnoringTheUpperLimitIsNeverCapped) {
  for (const double skillid : {1001.0, 1005.0}) {
    TargetRig rig;
    // The record belongs to skill 1005 and lists effect 154 among those it ignores. Skill 1001 has
    // no such entry here, so its hurt is cut from 100 to 40.
    rig.add_record(RecordKind::kSkill, 1005,
                   R"({"conf":[1005,1,1,0,0,0,0,0,0,3,[50],1,0,300,0,1,[154],1],"exe":[20001]})");
    rig.special(rig.target, eEFFECT_HURT_LIMIT, 40);
    HurtParam p = TargetRig::param(100);
    p.skillid = skillid;
    EXPECT_EQ(rig.hit(p).amount, skillid == 1005 ? 100 : 40) << skillid;
  }
}

// A simulation must report the same block as the real hurt, but only the real one may use up a
// count; otherwise forecasting a hit would wear the shield down.
TEST(HurtTargetTest, CountShieldSpendsACountOutsideSimulations) {
  for (const bool simu : {false, true}) {
    TargetRig rig;
    rig.special(rig.target, eEFFECT_SHIELD_BYCOUNT_PHYSICS, 1);
    HurtParam p = TargetRig::param(100);
    p.is_simu = simu;
    EXPECT_EQ(rig.hit(p).blockresult, HitResult::HIT_BLOCKED);
    EXPECT_EQ(rig.count("change_special_effect(char 2, 157, 1)"), simu ? 0u : 1u);
  }
}

TEST(HurtTargetTest, SummonFactors) {
  const struct {
    const char* name;
    bool source_summon;
    bool target_summon;
    bool fromeffect;
    double expected;
  } cases[] = {
      {"summon source deals its percent, then 173", true, false, false, 50 + 7},
      {"summon target takes its rate", false, true, false, 25},
      {"both", true, true, false, (50 + 7) * 0.25},
      {"an effect's hurt has no summon factors", true, true, true, 100},
  };
  for (const auto& c : cases) {
    TargetRig rig;
    rig.add_record(RecordKind::kSummonProp, 77,
                   R"({"conf":[77,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,50]})");
    rig.attacker->state.is_summon = c.source_summon;
    // This id ties the attacker to record 77, which holds its percent of 50.
    rig.attacker->state.data[CD_SUMMON_PROP_ID] = 77.0;
    rig.special(rig.target, eEFFECT_SUMMON_HARM_ADD, 7);
    rig.target->state.is_summon = c.target_summon;
    rig.target->state.summon_beattackrate = 25;
    HurtParam p = TargetRig::param(100);
    p.is_fromeffect = c.fromeffect;
    EXPECT_EQ(rig.hit(p).amount, c.expected) << c.name;
  }
}

// The stun falls on the attacker, not on the target: 2 ticks are stored under YINGZHI and also
// added to its total, 30 + 2 = 32.
TEST(HurtTargetTest, HitStunOnTheSource) {
  TargetRig rig;
  rig.attacker->state.totaltick = 30;
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.attacker->state.actionatt[ActionAttType::YINGZHI], 2);
  EXPECT_EQ(rig.attacker->state.totaltick, 32);
}

// A simulation works the amount out and changes nothing: no attacker, no
// endurance trigger, no count spent, no talents, no hit stun, no hit points.
TEST(HurtTargetTest, SimulationChangesNothing) {
  TargetRig rig;
  // The target gets a talent that would run on a real hit, so the absence of execute_exec below is
  // due to the simulation and not to a lack of talents.
  rig.add_record(RecordKind::kDomineer, 901, R"([{"special_condition":[2,0,50101]}])");
  rig.target->state.talents = {{901, 0}};
  HurtParam p = TargetRig::param(100);
  p.is_simu = true;
  EXPECT_EQ(rig.hit(p), (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 100}));
  EXPECT_EQ(rig.hp(rig.target), 20000);
  EXPECT_EQ(rig.target->state.data.count(CD_ATTACKER), 0u);
  EXPECT_EQ(rig.attacker->state.actionatt[ActionAttType::YINGZHI], 0);
  EXPECT_EQ(rig.count("execute_exec"), 0u);
  // These prefixes catch whole families of host calls, so a newly added setter or update that
  // slips into a simulation fails here too.
  EXPECT_EQ(rig.count("update_"), 0u);
  EXPECT_EQ(rig.count("set_"), 0u);

  // Endurance gets its own rig because it ends the hurt early. Its verdict, HIT_NOHURT, is the
  // same in a simulation; only the trigger of 271 is left out.
  TargetRig endure;
  endure.special(endure.target, eEFFECT_ENDURE_HURT_BY_CONDITION, 200);
  HurtParam e = TargetRig::param(100);
  e.is_simu = true;
  EXPECT_EQ(endure.hit(e).hitresult, HitResult::HIT_NOHURT);
  EXPECT_EQ(endure.count("trigger_271"), 0u);
}

TEST(HurtTargetTest, HitTalentsRunForBothSidesPastTheBlocks) {
  TargetRig rig;
  rig.add_record(RecordKind::kDomineer, 901, R"([{"special_condition":[2,0,50101]}])");
  rig.attacker->state.talents = {{901, 0}};
  rig.target->state.talents = {{901, 0}};
  rig.hit(TargetRig::param(100));
  // Both sides own the same talent, which makes the order visible: the attacker's execution runs
  // first, then the target's, each with its owner as both source and target.
  EXPECT_EQ(rig.calls("execute_exec"),
            (std::vector<std::string>{
                "aicontext.execute_exec(50101, 901, 0, char 1, nil, char 1, 0, nil, nil)",
                "aicontext.execute_exec(50101, 901, 0, char 2, nil, char 2, 0, nil, nil)"}));
}

TEST(HurtTargetTest, MissingCharacterIsAnError) {
  TargetRig rig;
  HurtParam p = TargetRig::param(100);
  EXPECT_THROW(rig.hurt().hurttarget(nullptr, rig.target, p), AssertionError);
  EXPECT_THROW(rig.hurt().hurttarget(rig.attacker, nullptr, p), AssertionError);
  EXPECT_THROW(rig.hurt().healtarget(nullptr, rig.target, 100, 0, 0, false, 0), AssertionError);
  // The empty log shows that the null checks come before any host call, so a failed call leaves no
  // half-done hurt or heal.
  EXPECT_EQ(rig.host.log().entries(), std::vector<std::string>{});
}

// A host without effects answers the value it was given where its answer
// replaces one, so that a hurt is not ended by a 0 it never meant.
TEST(HurtTargetTest, NullHostAnswersTheGivenValueWhereItReplacesOne) {
  NullAiEffectCaster host;
  HurtParam p = TargetRig::param(123);
  EXPECT_EQ(host.trigger_179(nullptr, 77, false), 77);
  // The answer is the amount carried by the parameter. A plain 0 would read as a sacrifice that
  // took everything and would end the hurt with HIT_NOHURT.
  EXPECT_EQ(host.check_do_242(nullptr, nullptr, p), 123);
  const double seq[] = {1, 2, 3};
  EXPECT_EQ(host.check_do_231(nullptr, seq, 2), 2);
  EXPECT_EQ(host.get_eff_183_rangeskillindex(nullptr), -1);
}

}  // namespace
}  // namespace battleai::testing
