// Ultra casting: the checks (refusals, target repair, result types) and the
// cast (energy, freeze record, entry, tracking, callback and event).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attack_fixture.h"
#include "battleai/datadefs/teamlisttype.h"

namespace battleai::testing {
namespace {

using Log = std::vector<std::string>;

// Character records: 900 casts ultra 1002 (ordinary) and, awakened at level
// 1, 1202 (accumulate); 901 casts energy ultra 1019, awakened 1219 (energy).
// Every ultra costs 100, needs 50 energy, reaches 300 and searches type 8.
class UltraTest : public AttackFixture {
 public:
  // The second rival has to exist before link_teams runs, so it is added in the initializer list.
  // The constructor then leaves c able to cast: energy 100 against the 50 needed, ready value 1,
  // rivals inside the range of 300.
  UltraTest() : e2(host.add_character(3, kEnemy)) {
    host.link_teams();
    // The second list holds the awakened skills, and its fourth entry is the ultra that replaces
    // the 1002 of the first list when the ready value is 2.
    add_character_record(900, "[1001,1002]", "[0,0,0,1202]");
    add_character_record(901, "[1001,1019]", "[0,0,0,1219]");
    add_ultra(1002, "1", "8");
    add_ultra(1202, "7", "8");
    add_ultra(1019, "19", "8");
    add_ultra(1219, "19", "8");
    // Each skill has a different level, so a logged cast shows which entry was used: 1002 must
    // enter the attack with level 2.
    c.state.skills = {{1001, 1}, {1002, 2}, {1202, 3}, {1019, 4}, {1219, 5}};
    c.state.attrs[AttrType::Energy] = 100;
    c.state.vals["canultraskill"] = Value(1.0);
    c.state.vals["juexinglevel"] = Value(1.0);
    e.state.attrs[AttrType::X] = 100;
    e2.state.attrs[AttrType::X] = 200;
    // The rival side has somebody alive in its current cluster.
    host.aicontext.state.clusters[{AITEAM_ORIGIN, kEnemy, 0}] = {&e, &e2};
    // The test host answers a skill search from this table by skill id. An id without an entry,
    // such as 1002.5, finds nobody.
    for (double id : {1002, 1202, 1019, 1219})
      host.aiactioncontroller.state.search_results[id] = {&e};
  }

  // Adds an ultra with the energy and range values that the tests share. `more` is pasted as raw
  // JSON after the other fields, so it must begin with a comma, as in ,"t":1.
  void add_ultra(double id, const std::string& castcondition, const std::string& searchtype,
                 const std::string& more = "") {
    add_skill(id,
              {{kConfUltraEnergy, "50"},
               {kConfEnergyCost, "100"},
               {kConfCastCondition, castcondition},
               {kConfSearchType, searchtype},
               {kConfRange, "300"}},
              "[]", more);
  }
  // Sets which ultra is on offer: 0 for none, 1 for the one in the ordinary skill list, 2 for the
  // awakened one. A successful cast puts the value back to 0.
  void ready(double value) { c.state.vals["canultraskill"] = Value(value); }

  // Clears the log first, so later counts cover this one check and not the setup or an earlier
  // call. cast() does the same.
  double can_cast() {
    host.log().clear();
    return attack.can_cast_ultra(&c, false);
  }
  double cast(bool is_external = false) {
    host.log().clear();
    return attack.cast_ultra(&c, is_external);
  }

