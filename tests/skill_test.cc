// Skill helper: repeat-ending executions (stationary position, search with
// fallback lock, first-found record, energy), skill slots and host forwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/skills/skillhelper.h"
#include "support/layer_fixture.h"
#include "support/wrappers.h"

namespace battleai::testing {
namespace {

// "[v1,v2,...]"
std::string json_list(const std::vector<double>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ",";
    // std::to_string writes a double in fixed notation with six decimals, so 20001 becomes
    // 20001.000000, which is a valid JSON number without an exponent.
    text += std::to_string(values[i]);
  }
  return text + "]";
}

// A `conf` list of `size` zeros with `value` at 1-based `position`.
std::vector<double> conf_with(std::size_t size, std::size_t position, double value) {
  std::vector<double> conf(size, 0);
  // `position` must lie between 1 and `size`. For (27, 27, 5) the value lands at index 26, the
  // last element.
  conf[position - 1] = value;
  return conf;
}

// Source S (1) at (100, 20) facing -1 with normal skill 1001 and 10 energy;
// rivals E1 to E3 (3 to 5). Hurt 20001 gives 5 energy, hurt 20002 none,
// hurt 20004 takes 3, projectile 40001 gives the energy of hurt 20003 (4).
class SkillTest : public RecordLayerFixture {
 protected:
  // The host and the layer of the base class are ready before these initializers run. Records can
  // still be added after boot, since the layer fetches each one at its first use.
  SkillTest()
      : s(host.add_character(1, kOur)),
        e1(host.add_character(3, kEnemy)),
        e2(host.add_character(4, kEnemy)),
        e3(host.add_character(5, kEnemy)),
        skills(layer->g_skillhelper()) {
    host.link_teams();
    // The first entry is the normal skill, so 1002 is a skill the source has but not its normal
    // one.
    s.state.skills = {{1001, 1}, {1002, 1}};
    s.state.attrs[AttrType::X] = 100;
    s.state.attrs[AttrType::Y] = 20;
    s.state.attrs[AttrType::Energy] = 10;
    s.state.direction = -1;
    // Entry 27 of a hurt record is the energy it gives.
    add_record(RecordKind::kHurt, 20001, R"({"conf":)" + json_list(conf_with(27, 27, 5)) + "}");
    add_record(RecordKind::kHurt, 20002, R"({"conf":)" + json_list(conf_with(27, 27, 0)) + "}");
    add_record(RecordKind::kHurt, 20003, R"({"conf":)" + json_list(conf_with(27, 27, 4)) + "}");
    add_record(RecordKind::kHurt, 20004, R"({"conf":)" + json_list(conf_with(27, 27, -3)) + "}");
    // Entry 14 of a projectile record names its hurt exec, so the energy is reached in two steps:
    // 40001 to 20003, then 20003 to 4.
    add_record(RecordKind::kProjectile, 40001,
               R"({"conf":)" + json_list(conf_with(14, 14, 20003)) + "}");
  }

  // Skill `id` of search type `searchtype` with exe groups `exe`.
  void add_skill(double id, double searchtype, const std::vector<double>& exe) {
    // Entry 12 of `conf` is the search type. `exe` is a flat list in groups of four, with the exec
    // id first, the tick third and the repeat type fourth; type 2 runs when the repeat ends.
    add_record(RecordKind::kSkill, id,
               R"({"conf":)" + json_list(conf_with(12, 12, searchtype)) + R"(,"exe":)" +
                   json_list(exe) + "}");
  }

  void found_by(double skillid, std::vector<Character*> targets) {
    host.aiactioncontroller.state.search_results[skillid] = std::move(targets);
  }

  // Runs the repeat-ending execs of `skillid` at delta tick 3 on target E1.
  void run_ending(double skillid) {
    // Cleared first, so that calls() afterwards sees this run alone.
    host.log().clear();
    // The delta tick 3 equals the tick in most exe groups of these tests, so those execs are due.
    // The 2 is the skill level, which reappears in the logged execute_exec calls.
    skills.execute_repeatending_execidintick(skillid, 2, 3, &s, &e1);
  }

