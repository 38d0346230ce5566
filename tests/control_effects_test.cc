// Layer-run effects that steer skills, keep counts, run conditional
// executions, change attributes and fade sound; and the catalog walk that
// finds layer-run numbers without a module.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/pickskill.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/innereffconfig.h"
#include "battleai/error.h"
#include "effects/effects.h"
#include "support/decision_world.h"
#include "support/effect_records.h"

namespace battleai {
namespace {

using namespace ::battleai::testing;
using Log = std::vector<std::string>;

// Worlds that hold one effect exec record store it under this id. Tests that need two different
// records in one world, as the first of effect 294 does, pick ids of their own.
constexpr double kRecord = 70000;  // the effect exec record of the effect under test

EffectHelper& Effects(DecisionWorld& w) {
  return w.layer->g_effecthelper();
}

// The inner effect under test on the character, cast by the rival.
TestInnerEffect& Enter(DecisionWorld& w, int effect,
                       std::initializer_list<std::pair<int, double>> fields,
                       const std::string& params = "[]") {
  // The record must be added before the inner effect that refers to it. Me is the target and the
  // rival the origin, so in the expected log lines the target is "char 1" and the origin "char 2".
  AddEffectExec(w.host, kRecord, {{effect, fields, params}});
  return AddInner(w.host, w.me, effect, kRecord, &w.rival);
}

// Builds the log line expected of one execute_exec call. "nil" stands for an absent source or
// projectile. The last three arguments are fixed, so a call that passed anything else there would
// fail the comparison too.
std::string Exec(double execid, double skillid, double level, const char* source,
                 const char* projectile, const char* target) {
  return FormatCall("aicontext", "execute_exec", execid, skillid, level, std::string(source),
                    std::string(projectile), std::string(target), 0.0, false, 0.0);
}

// ---------------------------------------------------------------------------
// The catalog

// Every layer-run number of the catalog has its module, but those the layer
// only tests for presence (which have none).
TEST(EffectCatalog, EveryLayerRunNumberHasAModule) {
  // The exception works in both directions: the test also fails when one of these numbers gains a
  // module, so the set has to be kept in step with the modules.
  const std::set<int> presence_only = {296, 298};
  DecisionWorld w;
  std::vector<int> numbers;
// Each catalog list calls the macro it is given once per entry, so the two expansions below become
// a run of push_back calls. A number added to either list is tested without touching this code.
#define BATTLEAI_TEST_NUMBER(number, name, shape) numbers.push_back(number);
  BATTLEAI_EFFECT_TYPES(BATTLEAI_TEST_NUMBER)
  BATTLEAI_LAYER_EFFECTS(BATTLEAI_TEST_NUMBER)
#undef BATTLEAI_TEST_NUMBER
  for (int number : numbers) {
    // The lists also name effects that the layer does not run; these need no module and are passed
    // over.
    if (!is_innereffectbylayer(number)) continue;
    bool has_module = true;
    try {
      // The lookup throws for a number without a module. Catching it here lets the loop go on, so
      // one run reports every number that is wrong and not just the first.
      Effects(w).get_eff(number);
    } catch (const AssertionError&) {
      has_module = false;
    }
    EXPECT_EQ(has_module, presence_only.count(number) == 0)
        << "effect " << number << (has_module ? " has a module" : " has no module");
  }
}

// ---------------------------------------------------------------------------
// 294, 295, 299

// The moving skill is blocked for the character whose effect 294 lists its
// cast condition, whichever character asked first.
TEST(Eff294, OneCharactersAnswerDecidesNothingForAnother) {
  // Both orders are played because an answer remembered by skill id alone would be right for the
  // first character and wrong for the second.
  for (bool blocked_first : {true, false}) {
    DecisionWorld w;
    // Skill 5003 is given cast condition 12. My effect lists 12 and blocks it; the rival's lists 7
    // and does not, so the same skill must get two different answers.
    w.set_skill(5003, 12, "0", 1, 300, "[30001,0,1,0]");
    AddEffectExec(w.host, 70294, {{294, {}, "[12]"}});
    AddEffectExec(w.host, 70295, {{294, {}, "[7]"}});
    AddInner(w.host, w.me, 294, 70294, &w.rival);
    AddInner(w.host, w.rival, 294, 70295, &w.me);
    Eff294& blocker = Effects(w).get_eff<Eff294>();
    if (blocked_first) {
      EXPECT_TRUE(blocker.is_skillidblocked(&w.me, 5003));
    }
    EXPECT_FALSE(blocker.is_skillidblocked(&w.rival, 5003)) << blocked_first;
    EXPECT_TRUE(blocker.is_skillidblocked(&w.me, 5003)) << blocked_first;
  }
}

// Under effect 294 a sequence naming a skill index that the `sk` list does
// not hold stops the pick with the blocker's fault.
TEST(Eff294, PickerStopsAtAnIndexBeyondTheSkillList) {
  DecisionWorld w;
  // The sequence names index 4 while `sk` holds three skills. Only the presence of effect 294 is
  // set up below, with no inner effect behind it.
  w.set_character_record(R"({"sk":[5001,5002,5003],"seq":[2,4]})");
  w.me.state.effects.insert(294);
  w.me.state.skillseqindex = 0;
  try {
    w.layer->g_actionhelper().pickskill(&w.me);
    // Reached only if the pick returns normally; without this line a missing fault would let the
    // test pass unnoticed.
    ADD_FAILURE() << "no assertion";
  } catch (const AssertionError& e) {
    EXPECT_STREQ(e.what(), "skillid is nil!");
  }
}

// The forced action's ticks are the change value floored, both when it is
// entered and when it is forced again.
TEST(Eff295, TicksAreTheChangeValueFloored) {
  DecisionWorld w;
  TestInnerEffect& force =
      Enter(w, 295, {{kTargetAttribute, 12}, {kChangeValue, 30.5}, {kLevelUp, 5}, {kValueBase, 1}},
            "[12]");
  // The level enters the sum: 30.5 + 5 x 2 = 40.5, floored to 40 ticks. The fraction in the change
  // value is there to show the flooring.
  force.state.skill_level = 2;
  ASSERT_TRUE(Effects(w).on_enter(295, &force));
  EXPECT_EQ(force.state.innerdata["totaltick"], Value(40));
  w.me.state.currentaction = 0;
  // The check is made with the current action at 0 and answers 1 when it forces the action again.
  // The log is not cleared in between, so it holds two equal lines, one from entering and one from
  // this call.
  EXPECT_EQ(Effects(w).get_eff<Eff295>().check_do(&w.me, 0), 1);
  EXPECT_EQ(w.host.log().filter("outofcontrolaction_enter"),
            (Log{"aiactioncontroller.outofcontrolaction_enter(char 1, 40, 12, char 2)",
                 "aiactioncontroller.outofcontrolaction_enter(char 1, 40, 12, char 2)"}));
}

// Skill 5003 stands at level 3. D = floor((changevalue + levelup x 3) / 100).
TEST(Eff299, ChangesTheSkillLevelWithABackupAndACount) {
  struct Case {
    const char* name;
    double changevalue;
    double level, rc;
    bool runs;  // the execution (at a change of 2 or more)
  };
  // At level 3 with a level-up of 0, 230 gives D = 2 and level 5, and 199 gives D = 1 and level 4.
  // For -500, D is -5, which would lead to -2; the level stops at 0 and "rc" keeps the change
  // really made, -3.
  const Case cases[] = {
      {"raised by 2, the execution runs", 230, 5, 2, true},
      {"raised by 1", 199, 4, 1, false},
      {"lowered below 0 stops at 0", -500, 0, -3, false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    // The lower limit's base of 200 stands for a change of 2, the least that runs the execution.
    // The growth field carries the exec id, 40001.5 floored to 40001.
    TestInnerEffect& change = Enter(w, 299,
                                    {{kTargetAttribute, 5003},
                                     {kChangeValue, c.changevalue},
                                     {kLevelUp, 0},
                                     {kLimitValLowerBase, 200},
                                     {kLimitValLowerGrowth, 40001.5}});
    ASSERT_TRUE(Effects(w).on_enter(299, &change)) << c.name;
    EXPECT_EQ(w.me.state.skills[2].level, c.level) << c.name;
    EXPECT_EQ(change.state.innerdata["rc"], Value(c.rc)) << c.name;
    // The backup holds the level from before the change, whatever the change was.
    EXPECT_EQ(w.me.state.skillinfobackup[5003], 3) << c.name;
    EXPECT_EQ(w.me.state.tags["eff299"], 1) << c.name;
    // Here the character itself is both source and target of the execution, although the rival
    // cast the effect.
    const Log runs = c.runs ? Log{Exec(40001, 1001, 3, "char 1", "nil", "char 1")} : Log{};
    EXPECT_EQ(w.host.log().filter("execute_exec"), runs) << c.name;
    Effects(w).on_exit(299, &change);
    EXPECT_EQ(w.me.state.skills[2].level, 3) << c.name << ": the backup is restored";
  }
}

// Two effects 299 on one skill: the count reaches 2, so exits give back each
// one's own change instead of the backup; the count is never lowered.
TEST(Eff299, SecondEffectGivesBackItsOwnChange) {
  DecisionWorld w;
  // Both effects share one record and change the level by 1 each, taking it from 3 to 4 and then
  // to 5.
  AddEffectExec(w.host, kRecord, {{299, {{kTargetAttribute, 5003}, {kChangeValue, 100}}}});
  TestInnerEffect& first = AddInner(w.host, w.me, 299, kRecord, &w.rival);
  TestInnerEffect& second = AddInner(w.host, w.me, 299, kRecord, &w.rival);
  ASSERT_TRUE(Effects(w).on_enter(299, &first));
  ASSERT_TRUE(Effects(w).on_enter(299, &second));
  EXPECT_EQ(w.me.state.skills[2].level, 5);
  EXPECT_EQ(w.me.state.tags["eff299"], 2);
  // The raise to 7 tells the two ways of undoing apart: restoring the backup would give 3, while
  // taking back one change at a time gives 6 and then 5, which keeps the host's raise.
  w.me.state.skills[2].level = 7;  // the host raised it meanwhile
  Effects(w).on_exit(299, &first);
  EXPECT_EQ(w.me.state.skills[2].level, 6);
  Effects(w).on_exit(299, &second);
  EXPECT_EQ(w.me.state.skills[2].level, 5);
  // The tag still reads 2 after both exits. Code that reads it learns how many effects were
  // entered, not how many are active.
  EXPECT_EQ(w.me.state.tags["eff299"], 2);
}

// Two ways to end without a change: a skill the character does not have makes the enter fail, and
// a target that is gone makes the exit do nothing.
TEST(Eff299, WithoutTheSkillOrTheTargetNothingChanges) {
  DecisionWorld w;
  TestInnerEffect& change = Enter(w, 299, {{kTargetAttribute, 6000}, {kChangeValue, 100}});
  EXPECT_FALSE(Effects(w).on_enter(299, &change));
  EXPECT_EQ(w.host.log().count("update_skilllevel"), 0u);

  DecisionWorld gone;
  TestInnerEffect& left = Enter(gone, 299, {{kTargetAttribute, 5003}, {kChangeValue, 100}});
  ASSERT_TRUE(Effects(gone).on_enter(299, &left));
  left.state.target_gone = true;
  Effects(gone).on_exit(299, &left);
  // The level went from 3 to 4 on entering and stays there, since with the target gone there is
  // nobody to give the change back to.
  EXPECT_EQ(gone.me.state.skills[2].level, 4);
}

// ---------------------------------------------------------------------------
// Counts: 304 to 307

TEST(Eff304, CountsAsSummonOrNotWithTagsErasedAtZero) {
  struct Case {
    const char* name;
    double kind;
    bool summon;
    const char* tag;  // nullptr: no tag changes
  };
  // A tag is set only where the kind contradicts what the character is. Where the two agree there
  // is nothing to pretend, so no tag is touched on entering or leaving.
  const Case cases[] = {
      {"a summon that counts as none", 0, true, "fakesummoneff_notsummon"},
      {"a non-summon that counts as one", 1, false, "fakesummoneff_summon"},
      {"a summon of kind 1", 1, true, nullptr},
      {"a non-summon of kind 0", 0, false, nullptr},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.me.state.is_summon = c.summon;
    // The added half shows that the kind is floored: 0.5 counts as 0 and 1.5 as 1.
    AddEffectExec(w.host, kRecord, {{304, {{kChangeValue, c.kind + 0.5}}}});
    TestInnerEffect& first = AddInner(w.host, w.me, 304, kRecord, &w.rival);
    // Two effects on one character prove that the tag is a count: it must go 2, 1 and then vanish,
    // so the first exit must not end what the second effect still holds.
    TestInnerEffect& second = AddInner(w.host, w.me, 304, kRecord, &w.rival);
    ASSERT_TRUE(Effects(w).on_enter(304, &first)) << c.name;
    ASSERT_TRUE(Effects(w).on_enter(304, &second)) << c.name;
    if (c.tag == nullptr) {
      EXPECT_TRUE(w.me.state.tags.empty()) << c.name;
      Effects(w).on_exit(304, &first);
      EXPECT_EQ(w.host.log().count("tag("), 0u) << c.name;
      continue;
    }
    EXPECT_EQ(w.me.state.tags[c.tag], 2) << c.name;
    Effects(w).on_exit(304, &first);
    EXPECT_EQ(w.me.state.tags[c.tag], 1) << c.name;
    Effects(w).on_exit(304, &second);
    // The test asks for the key itself, because the tag has to be erased: a tag left behind with
    // the value 0 would pass a comparison by value but fail here.
    EXPECT_EQ(w.me.state.tags.count(c.tag), 0u) << c.name;
  }
}

// Reads one entry of an indexed counter. An entry that was never counted reads as 0, which the
// cases that expect no count rely on.
double Counter(TestCharacter& c, const char* key, std::vector<double> index) {
  return c.state.counters[key][index];
}

TEST(Eff305, CountsByRelativeTeamTypeNeverBelowZero) {
  struct Case {
    double type;
    double index0, index1;
  };
  // Type 0 counts at index 0, type 1 at index 1, type 2 at both, and type 3 at neither.
  for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{2, 1, 1}, Case{3, 0, 0}}) {
    DecisionWorld w;
    TestInnerEffect& hide = Enter(w, 305, {{kTargetAttribute, c.type}});
    ASSERT_TRUE(Effects(w).on_enter(305, &hide));
    EXPECT_EQ(Counter(w.me, "cannotbefoundbyteamrelativetypecnt", {0}), c.index0) << c.type;
    EXPECT_EQ(Counter(w.me, "cannotbefoundbyteamrelativetypecnt", {1}), c.index1) << c.type;
    Effects(w).on_exit(305, &hide);
    // The second exit has no enter to match it. It finds the counts at 0 and must leave them
    // there; a count of -1 would swallow the next enter.
    Effects(w).on_exit(305, &hide);
    EXPECT_EQ(Counter(w.me, "cannotbefoundbyteamrelativetypecnt", {0}), 0) << c.type;
    EXPECT_EQ(Counter(w.me, "cannotbefoundbyteamrelativetypecnt", {1}), 0) << c.type;
  }
}

// Effect 306 raises each pair's count, then dispels that inner effect;
// effect 307 only counts. Exits lower the counts, never below 0.
TEST(Eff306And307, CountInnerEffectsAndDispel) {
  for (int effect : {306, 307}) {
    DecisionWorld w;
    const char* key = effect == 306 ? "innereffectdebuffcount" : "innereffectprotectcount";
    // The params are read in pairs of effect exec id and inner effect number: (70001, 150), with
    // 150.7 floored, and (70002, 151). The trailing 9 has no partner and is ignored.
    TestInnerEffect& count = Enter(w, effect, {}, "[70001,150.7,70002,151,9]");
    ASSERT_TRUE(Effects(w).on_enter(effect, &count));
    EXPECT_EQ(Counter(w.me, key, {70001, 150}), 1) << effect;
    EXPECT_EQ(Counter(w.me, key, {70002, 151}), 1) << effect;
    const std::string k(key);
    // For effect 306 the order within each pair matters: the count is up before the dispel is
    // called, and the first pair is finished before the second begins.
    const Log expected = effect == 306
                             ? Log{"char 1.set_val(" + k + ", [70001, 150], 1)",
                                   "aieffectcaster.dispel_innereffect(char 1, 70001, 150)",
                                   "char 1.set_val(" + k + ", [70002, 151], 1)",
                                   "aieffectcaster.dispel_innereffect(char 1, 70002, 151)"}
                             : Log{"char 1.set_val(" + k + ", [70001, 150], 1)",
                                   "char 1.set_val(" + k + ", [70002, 151], 1)"};
    // Both kinds of call go into one list in the order they were logged, so that the expected
    // lines can show how counting and dispelling alternate.
    Log seen;
    for (const std::string& entry : w.host.log().entries()) {
      if (entry.find("set_val") != std::string::npos || entry.find("dispel") != std::string::npos)
        seen.push_back(entry);
    }
    EXPECT_EQ(seen, expected) << effect;
    Effects(w).on_exit(effect, &count);
    // As above, an exit too many must stop at 0 for both pairs.
    Effects(w).on_exit(effect, &count);
    EXPECT_EQ(Counter(w.me, key, {70001, 150}), 0) << effect;
    EXPECT_EQ(Counter(w.me, key, {70002, 151}), 0) << effect;
  }
}

// ---------------------------------------------------------------------------
// Conditional executions: 284, 285, 302, 308, 311, 400

// Effect 284 on a projectile (record 8001) thrown by the rival with skill
// 1001 at level 10, which flew `distance` since its last hit.
struct ProjectileCase {
  const char* name;
  // The throw type goes into the projectile's record, while the distance is set on the projectile
  // itself.
  double throwtype;
  double distance;
  std::string params;
  std::string conf = "[1]";
  Log runs;
};

TEST(Eff284, RunsTheGroupsWhoseDistanceAndLevelFit) {
  // A group is six numbers: lowest and highest distance, lowest and highest level, exec id and
  // skill id. A skill id of 0 means the projectile's own skill and level, here 1001 at level 10;
  // another id means that skill at the level the origin has it.
  const std::string group = "[100,300,1,10,40001,0]";
  const std::string skillgroup = "[100,300,1,10,40001,5003]";
  // The list at the end of this conf names skill 5004, which then stands in for the skill of every
  // group. The origin has it at level 4, so even the group that names 5003, a skill it lacks,
  // runs.
  const std::string altconf = "[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,[1,5004]]";
  // Both bounds are inclusive: distance 300 and level 10 fit the first case, while 301 and 99 fall
  // outside. Skill 5002 stands at level 2 with the origin, which fits levels 1 to 10 but not 1 to
  // 1.
  const ProjectileCase cases[] = {
      {"at the highest distance and level",
       6,
       300,
       group,
       "[1]",
       {Exec(40001, 1001, 10, "char 2", "projectile 8001", "char 1")}},
      {"beyond the highest distance", 9, 301, group, "[1]", {}},
      {"below the lowest distance", 7, 99, group, "[1]", {}},
      {"a throw type that does not count", 5, 300, group, "[1]", {}},
      {"a skill the origin lacks", 6, 200, skillgroup, "[1]", {}},
      {"a skill the origin has, at its level",
       6,
       200,
       "[100,300,1,10,40001,5002]",
       "[1]",
       {Exec(40001, 5002, 2, "char 2", "projectile 8001", "char 1")}},
      {"a skill of the origin at a level too high", 6, 200, "[100,300,1,1,40001,5002]", "[1]", {}},
      {"the effect exec record replaces every group's skill",
       6,
       200,
       group + "," + skillgroup,
       altconf,
       {Exec(40001, 5004, 4, "char 2", "projectile 8001", "char 1"),
        Exec(40001, 5004, 4, "char 2", "projectile 8001", "char 1")}},
  };
  for (const ProjectileCase& c : cases) {
    DecisionWorld w;
    // These are the rival's skills because the rival is the projectile's origin; what the target
    // knows plays no part.
    w.rival.state.skills = {{5002, 2}, {5004, 4}};
    // Groups are given as JSON lists; the params are one flat list.
    std::string flat;
    // Dropping the brackets joins the groups: two groups of six become one list of twelve numbers,
    // whose borders the effect finds by counting alone.
    for (char ch : c.params)
      if (ch != '[' && ch != ']') flat += ch;
    w.add_record(RecordKind::kProjectile, 8001,
                 R"({"conf":[8001,)" + RenderArg(c.throwtype) + "]}");
    AddEffectExec(w.host, kRecord, {{284, {}, "[" + flat + "]"}}, c.conf);
    TestInnerEffect& ie = AddInner(w.host, w.me, 284, kRecord, &w.rival);
    TestProjectile& projectile = w.host.add_projectile(8001);
    projectile.state.distancefromlasthit = c.distance;
    projectile.state.skillid = 1001;
    projectile.state.skilllevel = 10;
    projectile.state.origin = &w.rival;
    ie.state.projectile = &projectile;
    TestEffectCaster& parent = w.host.add_effectcaster(w.me, 77, kRecord);
    ie.state.parentcaster = &parent;
    // The throw type alone decides whether the effect takes hold. With types 6, 7 and 9 it does
    // even when no group fits and nothing runs; with type 5 it does not.
    EXPECT_EQ(Effects(w).on_enter(284, &ie), c.throwtype != 5) << c.name;
    EXPECT_EQ(w.host.log().filter("execute_exec"), c.runs) << c.name;
  }
}

// A missing projectile is an ordinary case and the enter just fails. A projectile whose record is
// missing is a configuration fault and raises an assertion.
TEST(Eff284, WithoutAProjectileOrItsRecord) {
  DecisionWorld w;
  TestInnerEffect& ie = Enter(w, 284, {}, "[0,1000,0,100,40001,0]");
  EXPECT_FALSE(Effects(w).on_enter(284, &ie));
  // This world gets no projectile record 8002, so the lookup behind the projectile comes back
  // empty.
  TestProjectile& projectile = w.host.add_projectile(8002);
  ie.state.projectile = &projectile;
  try {
    Effects(w).on_enter(284, &ie);
    ADD_FAILURE() << "no assertion";
  } catch (const AssertionError& e) {
    EXPECT_STREQ(e.what(), "projectile data is nil!");
  }
}

// The execution is chosen by the awakening level and runs before the hit
// labels are switched off and the cooldown starts.
TEST(Eff285, RunsTheExecutionOfTheAwakeningLevel) {
  struct Case {
    const char* name;
    double targetattribute;
    Log runs;
  };
  // The level is the index into the params, counted from 0: level 2 picks the third entry,
  // 40003.9, floored to 40003, and level 0 picks the first. Target attribute 15 asks for the
  // origin's level instead of the target's.
  const Case cases[] = {
      {"the target's level 2", 0, {Exec(40003, 1001, 3, "char 2", "nil", "char 1")}},
      {"the origin's level 0", 15, {Exec(40001, 1001, 3, "char 2", "nil", "char 1")}},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.me.state.vals["juexinglevel"] = Value(2.0);
    TestInnerEffect& ie =
        Enter(w, 285, {{kTargetAttribute, c.targetattribute}}, "[40001,40002,40003.9]");
    ASSERT_TRUE(Effects(w).on_enter(285, &ie)) << c.name;
    // Three kinds of call are gathered in logged order, since a filter for each kind alone could
    // not show that the execution comes first.
    Log seen;
    for (const std::string& entry : w.host.log().entries()) {
      if (entry.find("execute_exec") != std::string::npos ||
          entry.find("set_is_ignorehitlabel") != std::string::npos ||
          entry.find("start_innereffect_cd") != std::string::npos)
        seen.push_back(entry);
    }
    Log expected = c.runs;
    expected.push_back("ie 1.set_is_ignorehitlabel(true)");
    expected.push_back("aieffectcaster.start_innereffect_cd(char 1, ie 1)");
    EXPECT_EQ(seen, expected) << c.name;
  }
  // A level without its params entry still runs: the host is handed exec id 0.
  for (double level : {5.0, 0.5, -1.0}) {
    DecisionWorld w;
    w.me.state.vals["juexinglevel"] = Value(level);
    // With a single entry only level 0 has an exec id. 5 lies beyond the list, 0.5 is no whole
    // index and -1 lies before it; none of them may make the enter fail.
    TestInnerEffect& ie = Enter(w, 285, {}, "[40001]");
    EXPECT_TRUE(Effects(w).on_enter(285, &ie)) << level;
    EXPECT_EQ(w.host.log().filter("execute_exec"),
              (Log{Exec(0, 1001, 3, "char 2", "nil", "char 1")}))
        << level;
  }
}

// Entering only computes the change value; the executions wait for check_do. An execution on
// entering would show up as an extra line with "char 2" as its source.
TEST(Eff302, RunsEveryIdAboveZeroOnRequest) {
  DecisionWorld w;
  TestInnerEffect& ie = Enter(w, 302, {{kChangeValue, 10}, {kLevelUp, 2}}, "[40001,0,-3,40002]");
  ASSERT_TRUE(Effects(w).on_enter(302, &ie));
  // 10 + 2 x 3, the inner effect's skill level being 3.
  EXPECT_EQ(ie.state.changevalue, 16);
  // The origin leaves between entering and the request. The executions still run, with "nil" as
  // their source.
  ie.state.origin_gone = true;
  Effects(w).get_eff<Eff302>().check_do(&w.me);
  EXPECT_EQ(w.host.log().filter("execute_exec"),
            (Log{Exec(40001, 1001, 3, "nil", "nil", "char 1"),
                 Exec(40002, 1001, 3, "nil", "nil", "char 1")}));
}

// V = floor((changevalue + levelup x the origin's level of skill 5002) / 100)
// with the origin's skill 5002 at level 2; the band [lower, upper).
TEST(Eff308, RunsWhenTheOriginsSkillLevelFallsInTheBand) {
  struct Case {
    const char* name;
    double value;  // V
    double lower, upper;
    bool runs;
  };
  // An upper bound of 0 means that there is none, so 100 still fits. With a real bound, V = 5 no
  // longer fits a band from 3 to 5.
  const Case cases[] = {
      {"at the lower bound", 3, 3, 5, true},       {"inside", 4, 3, 5, true},
      {"at the upper bound", 5, 3, 5, false},      {"below", 2, 3, 5, false},
      {"no upper bound, at lower", 3, 3, 0, true}, {"no upper bound, far above", 100, 3, 0, true},
      {"no upper bound, below", 2, 3, 0, false},   {"empty band", 3, 5, 3, false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.rival.state.skills = {{5001, 1}, {5002, 2}};
    // The fields are chosen so that V comes out as the case states: for 3 the change value is 260,
    // and 260 + 20 x 2 = 300 gives 3. A level of 1 or 0 would fall short and give 2. The bounds
    // carry an extra 50 to show their flooring: 350 gives 3, and 50 gives 0, no bound.
    TestInnerEffect& ie = Enter(w, 308,
                                {{kTargetAttribute, 5002},
                                 {kChangeValue, c.value * 100 - 40},
                                 {kLevelUp, 20},
                                 {kLimitValLowerBase, c.lower * 100 + 50},
                                 {kLimitValUpperBase, c.upper * 100 + 50},
                                 {kLimitValLowerGrowth, 40001}});
    // Unlike the execution, taking hold does not depend on the band: the effect enters in every
    // case here.
    EXPECT_TRUE(Effects(w).on_enter(308, &ie)) << c.name;
    const Log runs = c.runs ? Log{Exec(40001, 1001, 3, "char 2", "nil", "char 1")} : Log{};
    EXPECT_EQ(w.host.log().filter("execute_exec"), runs) << c.name;
    // Effect 285 switches the hit labels off after its execution; this one must leave them alone.
    EXPECT_EQ(w.host.log().count("set_is_ignorehitlabel"), 0u) << c.name;
  }
  DecisionWorld w;
  TestInnerEffect& ie = Enter(w, 308, {{kTargetAttribute, 5002}, {kLimitValLowerGrowth, 40001}});
  EXPECT_FALSE(Effects(w).on_enter(308, &ie)) << "an origin without skills";
}

// The side, the character and the carried caster are separate conditions, and all must hold. A
// relation or character id of 0 switches that test off.
TEST(Eff311, RunsOnSidesCharacterAndCasterAndNeverTakesHold) {
  struct Case {
    const char* name;
    double relation, characterid, compare;
    bool carries;
    bool runs;
  };
  // Relation 1 asks for different sides and 2 for the same side. Compare type 0 asks that the
  // caster is carried and 1 that it is not; type 2 matches nothing, so nothing runs.
  const Case cases[] = {
      {"different sides, carries", 1, 0, 0, true, true},
      {"same side asked, sides differ", 2, 0, 0, true, false},
      {"no side test, lacks", 0, 0, 1, false, true},
      {"lacks asked, carries", 0, 0, 1, true, false},
      {"the right character", 0, 900, 0, true, true},
      {"another character", 0, 901, 0, true, false},
      {"another compare type", 0, 0, 2, true, false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    // The pair must agree with the fields below: 3 is given as the limit switch and 60001 as the
    // target attribute.
    if (c.carries) w.me.state.casters.insert({3, 60001});
    TestInnerEffect& ie = Enter(w, 311,
                                {{kChangeValue, c.relation},
                                 {kLevelUp, c.characterid},
                                 {kTargetAttribute, 60001},
                                 {kLimitOnOff, 3},
                                 {kValueBase, c.compare}},
                                "[40001.5,40002]");
    // The enter answers false even when the executions ran, so a false here does not mean that
    // nothing happened.
    EXPECT_FALSE(Effects(w).on_enter(311, &ie)) << c.name;
    const Log runs = c.runs ? Log{Exec(40001, 1001, 3, "char 2", "nil", "char 1"),
                                  Exec(40002, 1001, 3, "char 2", "nil", "char 1")}
                            : Log{};
    EXPECT_EQ(w.host.log().filter("execute_exec"), runs) << c.name;
  }
}

TEST(Eff400, TakesHoldWhenTheStateAnimationPlayed) {
  // One inner effect is entered three times, with one more condition met each time: no parent
  // caster, then a parent whose animation did not play, then one whose animation did.
  DecisionWorld w;
  TestInnerEffect& ie = Enter(w, 400, {});
  EXPECT_FALSE(Effects(w).on_enter(400, &ie)) << "no parent caster";
  TestEffectCaster& parent = w.host.add_effectcaster(w.me, 77, kRecord);
  ie.state.parentcaster = &parent;
  EXPECT_FALSE(Effects(w).on_enter(400, &ie));
  parent.state.stateanimation_result = 1;
  EXPECT_TRUE(Effects(w).on_enter(400, &ie));
}

// ---------------------------------------------------------------------------
// 300 and 310

TEST(Eff310, ChangesAnAttributeByAShareOfAnotherAndTakesItBack) {
  DecisionWorld w;
  w.me.state.attrs[AttrType::PHY] = 1000;
  w.me.state.attrs[AttrType::PHY_AT] = 10;
  // The share is in ten-thousandths and grows with the level: 1490 + 20 x 3 = 1550, and 1000 x
  // 1550 / 10000 = 155. The attribute goes from 10 to 165.
  TestInnerEffect& ie = Enter(w, 310,
                              {{kValueBase, AttrType::PHY},
                               {kChangeValue, 1490},
                               {kLevelUp, 20},
                               {kTargetAttribute, AttrType::PHY_AT},
                               {kExitClear, 1},
                               {kLabel, 100002}});
  ASSERT_TRUE(Effects(w).on_enter(310, &ie));
  EXPECT_EQ(ie.state.changevalue, 155);
  EXPECT_EQ(w.me.state.attrs[AttrType::PHY_AT], 165);
  EXPECT_EQ(ie.state.innerdata["realchangeval"], Value(155));
  EXPECT_EQ(w.host.log().filter("aihitlabel"), Log{"aihitlabel.execute(100002, 155, char 1)"});
  // The attribute fell meanwhile: taking back the change stops at 0.
  w.me.state.attrs[AttrType::PHY_AT] = 30;
  Effects(w).on_exit(310, &ie);
  // 30 - 155 would be -125.
  EXPECT_EQ(w.me.state.attrs[AttrType::PHY_AT], 0);
}

TEST(Eff310, NoChangeNoHoldAndExitclearZeroKeepsTheChange) {
  DecisionWorld w;
  // The base attribute is never set in this world and reads 0, so any share of it is 0 and the
  // effect does not take hold.
  TestInnerEffect& none =
      Enter(w, 310, {{kValueBase, AttrType::PHY}, {kChangeValue, 1000}, {kTargetAttribute, 14}});
  EXPECT_FALSE(Effects(w).on_enter(310, &none)) << "a base of 0 changes nothing";

  DecisionWorld kept;
  kept.me.state.attrs[AttrType::PHY] = 100;
  // 100 x 4000 / 10000 = 40. Neither a label nor the exit switch is given, so no hit label is
  // executed and the 40 survives the exit.
  TestInnerEffect& ie = Enter(
      kept, 310,
      {{kValueBase, AttrType::PHY}, {kChangeValue, 4000}, {kTargetAttribute, AttrType::PHY_AT}});
  ASSERT_TRUE(Effects(kept).on_enter(310, &ie));
  EXPECT_EQ(kept.host.log().count("aihitlabel"), 0u);
  Effects(kept).on_exit(310, &ie);
  EXPECT_EQ(kept.me.state.attrs[AttrType::PHY_AT], 40);
}

// "tv" is the record's changevalue: the skill level does not change the
// volume it fades to.
TEST(Eff300, FadesTheChosenVolumesAndBack) {
  struct Case {
    double volumes;
    Log fades;
  };
  // 0 chooses the effects volume, 1 the background volume and 2 both, effects first. Each case
  // lists the fades of entering and then those of leaving, which return to the host's own volumes,
  // 0.8 and 0.6.
  const Case cases[] = {
      {0,
       {"aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.2, 0, 30001)",
        "aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.8, 0, 30001)"}},
      {1,
       {"aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.2, 1, 30002)",
        "aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.6, 1, 30002)"}},
      {2,
       {"aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.2, 0, 30001)",
        "aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.2, 1, 30002)",
        "aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.8, 0, 30001)",
        "aiexternaldelegate.audioengine_fade_to_volume(1.5, 0.6, 1, 30002)"}},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.host.aiexternaldelegate.state.effects_volume = 0.8;
    w.host.aiexternaldelegate.state.background_volume = 0.6;
    // Volume and time are given in hundredths: 20 is a volume of 0.2, and the value base of 150 is
    // a fade of 1.5.
    TestInnerEffect& ie = Enter(
        w, 300,
        {{kTargetAttribute, c.volumes}, {kChangeValue, 20}, {kLevelUp, 7}, {kValueBase, 150}});
    ASSERT_TRUE(Effects(w).on_enter(300, &ie)) << c.volumes;
    EXPECT_EQ(ie.state.innerdata["tv"], Value(20)) << c.volumes;
    // The level does raise the change value, 20 + 7 x 3 = 41, so a fade that used it would go to
    // 0.41 instead of 0.2.
    EXPECT_EQ(ie.state.changevalue, 41) << c.volumes;
    Effects(w).on_exit(300, &ie);
    EXPECT_EQ(w.host.log().filter("fade_to_volume"), c.fades) << c.volumes;
    // The host is asked for the effects volume once over entering and leaving together, and not at
    // all when only the background volume is chosen.
    EXPECT_EQ(w.host.log().count("get_effects_volume"), c.volumes != 1 ? 1u : 0u) << c.volumes;
  }
}

}  // namespace
}  // namespace battleai