  TestCharacter& e2;
};

// The check and the cast may answer differently for the same ultra. Energy ultra 1019 is
// kUltraReady when checked but kUltraEnergy when cast, so the table keeps a column for each.
TEST_F(UltraTest, ResultTypesOfOrdinaryAccumulateAndEnergyUltras) {
  struct Case {
    const char* name;
    double record, readyvalue;
    double can_cast, cast;
  };
  const Case cases[] = {
      {"an ultra", 900, 1, kUltraReady, kUltraReady},
      {"an awakened accumulate ultra", 900, 2, kUltraAccumulateAwakened, kUltraAccumulateAwakened},
      {"an energy ultra", 901, 1, kUltraReady, kUltraEnergy},
      {"an awakened energy ultra", 901, 2, kUltraAwakened, kUltraEnergyAwakened},
  };
  for (const Case& k : cases) {
    // A cast spends energy and uses up the ready value, so both are restored for each row. Within
    // a row the check must come before the cast for the same reason.
    c.state.attrs[AttrType::ID] = k.record;
    c.state.currentaction = IDLE_ACTION;
    c.state.attrs[AttrType::Energy] = 100;
    ready(k.readyvalue);
    EXPECT_EQ(can_cast(), k.can_cast) << k.name;
    EXPECT_EQ(cast(), k.cast) << k.name;
    EXPECT_EQ(c.state.vals["canultraskill"], Value(0.0)) << k.name;
  }
}

TEST_F(UltraTest, AnAccumulateUltraOfReadyValue1Gives3) {
  // Here 1202 stands in the ordinary list, so ready value 1 reaches it. The result is then
  // kUltraAccumulate rather than the awakened variant that record 900 gives with ready value 2.
  add_character_record(902, "[1001,1202]");
  c.state.attrs[AttrType::ID] = 902;
  EXPECT_EQ(can_cast(), kUltraAccumulate);
  EXPECT_EQ(cast(), kUltraAccumulate);
}

TEST_F(UltraTest, CanCastUltraRefusals) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each gets the
    // fixture as its argument.
    void (*setup)(UltraTest&);
    double expected;
  };
  // Each row changes one condition of a state in which the ultra is ready, so the expected value
  // belongs to that condition alone. The limits are tested one step outside: position 301 against
  // range 300, and energy 49 against the 50 needed.
  const Case cases[] = {
      {"not ready", [](UltraTest& t) { t.ready(0); }, kUltraNotPossible},
      {"dead", [](UltraTest& t) { t.c.state.currentaction = DEAD_ACTION2; }, kUltraRefused},
      {"in an effect action", [](UltraTest& t) { t.c.state.currentaction = EFFECT_ACTION; },
       kUltraRefused},
      {"not fighting", [](UltraTest& t) { t.host.aicontext.state.is_fighting = false; },
       kUltraRefused},
      {"no hit points", [](UltraTest& t) { t.c.state.attrs[AttrType::HP] = 0; }, kUltraRefused},
      {"every rival dead", [](UltraTest& t) { t.host.aicontext.state.clusters.clear(); },
       kUltraRefused},
      {"one skill only",
       [](UltraTest& t) {
         t.c.state.skills = {{1001, 1}};
       },
       kUltraRefused},
      {"ultra id 0",
       [](UltraTest& t) {
         t.c.state.skills = {{1001, 1}, {0, 1}};
       },
       kUltraRefused},
      {"an energy skill runs", [](UltraTest& t) { t.c.state.tags["energyskill"] = 1; },
       kUltraRefused},
      {"a repeat skill runs", [](UltraTest& t) { t.c.state.tags["repeatskill"] = 1; },
       kUltraRefused},
      {"suppressed", [](UltraTest& t) { t.c.state.tags["besuppressed"] = 1; }, kUltraRefused},
      {"an attack that an ultra may not interrupt",
       [](UltraTest& t) {
         // The tag counts only together with ATTACK_ACTION. The next row sets the tag alone and
         // the ultra stays ready.
         t.c.state.currentaction = ATTACK_ACTION;
         t.c.state.tags["nointerruptbyultra"] = 1;
       },
       kUltraRefused},
      {"nointerruptbyultra outside an attack",
       [](UltraTest& t) { t.c.state.tags["nointerruptbyultra"] = 1; }, kUltraReady},
      {"effect 137", [](UltraTest& t) { t.c.state.effects.insert(137); }, kUltraRefused},
      {"effect 248 acting",
       [](UltraTest& t) {
         // The check needs both the effect and a special value for it. With the effect alone, as
         // in the next row, the ultra is still ready.
         t.c.state.effects.insert(248);
         t.host.aieffectcaster.set_special(&t.c, 248, 1);
       },
       kUltraRefused},
      {"effect 248 present but not acting", [](UltraTest& t) { t.c.state.effects.insert(248); },
       kUltraReady},
      {"silenced", [](UltraTest& t) { t.c.state.effects.insert(114); }, kUltraRefused},
      {"silenced but immune",
       [](UltraTest& t) {
         // The immunity is stored per character and skill, here character 1 and ultra 1002, so it
         // lifts the silence for this ultra only.
         t.c.state.effects.insert(114);
         t.host.aiskillcontroller.state.ignoresilence_by_id.insert({1, 1002});
       },
       kUltraReady},
      {"an effect action that forbids ultras",
       [](UltraTest& t) {
         // The refusal comes from entry 9 of the effect record that EFFECT_ID names. The current
         // action stays idle here, so this is a different path from the EFFECT_ACTION row above.
         t.add_json(RecordKind::kEffect, 50001, R"({"conf":)" + ConfJson({{9, "1"}}) + "}");
         t.c.state.actionatt[ActionAttType::EFFECT_ID] = 50001;
       },
       kUltraRefused},
      {"unactionable", [](UltraTest& t) { t.c.state.tags["unactionable"] = 1; }, kUltraRefused},
      {"outside the battlefield",
       [](UltraTest& t) { t.host.aicontext.state.outside_battlefield.insert(1); }, kUltraRefused},
      {"the target out of range", [](UltraTest& t) { t.e.state.attrs[AttrType::X] = 301; },
       kUltraRefused},
      {"too little energy", [](UltraTest& t) { t.c.state.attrs[AttrType::Energy] = 49; },
       kUltraRefused},
      {"no target", [](UltraTest& t) { t.c.state.currenttarget = nullptr; }, kUltraNotPossible},
  };
  for (const Case& k : cases) {
    // Each case starts from the fixture's state: undo the previous case.
    c.state.currentaction = IDLE_ACTION;
    c.state.tags.clear();
    c.state.effects.clear();
    c.state.skills = {{1001, 1}, {1002, 2}};
    c.state.attrs[AttrType::HP] = 100;
    c.state.attrs[AttrType::Energy] = 100;
    // Effect record 50001 stays in the host after its row has run. Setting the id back to 0 is
    // what stops it from refusing the ultra in later rows.
    c.state.actionatt[ActionAttType::EFFECT_ID] = 0;
    c.state.currenttarget = &e;
    e.state.attrs[AttrType::X] = 100;
    ready(1);
    host.aicontext.state.is_fighting = true;
    host.aicontext.state.outside_battlefield.clear();
    host.aicontext.state.clusters[{AITEAM_ORIGIN, kEnemy, 0}] = {&e, &e2};
    host.aieffectcaster.state.special.clear();
    host.aiskillcontroller.state.ignoresilence_by_id.clear();
    // The setup must run after the whole reset, or the reset would wipe out the condition under
    // test. A new row that touches other state needs its own reset line above.
    k.setup(*this);
    EXPECT_EQ(can_cast(), k.expected) << k.name;
  }
}