  TestCharacter& s;
  TestCharacter& e1;
  TestCharacter& e2;
  TestCharacter& e3;
  SkillHelper& skills;
};

TEST_F(SkillTest, EnergyGainedOnceHoweverManyTargets) {
  // The gain is 5 and effect 197 adds 2, so 10 becomes 17. Applied once per target, the three
  // rivals would have brought it to 31.
  add_skill(1001, 7, {20001, 0, 3, 2});
  found_by(1001, {&e1, &e2, &e3});
  host.aieffectcaster.set_special(&s, 197, 2);
  run_ending(1001);
  EXPECT_EQ(calls("execute_exec").size(), 3u);
  EXPECT_EQ(
      calls("aicontext.execute_exec(20001, 1001, 2, char 1, nil, char 4, 0, false, 0)").size(), 1u);
  EXPECT_EQ(calls("update_energy"), (std::vector<std::string>{"char 1.update_energy(17)"}));
  // Effect 197 is asked with the gain first and 248 afterwards. As 248 is not set on S, it is only
  // checked and never changed.
  EXPECT_EQ(
      host.log().with_prefix("aieffectcaster."),
      (std::vector<std::string>{"aieffectcaster.check_exert_special_effect(char 1, 197, 5)",
                                "aieffectcaster.check_exert_special_effect(char 1, 248, 0)"}));
}

// A host that rebuilds its search result list while each execution runs, as
// a real host may when an execution adds or removes characters: the old
// storage is blanked and freed. The executions still reach every target
// found, in order.
class RebuildingExecs : public AiContextWrapper {
 public:
  RebuildingExecs(TestHost& host, double skillid)
      : AiContextWrapper(&host.aicontext), host_(host), skillid_(skillid) {}
  // Forwards the call first, so it is logged with its target intact, and only then disturbs the
  // list the targets came from.
  void execute_exec(double execid, double skillid, double skill_level, Character* source,
                    Projectile* projectile, Character* target, double parenttick,
                    std::optional<bool> is_uselogicpos, std::optional<double> markid) override {
    AiContextWrapper::execute_exec(execid, skillid, skill_level, source, projectile, target,
                                   parenttick, is_uselogicpos, markid);
    // Has to be a reference: the point is to change the list held in the host's state, not a copy
    // of it.
    std::vector<Character*>& list = host_.aiactioncontroller.state.search_results[skillid_];
    std::vector<Character*> rebuilt(list.rbegin(), list.rend());
    // Blanks the old storage before the move assignment below releases it, so code still reading
    // that storage would meet null targets.
    std::fill(list.begin(), list.end(), nullptr);
    list = std::move(rebuilt);
  }