TEST_F(UltraTest, CheckTargetFindsAnotherTargetForAHiddenOrDeadOne) {
  // A single-target ultra whose target hides behind effect 297 takes the next lock.
  add_ultra(1302, "1", "8", R"(,"t":1)");
  // Ultra 1302 is not added to c's skill list, and check_target still accepts it: it takes the id
  // from the character record.
  add_character_record(903, "[1001,1302]");
  c.state.attrs[AttrType::ID] = 903;
  host.aiactioncontroller.state.search_results[1302] = {&e2};
  TestInnerEffect& hide = host.add_innereffect(e, 297);
  hide.state.changevalue = 1;  // hidden from the other side
  // The second argument of check_target is the ready value. A check that succeeds may also change
  // the caster's current target, which the next line verifies.
  EXPECT_EQ(attack.check_target(&c, 1), kUltraReady);
  EXPECT_EQ(c.state.currenttarget, &e2);

  // Nobody else to lock: refused.
  c.state.currenttarget = &e;
  // With e still hidden and e2 not attackable, no lock is left.
  e2.state.attackable = false;
  EXPECT_EQ(attack.check_target(&c, 1), kUltraRefused);
}

TEST_F(UltraTest, CheckTargetOfSearchType1ReplacesADeadTargetOrGivesUp) {
  add_ultra(1402, "1", "1");
  add_character_record(904, "[1001,1402]");
  c.state.attrs[AttrType::ID] = 904;
  host.aiactioncontroller.state.search_results[1402] = {&e2};
  // The dead action makes e a target to replace, while attackable = false keeps the new lock from
  // choosing it. The second half of the test separates the two by making the dead e attackable
  // again.
  e.state.currentaction = DEAD_ACTION1;
  e.state.attackable = false;
  EXPECT_EQ(attack.check_target(&c, 1), kUltraReady);
  EXPECT_EQ(c.state.currenttarget, &e2);

  // The lock finds the dead target itself again: the target is cleared.
  c.state.currenttarget = &e;
  e.state.attackable = true;
  e2.state.attackable = false;
  // Finding only the dead target gives kUltraNotPossible and clears the current target, unlike the
  // hidden target of the previous test, where the answer is kUltraRefused.
  EXPECT_EQ(attack.check_target(&c, 1), kUltraNotPossible);
  EXPECT_EQ(c.state.currenttarget, nullptr);
}

// The rows with found and rivals_dead set against each other show which of the two decides. Type 7
// with a living rival passes although the search is empty, and fails with both rivals dead
// although the search has a result.
TEST_F(UltraTest, CheckTargetBySearchOrForRandomTypesByTheLivingRivals) {
  struct Case {
    const char* name;
    const char* searchtype;
    bool rivals_dead, found;
    double adjusting;
    double expected;
  };
  const Case cases[] = {
      {"a search that finds somebody", "8", false, true, 0, kUltraAwakened},
      {"a search that finds nobody", "8", false, false, 0, kUltraNotPossible},
      {"random type 7 with every rival dead", "7", true, true, 0, kUltraNotPossible},
      {"random type 7 with a rival alive", "7", false, false, 0, kUltraAwakened},
      {"random type 7 while positions adjust", "7", false, true, 5, kUltraNotPossible},
      {"random type 4 does not look at the rivals", "4", true, false, 0, kUltraAwakened},
  };
  double record = 910;
  for (const Case& k : cases) {
    // Every row gets its own ids, the first being record 911 with ultra 1911, so no row meets the
    // search type of an earlier one. The ultra goes into the awakened list because the check below
    // uses ready value 2.
    ++record;
    const double ultra = record + 1000;
    add_ultra(ultra, "1", k.searchtype);
    add_character_record(record, "[1001,1002]", "[0,0,0," + std::to_string(ultra) + "]");
    c.state.attrs[AttrType::ID] = record;
    c.state.currenttarget = &e;
    host.aiactioncontroller.state.search_results[ultra] =
        k.found ? std::vector<Character*>{&e} : std::vector<Character*>{};
    // Both rivals get a dead action, since one living rival would be enough for type 7. Different
    // dead actions are used, and both must count as dead. The cluster entry stays filled, so death
    // is read from the action.
    e.state.currentaction = k.rivals_dead ? DEAD_ACTION1 : IDLE_ACTION;
    e2.state.currentaction = k.rivals_dead ? DEAD_ACTION3 : IDLE_ACTION;
    // Written for each row, so the 5 of the type 7 row does not reach the type 4 row after it.
    host.aicontext.state.adjustingdistance = k.adjusting;
    EXPECT_EQ(attack.check_target(&c, 2), k.expected) << k.name;
  }
}