 private:
  TestHost& host_;
  double skillid_;
};

TEST_F(SkillTest, ExecutionsRunOverACopyOfTheHostsList) {
  // Declared before the layer that uses it, so it is destroyed after that layer.
  RebuildingExecs context(host, 1001);
  HostServices services = host.services();
  services.aicontext = &context;
  // A second layer with its own services; the fixture's layer still uses the plain context. The
  // host is shared, so records and search results added below reach this layer as well.
  const std::unique_ptr<Layer> rebuilding = BootTestLayer(services, console);
  add_skill(1001, 7, {20001, 0, 3, 2});
  found_by(1001, {&e1, &e2, &e3});
  host.log().clear();
  // Called directly because run_ending would go through the fixture's layer.
  rebuilding->g_skillhelper().execute_repeatending_execidintick(1001, 2, 3, &s, &e1);
  EXPECT_EQ(calls("execute_exec"),
            (std::vector<std::string>{
                "aicontext.execute_exec(20001, 1001, 2, char 1, nil, char 3, 0, false, 0)",
                "aicontext.execute_exec(20001, 1001, 2, char 1, nil, char 4, 0, false, 0)",
                "aicontext.execute_exec(20001, 1001, 2, char 1, nil, char 5, 0, false, 0)"}));
}

TEST_F(SkillTest, EnergyCases) {
  struct Case {
    const char* name;
    double execid;
    bool normalskill;
    bool force248;
    std::vector<std::string> energy;
    std::vector<std::string> effects;
  };
  // S starts each case at 10 energy and effect 197 has no value set, so the gain is simply added:
  // 4 gives 14, 5 gives 15, -3 gives 7. Effect 248 is renewed only when the gain is positive, the
  // skill is the normal one and the effect is already set.
  const Case cases[] = {
      {"projectile exec gains its projectile's hurt energy",
       40001,
       false,
       false,
       {"char 1.update_energy(14)"},
       {"aieffectcaster.check_exert_special_effect(char 1, 197, 4)"}},
      // No hurt exec to gain from: the energy is not touched at all.
      {"projectile without conf 14 gains nothing", 40002, false, false, {}, {}},
      {"projectile exec without a record gains nothing", 40003, false, false, {}, {}},
      {"gain 0 still updates the energy, asking no effect",
       20002,
       true,
       true,
       {"char 1.update_energy(10)"},
       {}},
      {"another skill leaves effect 248 alone",
       20001,
       false,
       true,
       {"char 1.update_energy(15)"},
       {"aieffectcaster.check_exert_special_effect(char 1, 197, 5)"}},
      {"a loss is adjusted too but never renews effect 248",
       20004,
       true,
       true,
       {"char 1.update_energy(7)"},
       {"aieffectcaster.check_exert_special_effect(char 1, 197, -3)"}},
      {"normal skill renews effect 248",
       20001,
       true,
       true,
       {"char 1.update_energy(15)"},
       {"aieffectcaster.check_exert_special_effect(char 1, 197, 5)",
        "aieffectcaster.check_exert_special_effect(char 1, 248, 0)",
        "aieffectcaster.change_special_effect(char 1, 248, 1)"}},
  };
  // Only two entries long, so entry 14 does not exist. Exec 40003 goes further and has no record
  // at all.
  add_record(RecordKind::kProjectile, 40002, R"({"conf":[0,6]})");
  double skillid = 3000;  // records are fetched once: one skill per case
  for (const Case& c : cases) {
    ++skillid;
    // The first entry is the normal skill, so this line decides whether the skill under test
    // counts as normal.
    s.state.skills = {{c.normalskill ? skillid : 1001, 1}};
    // The run before changed the energy, and each expected value is counted from 10.
    s.state.attrs[AttrType::Energy] = 10;
    host.aieffectcaster.state.special.clear();
    if (c.force248) host.aieffectcaster.set_special(&s, 248, 1);
    add_skill(skillid, 7, {c.execid, 0, 3, 2});
    found_by(skillid, {&e1});
    run_ending(skillid);
    EXPECT_EQ(calls("update_energy"), c.energy) << c.name;
    EXPECT_EQ(host.log().with_prefix("aieffectcaster."), c.effects) << c.name;
  }
}

TEST_F(SkillTest, EnergySkillGainsNothing) {
  add_skill(1001, 7, {20001, 0, 3, 2});
  found_by(1001, {&e1});
  s.state.tags["energyskill"] = 1;
  run_ending(1001);
  // The execution still takes place; the tag stops only the energy step.
  EXPECT_EQ(calls("execute_exec").size(), 1u);
  EXPECT_TRUE(calls("update_energy").empty());
}

TEST_F(SkillTest, StationaryPositionForAbsoluteRangeTypes) {
  struct Case {
    double searchtype;
    double direction, x, y;
  };
  // 1036 is decoded to 36, which like 39 stores the source's direction and position. The
  // neighbouring types 8 and 40 store zeros.
  const Case cases[] = {{1036, -1, 100, 20}, {39, -1, 100, 20}, {8, 0, 0, 0}, {40, 0, 0, 0}};
  double skillid = 3000;
  for (const Case& c : cases) {
    add_skill(++skillid, c.searchtype, {20001, 0, 3, 2});
    run_ending(skillid);
    // The values are not cleared between cases, so the zeros expected for type 8 have to be
    // written over the 100 and 20 left by type 39.
    EXPECT_EQ(s.state.vals["stationarydirection"], Value(c.direction)) << c.searchtype;
    EXPECT_EQ(s.state.vals["stationaryx"], Value(c.x)) << c.searchtype;
    EXPECT_EQ(s.state.vals["stationaryy"], Value(c.y)) << c.searchtype;
  }
}

TEST_F(SkillTest, ExecIdZeroDoesNothing) {
  // Type 36 would normally store a position and a target is ready to be found, so the missing
  // calls come from the exec id of 0 alone.
  add_skill(1001, 36, {0, 0, 3, 2});
  found_by(1001, {&e1});
  run_ending(1001);
  EXPECT_TRUE(calls("set_val").empty());
  EXPECT_TRUE(calls("search_target_by_skill").empty());
  EXPECT_TRUE(calls("update_energy").empty());
}

TEST_F(SkillTest, LocksATargetAndSearchesAgainWhenNothingIsFound) {
  add_skill(1001, 7, {20001, 0, 3, 2});
  // S stands at x 100, so E2 is nearest at 50 away, against 200 for E1 and 300 for E3. E2 is the
  // one that gets locked.
  e1.state.attrs[AttrType::X] = 300;
  e2.state.attrs[AttrType::X] = 150;
  e3.state.attrs[AttrType::X] = 400;
  run_ending(1001);
  EXPECT_EQ(calls("search_target_by_skill"),
            (std::vector<std::string>{
                "aiactioncontroller.search_target_by_skill(1001, char 1, char 1, char 3, true)",
                "aiactioncontroller.search_target_by_skill(1001, char 1, char 1, char 3, true)"}));
  EXPECT_EQ(calls("set_currenttarget"),
            (std::vector<std::string>{"char 1.set_currenttarget(char 4)"}));
  // The second search finds nobody either, so nothing is executed, yet the energy is still gained
  // once.
  EXPECT_TRUE(calls("execute_exec").empty());
  EXPECT_EQ(calls("update_energy").size(), 1u);

  // Nobody to lock: one search only.
  for (TestCharacter* e : {&e1, &e2, &e3})
    e->state.attackable = false;
  // With no rival attackable there is no lock and so no reason to search again, but the energy
  // step is still reached.
  run_ending(1001);
  EXPECT_EQ(calls("search_target_by_skill").size(), 1u);
  EXPECT_TRUE(calls("set_currenttarget").empty());
  EXPECT_EQ(calls("update_energy").size(), 1u);
}

TEST_F(SkillTest, FirstFoundTargetOfType26) {
  struct Case {
    double searchtype;
    bool flag;
    bool recorded;
  };
  // 1026 is decoded to 26 before the check. The other two cases remove one condition each: the
  // flag, then the type.
  const Case cases[] = {{26, true, true}, {1026, true, true}, {26, false, false}, {7, true, false}};
  double skillid = 3000;
  for (const Case& c : cases) {
    // Removes the target recorded by the case before.
    s.state.vals.clear();
    s.state.vals["flagfirstfound26target"] = c.flag;
    add_skill(++skillid, c.searchtype, {20001, 0, 3, 2});
    // E2 is put first so that the recorded target, char 4, follows the order found and not the
    // order of myids.
    found_by(skillid, {&e2, &e1});
    run_ending(skillid);
    const std::vector<std::string> expected =
        c.recorded ? std::vector<std::string>{"char 1.set_val(firstroundconfirm26target, char 4)"}
                   : std::vector<std::string>{};
    EXPECT_EQ(calls("firstroundconfirm26target"), expected) << c.searchtype << " " << c.flag;
  }
}

TEST_F(SkillTest, RepeatEndingTicksScaleWithAttackSpeed) {
  struct Case {
    double lazytick;
    double attackspeed;
    double runs_at;
  };
  // The tick is multiplied by the attack speed, divided by 100 and floored: 7 * 150 / 100 is 10.5
  // and runs at 10, 7 * 50 / 100 is 3.5 and runs at 3. An attack speed of 0 leaves the tick as it
  // is.
  const Case cases[] = {
      {7, 0, 7},
      {7, 100, 7},
      {7, 150, 10},
      {7, 50, 3},
      // Multiplied, then divided, then floored: 58 / 100 * 50 or
      // 50 * (58 / 100) would come out below 29.
      {58, 50, 29},
      {50, 58, 29},
  };
  double skillid = 3000;
  for (const Case& c : cases) {
    // The lazy tick ends the repeat; the same tick of repeat type 1 never runs here.
    add_skill(++skillid, 7, {20001, 0, c.lazytick, 2, 20002, 0, c.lazytick, 1});
    found_by(skillid, {&e1});
    s.state.attackspeed = c.attackspeed;
    std::vector<double> ran;
    // The range covers the scaled ticks as well as the unscaled ones, 58 included, so an exec that
    // also ran at its unscaled tick would add a second entry.
    for (double delta = 0; delta <= 60; ++delta) {
      // Cleared at each delta, so an execution is counted only at the tick that caused it.
      host.log().clear();
      skills.execute_repeatending_execidintick(skillid, 1, delta, &s, &e1);
      for (const std::string& call : calls("execute_exec")) {
        EXPECT_NE(call.find("(20001,"), std::string::npos) << call;
        ran.push_back(delta);
      }
    }
    EXPECT_EQ(ran, std::vector<double>{c.runs_at}) << c.lazytick << " at " << c.attackspeed;
  }
}

TEST_F(SkillTest, MissingSkillDoesNothing) {
  run_ending(9999);
  // The run ends before the attack speed is even asked for, as there are no exec groups to scale.
  EXPECT_TRUE(calls("get_attackspeed").empty());
  EXPECT_TRUE(calls("search_target_by_skill").empty());
}

TEST_F(SkillTest, SkillIdByIndexFallsBackToTheNormalSkill) {
  // The ID attribute selects the character record whose `sk` list holds the slots.
  s.state.attrs[AttrType::ID] = 101;
  add_record(RecordKind::kCharacter, 101, R"({"sk":[1001,1002,1003,1006]})");
  s.state.skills = {{1001, 1}, {1002, 1}, {1003, 1}};
  // Slots count from 0, so index 1 is the second entry of `sk`.
  EXPECT_EQ(skills.get_skillid_byindex(&s, 1), 1002);
  EXPECT_EQ(skills.get_skillid_byindex(&s, 2), 1003);
  EXPECT_EQ(skills.get_skillid_byindex(&s, 3), 1001);  // not had
  EXPECT_EQ(skills.get_skillid_byindex(&s, 4), 1001);  // no such slot
}

TEST_F(SkillTest, SkillTypeSlots) {
  add_record(RecordKind::kCharacter, 201,
             R"({"sk":[1001,1002,1003,1004,1005],"jxj":[0,0,0,1102,0,0,1202,0,0]})");
  // 1001 and 1003 are repeated here; the lookup answers the first place of each, slots 0 and 2.
  add_record(RecordKind::kCharacter, 202, R"({"sk":[1001,1001,1003,1003,1005]})");
  struct Case {
    double character;
    double juexinglevel;
    double skillid;
    int slot;
  };
  // Skill 1102 counts as slot 1 at level 1, and 1202 only at level 2. Ids of 0 and below give -1
  // even though `jxj` contains zeros, and an unknown id gives -1 too.
  const Case cases[] = {
      {201, 1, 0, -1},   {201, 1, -3, -1},   {201, 1, 1001, 0},  {201, 1, 1002, 1},
      {201, 1, 1102, 1}, {201, 1, 1202, -1}, {201, 2, 1202, 1},  {201, 1, 1003, 2},
      {201, 1, 1004, 3}, {201, 1, 1005, 4},  {201, 1, 9999, -1}, {202, 0, 1001, 0},
      {202, 0, 1003, 2},
  };
  for (const Case& c : cases) {
    s.state.attrs[AttrType::ID] = c.character;
    // Set for each case, as the level decides which replacement skill is recognised.
    s.state.vals["juexinglevel"] = c.juexinglevel;
    EXPECT_EQ(skills.get_skilltype(&s, c.skillid), c.slot)
        << c.character << " L" << c.juexinglevel << " " << c.skillid;
  }
}

TEST_F(SkillTest, HostForwards) {
  AiSkillControllerState& timing = host.aiskillcontroller.state;
  // Each length has its own number, so a forward that reached the wrong host function would return
  // a wrong value.
  timing.exec_length[20001] = 11;
  timing.skill_length[1001] = 12;
  timing.accu_skill_length[1001] = 13;
  timing.repeat_first_round_length[1001] = 14;
  timing.energy_first_round_length[1001] = 15;
  timing.accumulate_release_length[1001] = 16;
  timing.repeat_max_tick[1001] = 17;
  timing.ignoresilence_by_id.insert({1, 1001});
  EXPECT_EQ(skills.calculate_exec_length(20001), 11);
  EXPECT_EQ(skills.calculate_skill_length(1001), 12);
  EXPECT_EQ(skills.calculate_accu_skill_length(1001, 30), 13);
  EXPECT_EQ(skills.calculate_repeat_skill_first_round_tick_length(1001), 14);
  EXPECT_EQ(skills.calculate_energy_skill_first_round_tick_length(1001), 15);
  EXPECT_EQ(skills.calculate_accumulate_skill_release_length(1001), 16);
  EXPECT_EQ(skills.get_repeatskillmaxrepeattick(&s, 1001), 17);
  EXPECT_TRUE(skills.is_targetignoresilencebyskillid(&s, 1001));
  // These two calls return nothing to check, so only the log below shows that they reached the
  // host with their arguments unchanged.
  skills.execute_execidintick(1001, 2, 5, &s, &e1);
  skills.on_releasehpskill(&s);
  // Compares the whole log, so each forward has to make exactly one host call, in this order, with
  // no extra questions.
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{
                "aiskillcontroller.calculate_exec_length(20001)",
                "aiskillcontroller.calculate_skilllength(1001)",
                "aiskillcontroller.calculate_accu_skill_length(1001, 30)",
                "aiskillcontroller.calculate_repeat_skill_first_round_tick_length(1001)",
                "aiskillcontroller.calculate_energy_skill_first_round_tick_length(1001)",
                "aiskillcontroller.calculate_accumulate_skill_release_length(1001)",
                "aiskillcontroller.get_repeatskillmaxrepeattick(char 1, 1001)",
                "aiskillcontroller.is_targetignoresilencebyskillid(char 1, 1001)",
                "aiskillcontroller.execute_execidintick(1001, 2, 5, char 1, char 3)",
                "aicontext.on_releasehpskill(char 1)",
            }));
}

}  // namespace
}  // namespace battleai::testing