TEST_F(UltraTest, CastPaysTheCappedEnergyEntersTheAttackAndTellsTheBattle) {
  // Energy is cut to the cap before the cost is taken: 120 becomes 100, and 100 - 100 leaves 0.
  // Without the cap, 20 would remain.
  c.state.attrs[AttrType::Energy] = 120;  // the cap is 100, the cost 100
  host.aicontext.state.currenttick = 77;
  host.aicontext.state.aicallback = &host.callback;
  EXPECT_EQ(cast(true), kUltraReady);
  EXPECT_EQ(c.state.attrs[AttrType::Energy], 0);
  // The order is part of the test: energy is paid first, then the attack is entered, the cast is
  // tracked as tick 77 and character 1, the callback is told, and the event comes last.
  const Log expected_tail = {
      "char 1.update_energy(0)",
      "aiactioncontroller.attackaction_enter(char 1, -1, 1002, 2, true, 0, true)",
      "aicontext.get_currenttick()",
      "char 1.get_myid()",
      "aicontext.add_trackultra(77, 1)",
      "aicontext.get_aicallback()",
      "char 1.get_myid()",
      "char 1.get_attr(0)",
      "char 1.get_teamside()",
      "callback.character_did_cast_ultra_skill(1, 900, 1, 1)",
      "aicontext.on_event(castultra, char 1)",
  };
  const Log& log = host.log().entries();
  // Must stop the test on failure, because the next line steps back from the end of the log by the
  // length of the tail.
  ASSERT_GE(log.size(), expected_tail.size());
  EXPECT_EQ(Log(log.end() - static_cast<long>(expected_tail.size()), log.end()), expected_tail);
}

TEST_F(UltraTest, AnEnergyUltraPaysNothingAtTheCast) {
  c.state.attrs[AttrType::ID] = 901;
  EXPECT_EQ(cast(), kUltraEnergy);
  EXPECT_EQ(host.log().count("update_energy"), 0u);
}

TEST_F(UltraTest, AnUltraOutsideTheSkillListChangesNothing) {
  // The list still has two entries, so the cast gets past the skill count, but 1002 is not among
  // them. An empty list gives kUltraRefused instead, as the end of the test shows.
  c.state.skills = {{1001, 1}, {1777, 2}};
  EXPECT_EQ(cast(), kUltraNotPossible);
  EXPECT_EQ(c.state.vals["canultraskill"], Value(1.0));
  EXPECT_EQ(host.log().count("update_energy"), 0u);
  EXPECT_EQ(host.log().count("attackaction_enter"), 0u);
  c.state.skills.clear();
  EXPECT_EQ(cast(), kUltraRefused);
}

// cast_ultra does not refuse on ready value 0. It enters the attack with the ordinary ultra and
// returns the same value as a cast that did nothing, so only the log tells the two apart.
TEST_F(UltraTest, CastWithReadyValue0StillCastsAndAnswers0) {
  ready(0);
  EXPECT_EQ(cast(), kUltraNotPossible);
  EXPECT_EQ(host.log().count("attackaction_enter(char 1, -1, 1002"), 1u);
}

TEST_F(UltraTest, CastRefusals) {
  c.state.effects.insert(137);
  EXPECT_EQ(cast(), kUltraRefused);
  c.state.effects.clear();
  // Unlike can_cast_ultra, which passes when effect 248 and its special value are not both there,
  // the cast is refused by the special value alone.
  host.aieffectcaster.set_special(&c, 248, 1);  // asked even without the effect
  EXPECT_EQ(cast(), kUltraRefused);
  host.aieffectcaster.state.special.clear();
  c.state.currentaction = ATTACK_ACTION;
  c.state.tags["nointerruptbyultra"] = 1;
  EXPECT_EQ(cast(), kUltraRefused);
  EXPECT_EQ(host.log().count("attackaction_enter"), 0u);
}

TEST_F(UltraTest, AFreezingUltraGoesToTheFrontOfTheFreezeQueue) {
  add_skill(1502, {{kConfEnergyCost, "0"},
                   {kConfFreezeTime, "30"},
                   {kConfCastCondition, "1"},
                   {kConfSearchType, "8"}});
  add_character_record(905, "[1001,1502]");
  c.state.attrs[AttrType::ID] = 905;
  c.state.skills = {{1001, 1}, {1502, 2}};
  c.state.vals["clusternum"] = Value(2.0);
  host.aiskillcontroller.state.skill_length[1502] = 45;
  host.aicontext.state.currenttick = 300;
  // An older record is already queued, so the size and front() below can tell an insertion at the
  // front from one at the back.
  host.aicontext.state.ultrafreeze.push_back({});
  cast();
  EXPECT_TRUE(host.aicontext.state.ultrafreeze.size() == 1) << "no lock, no freeze";

  // The freeze record is written only when this value is set. The second cast works although the
  // first used up the ready value, because cast_ultra does not require it, and this ultra costs no
  // energy.
  c.state.vals["ifultralock"] = Value(1.0);
  cast();
  ASSERT_EQ(host.aicontext.state.ultrafreeze.size(), 2u);
  // The values trace back to the setup: freeze time 30, skill length 45, cluster 2 and start tick
  // 300, with our side at the end.
  EXPECT_EQ(host.aicontext.state.ultrafreeze.front(),
            (UltraFreezeRecord{30, 45, 1, 2, 300, 30, kOur}));
}

TEST_F(UltraTest, Effect294BlocksAnUltraThatMovesAnybody) {
  // The list with 30001 is what makes this an ultra that moves somebody; add_ultra passes an empty
  // list in its place.
  add_skill(1702, {{kConfCastCondition, "0"}, {kConfSearchType, "8"}, {kConfRange, "300"}},
            "[30001,0,0,0]");
  add_character_record(907, "[1001,1702]");
  c.state.attrs[AttrType::ID] = 907;
  c.state.skills = {{1001, 1}, {1702, 2}};
  host.aiactioncontroller.state.search_results[1702] = {&e};
  // Checked once without the effect, so the refusals that follow can only come from effect 294.
  EXPECT_EQ(attack.check_target(&c, 1), kUltraReady);
  c.state.effects.insert(294);
  EXPECT_EQ(attack.check_target(&c, 1), kUltraRefused);
  EXPECT_EQ(can_cast(), kUltraRefused);
  EXPECT_EQ(cast(), kUltraRefused);
  EXPECT_EQ(host.log().count("attackaction_enter"), 0u);
}

// The ultra id is taken as written; only the silence test of can_cast_ultra
// floors it. A cast whose id is no skill of the list changes nothing.
TEST_F(UltraTest, OnlyTheCheckBeforeCastingFloorsTheUltraId) {
  add_character_record(908, "[1001,1002.5]");
  c.state.attrs[AttrType::ID] = 908;
  EXPECT_EQ(can_cast(), kUltraNotPossible);
  // The same call shows both forms of the id: 1002 for the silence test, 1002.5 for the search.
  // The search has no result under 1002.5, which makes the answer kUltraNotPossible.
  EXPECT_EQ(host.log().count("is_targetignoresilencebyskillid(char 1, 1002)"), 1u);
  EXPECT_EQ(host.log().count("search_target_by_skill(1002.5, char 1, char 1, char 2, false)"), 1u);
  EXPECT_EQ(attack.check_target(&c, 1), kUltraNotPossible);
  EXPECT_EQ(cast(), kUltraNotPossible);
  EXPECT_EQ(host.log().count("is_targetignoresilencebyskillid(char 1, 1002.5)"), 1u);
  EXPECT_EQ(host.log().count("attackaction_enter"), 0u);
  EXPECT_EQ(c.state.vals["canultraskill"], Value(1.0));
}

TEST_F(UltraTest, ATurningSearchTypeTurnsToTheFirstTargetFound) {
  add_ultra(1602, "1", "31");
  add_character_record(906, "[1001,1602]");
  c.state.attrs[AttrType::ID] = 906;
  c.state.skills = {{1001, 1}, {1602, 2}};
  // e2 comes first although e is the current target, so the logged turn to char 3 proves that the
  // search result decides the direction.
  host.aiactioncontroller.state.search_results[1602] = {&e2, &e};
  cast();
  EXPECT_EQ(host.log().count("aiactioncontroller.forceturntotarget(char 1, char 3)"), 1u);
  EXPECT_EQ(host.log().count("search_target_by_skill(1602, char 1, char 1, char 2, true)"), 1u);
}

}  // namespace
}  // namespace battleai::testing
