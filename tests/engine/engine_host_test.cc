// The engine's own host choices, each shown by a battle over the small
// configuration in host/config: summons by their exec records' fields and
// the group sleep, special skills by cast condition, the charging of
// accumulate skills, ultra freezes, marks and the search of the marked. Each
// flow plays a battle into the test host's call log (CallLogSink), checks the
// rule it shows on the entries, and compares the entries that show it with
// host/<flow>.log (BATTLEAI_UPDATE_GOLDEN=1 rewrites the files; read the diff
// before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/castertype.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "services.h"
#include "support/call_log_sink.h"
#include "world.h"

namespace battleai::engine {
namespace {

Scenario host_scenario(const std::string& name) {
  return load_scenario(std::string(BATTLEAI_HOST_BATTLES_DIR) + name + ".json");
}

// Plays `scenario` to its end into `log`.
void play(const Scenario& scenario, testing::CallLog& log) {
  testing::CallLogSink sink(&log);
  BattleOptions options;
  options.trace = &sink;
  Battle battle(scenario, options);
  battle.run();
  ASSERT_TRUE(battle.result().fault.empty()) << battle.result().fault;
}

// The entries of `log` before tick `until` that contain one of `needles`.
std::vector<std::string> entries(const testing::CallLog& log,
                                 std::initializer_list<std::string_view> needles, double until) {
  std::vector<std::string> out;
  for (const std::string& e : log.entries()) {
    const std::size_t open = e.find('(');
    if (open == std::string::npos) continue;
    if (std::stod(e.substr(open + 1)) >= until) break;
    for (std::string_view n : needles) {
      if (e.find(n) != std::string::npos) {
        out.push_back(e);
        break;
      }
    }
  }
  return out;
}

// Only those of the kinds `prefixes` ("trace.action(", ...).
std::vector<std::string> of_kind(std::vector<std::string> lines,
                                 std::initializer_list<std::string_view> prefixes) {
  std::erase_if(lines, [&](const std::string& l) {
    for (std::string_view p : prefixes) {
      if (l.rfind(p, 0) == 0) return false;
    }
    return true;
  });
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines)
    out += l + "\n";
  return out;
}

// Compares `lines` with host/<flow>.log, or writes it when
// BATTLEAI_UPDATE_GOLDEN=1.
void expect_golden(const std::string& flow, const std::vector<std::string>& lines) {
  const std::string path = std::string(BATTLEAI_HOST_BATTLES_DIR) + flow + ".log";
  const char* update = std::getenv("BATTLEAI_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << joined(lines);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " is missing: run with BATTLEAI_UPDATE_GOLDEN=1 to write it";
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), joined(lines)) << "flow " << flow;
}

// The numbers of an entry "trace.<kind>(a, b, ...)", the text ones as 0.
std::vector<double> fields(const std::string& entry) {
  std::vector<double> out;
  std::size_t at = entry.find('(') + 1;
  while (at < entry.size()) {
    const std::size_t end = entry.find_first_of(",)", at);
    out.push_back(std::atof(entry.substr(at, end - at).c_str()));
    at = end + 2;
  }
  return out;
}

// --- Summons

// Summon exec 60201 (rate 100, interval 3, summonnum 3, showsummoninterval
// 2, onesample 0, group 1 of weight 1, at most 4) is cast again and again,
// and 60202 (rate 50, summonnum 2, onesample 1, group 1 of weight 2): each
// cast's summons appear 2, 5 and 8 ticks after it; past the group's 4 the
// oldest summons of weight-1 casters other than the one casting go to
// sleep, the Djinns of weight 2 never for a weight-1 cast; 60202 draws its
// rate once a cast. A summon asleep takes no part any more.
TEST(EngineHostFlowTest, SummonsFollowTheirRecordsAndTheGroupSleeps) {
  testing::CallLog log;
  play(host_scenario("summons"), log);
  const std::vector<std::string> flow = entries(log, {"trace.summon(", ", 6020", ", summon)"}, 120);
  std::map<double, std::vector<double>> awake;  // caster: ticks of its summons
  std::map<double, double> weight;              // summon myid: its caster's weight
  std::map<double, double> caster_of;           // summon myid: its caster
  double cast = 0;                              // tick of the last cast of 60201
  std::vector<double> casts;
  int draws = 0;
  int asleep = 0;
  for (const std::string& e : flow) {
    const std::vector<double> f = fields(e);
    if (e.rfind("trace.exec(", 0) == 0) {
      if (f[3] == 60201) casts.push_back(f[0]);
      cast = f[0];
      continue;
    }
    if (e.rfind("trace.draw(", 0) == 0) {
      ++draws;
      EXPECT_EQ(cast, f[0]) << e;  // drawn as the exec runs
      continue;
    }
    // trace.summon(tick, summoner, summon, summonid, caster, 0, asleep)
    if (f[6] == 0) {
      awake[f[4]].push_back(f[0]);
      weight[f[2]] = f[3] == 7201 ? 1 : 2;
      caster_of[f[2]] = f[4];
    } else {
      ++asleep;
      EXPECT_EQ(weight[f[2]], 1) << e;  // only weight-1 summons are put to sleep here
      EXPECT_EQ(caster_of[f[2]], f[4]) << e;
    }
  }
  // Each 60201 cast has its own caster, whose summons come at +2, +5, +8.
  std::size_t next = 0;
  for (const auto& [caster, ticks] : awake) {
    if (ticks.size() != 3 || next >= casts.size()) continue;
    EXPECT_EQ(ticks[0], casts[next] + 2) << "caster " << caster;
    EXPECT_EQ(ticks[1], casts[next] + 5) << "caster " << caster;
    EXPECT_EQ(ticks[2], casts[next] + 8) << "caster " << caster;
    ++next;
  }
  EXPECT_GE(next, 3u);
  EXPECT_GT(draws, 1);
  EXPECT_GT(asleep, 4);

  // A summon asleep acts, executes and is struck no more.
  std::set<std::string> sleeping;  // ", <myid>, "
  for (const std::string& e : log.entries()) {
    const std::size_t actor = e.find(", ");
    const std::size_t other = e.find(", ", actor + 2);
    if (e.rfind("trace.summon(", 0) == 0 && e.ends_with(", 1)")) {
      sleeping.insert(e.substr(other, e.find(", ", other + 2) - other + 2));
      continue;
    }
    if (e.rfind("trace.action(", 0) != 0 && e.rfind("trace.exec(", 0) != 0 &&
        e.rfind("trace.hurt(", 0) != 0)
      continue;
    EXPECT_EQ(sleeping.count(e.substr(actor, other - actor + 2)), 0u) << e;
    if (e.rfind("trace.action(", 0) != 0) {
      EXPECT_EQ(sleeping.count(e.substr(other, e.find(", ", other + 2) - other + 2)), 0u) << e;
    }
  }
  expect_golden("summons", flow);
}

TEST(EngineSummonTest, OneSampleKeepsOneCasterElseEachCastHasItsOwn) {
  World world(host_scenario("summons"), BattleOptions{});
  EngineCharacter* caller = world.character(1);
  auto casters_of = [&](double execid) {
    std::size_t n = 0;
    for (const auto& c : world.summoncasters)
      n += c->execid == execid ? 1 : 0;
    return n;
  };
  auto living = [&](double unit) {
    double n = 0;
    for (const auto& c : world.characters)
      n += c->summon && c->unitid == unit && !c->out() ? 1 : 0;
    return n;
  };
  for (int cast = 0; cast < 6; ++cast)
    world.summon(60202, 4003, 10, caller);
  EXPECT_EQ(casters_of(60202), 1u);
  EXPECT_EQ(living(7202), 2);  // its maximum, however often it is cast
  world.summon(60201, 4002, 10, caller);
  world.summon(60201, 4002, 10, caller);
  EXPECT_EQ(casters_of(60201), 2u);
  // Their summons wait for their ticks (the first 2 ticks after the cast).
  EXPECT_EQ(living(7201), 0);
  EXPECT_EQ(world.pending_summons.size(), 6u);
}

// The host's answer to how many group summons are still available.
TEST(EngineSummonTest, AvailableCountIsTheGroupsRoomLeft) {
  World world(host_scenario("summons"), BattleOptions{});
  EngineCharacter* caller = world.character(1);
  AiSummonCaster& host = *world.services->services().aisummoncaster;
  EXPECT_EQ(host.get_group_summon_available_count(0, caller, 60201), 4);
  world.summon(60202, 4003, 10, caller);
  const double djinns = world.group_count(1, 1);
  EXPECT_EQ(host.get_group_summon_available_count(0, caller, 60201), 4 - djinns);
  EXPECT_EQ(host.get_group_summon_available_count(0, caller, 69999), 99);  // no record
}

// --- Special skills

// Who starts which special skill when, in the specials battle: 4011 (13, the opening) once a life,
// at tick 1; 4015 (9) every 40 ticks or more; 4016 (12, two rivals within 300) again after 30; 4012
// (16, own hit points at half) again after 100; 4013 (11, a friend at 40%) again after 60; 4014 (3,
// the target at 30%) again after 50; 4018 (the dead skill) once, as its caster dies; 4017 (17) only
// after a death.
TEST(EngineHostFlowTest, SpecialSkillsAreOfferedByTheirConditions) {
  testing::CallLog log;
  play(host_scenario("specials"), log);
  const std::vector<std::string> flow =
      of_kind(entries(log,
                      {", 4011, ", ", 4012, ", ", 4013, ", ", 4014, ", ", 4015, ", ", 4016, ",
                       ", 4017, ", ", 4018, ", "trace.death("},
                      1e9),
              {"trace.action(", "trace.death("});
  const std::map<double, double> gap = {{4011, 1e9}, {4012, 100}, {4013, 60}, {4014, 50},
                                        {4015, 40},  {4016, 30},  {4017, 0},  {4018, 1e9}};
  std::map<std::pair<double, double>, double> last;  // (character, skill): tick
  std::set<double> seen;
  double first_death = 1e9;
  for (const std::string& e : flow) {
    const std::vector<double> f = fields(e);
    if (e.rfind("trace.death(", 0) == 0) {
      first_death = std::min(first_death, f[0]);
      continue;
    }
    // trace.action(tick, character, 0, skill, ticks, 0, action)
    const auto key = std::make_pair(f[1], f[3]);
    seen.insert(f[3]);
    if (f[3] == 4011) {
      EXPECT_EQ(f[0], 1) << e;
    }
    if (f[3] == 4017) {
      EXPECT_GT(f[0], first_death) << e;
    }
    if (last.count(key) > 0) {
      EXPECT_GE(f[0] - last[key], gap.at(f[3])) << e;
    }
    last[key] = f[0];
  }
  EXPECT_EQ(seen.size(), 8u);  // every condition's skill started
  expect_golden("specials", flow);
}

// Each condition's rule, on the specials battle's characters before it
// starts: our 1 (403: 4011 13, 4012 16 [50, 100], 4013 11 [40, 60]), 2
// (404: 4014 3 [30, 50], 4015 9 [40], 4016 12 [2, 30], range 300), 3 (405:
// 4017 17, 4018 the dead skill 2); rivals 4 to 6.
TEST(EngineSpecialSkillTest, EachConditionOffersItsSkillByItsRule) {
  World world(host_scenario("specials"), BattleOptions{});
  EngineCharacter* adept = world.character(1);
  EngineCharacter* hunter = world.character(2);
  EngineCharacter* avenger = world.character(3);
  EngineCharacter* rival = world.character(4);
  auto special = [](EngineCharacter* c, int condition) {
    return static_cast<EngineSpecialSkill*>(c->get_special_skill(condition));
  };
  auto hp = [](EngineCharacter* c, double percent) {
    c->attrs[AttrType::HP] = c->attrs[AttrType::HPTop] * percent / 100;
  };
  for (int condition : {3, 9, 11, 12, 13, 16, 17, 2}) {
    SCOPED_TRACE(condition);
    ASSERT_NE(special(condition == 2 || condition == 17    ? avenger
                      : condition >= 11 && condition != 12 ? adept
                                                           : hunter,
                      condition),
              nullptr);
  }

  // 13: at once, once a life (no cool-down given).
  EXPECT_TRUE(special(adept, 13)->can_cast(adept));
  adept->on_startcastskill(4011);
  EXPECT_FALSE(special(adept, 13)->can_cast(adept));

  // 16: own hit points at or below 50%, again 100 ticks after a start.
  hp(adept, 51);
  EXPECT_FALSE(special(adept, 16)->can_cast(adept));
  hp(adept, 50);
  EXPECT_TRUE(special(adept, 16)->can_cast(adept));
  world.tick = 10;
  adept->on_startcastskill(4012);
  world.tick = 109;
  EXPECT_FALSE(special(adept, 16)->can_cast(adept));
  world.tick = 110;
  EXPECT_TRUE(special(adept, 16)->can_cast(adept));

  // 11: a living friend of the cluster (itself included) at or below 40%.
  hp(adept, 100);
  hp(hunter, 41);
  EXPECT_FALSE(special(adept, 11)->can_cast(adept));
  hp(hunter, 40);
  EXPECT_TRUE(special(adept, 11)->can_cast(adept));
  hp(hunter, 100);
  hp(rival, 10);  // a rival does not count
  EXPECT_FALSE(special(adept, 11)->can_cast(adept));

  // 3: the current target at or below 30%.
  EXPECT_FALSE(special(hunter, 3)->can_cast(hunter));  // no target
  hunter->currenttarget = rival;
  hp(rival, 31);
  EXPECT_FALSE(special(hunter, 3)->can_cast(hunter));
  hp(rival, 30);
  EXPECT_TRUE(special(hunter, 3)->can_cast(hunter));

  // 9: every 40 ticks, from the battle's start.
  world.tick = 39;
  EXPECT_FALSE(special(hunter, 9)->can_cast(hunter));
  world.tick = 40;
  EXPECT_TRUE(special(hunter, 9)->can_cast(hunter));
  hunter->on_startcastskill(4015);
  world.tick = 79;
  EXPECT_FALSE(special(hunter, 9)->can_cast(hunter));
  world.tick = 80;
  EXPECT_TRUE(special(hunter, 9)->can_cast(hunter));

  // 12: two living rivals within its range of 300.
  hunter->attrs[AttrType::X] = 0;
  hunter->attrs[AttrType::Y] = 0;
  for (double myid : {4, 5, 6}) {
    world.character(myid)->attrs[AttrType::X] = 1000;
    world.character(myid)->attrs[AttrType::Y] = 0;
  }
  world.character(4)->attrs[AttrType::X] = 300;
  EXPECT_FALSE(special(hunter, 12)->can_cast(hunter));
  world.character(5)->attrs[AttrType::X] = -200;
  EXPECT_TRUE(special(hunter, 12)->can_cast(hunter));

  // 17: after a friend died, once for each death (no cool-down given).
  world.tick = 200;
  EXPECT_FALSE(special(avenger, 17)->can_cast(avenger));
  avenger->on_frienddead(adept);
  EXPECT_TRUE(special(avenger, 17)->can_cast(avenger));
  avenger->on_startcastskill(4017);
  EXPECT_FALSE(special(avenger, 17)->can_cast(avenger));

  // 2: the dead skill, once a life.
  EXPECT_TRUE(special(avenger, 2)->can_cast(avenger));
  avenger->on_startcastskill(4018);
  EXPECT_FALSE(special(avenger, 2)->can_cast(avenger));

  // No special skill of a condition the character has none of.
  EXPECT_EQ(adept->get_special_skill(3), nullptr);
}

// --- Accumulate skills and ultra freezes

// The Charger's 4031 (condition 7, [6, 2]) charges 6 ticks, releases its
// exec (lazy tick 1) and releases once more; its first cast is replaced
// by its ultra 4019 (freeze time 6).
TEST(EngineHostFlowTest, AnAccumulateSkillChargesThenReleasesTwice) {
  testing::CallLog log;
  play(host_scenario("charger"), log);
  const std::vector<std::string> flow =
      entries(log, {", 4031, ", ", 20404, ", "trace.ultra(", ", 4019, "}, 60);
  // Entered at E (start E + 1), charged 6 ticks, exec 1 tick in: E + 8;
  // the second release starts anew after the first's 4 ticks: 6 later.
  std::vector<double> entered, execs;
  for (const std::string& e : flow) {
    if (e.rfind("trace.action(", 0) == 0 && e.find(", 4031, ") != std::string::npos)
      entered.push_back(fields(e)[0]);
    if (e.rfind("trace.exec(", 0) == 0 && e.find(", 20404, ") != std::string::npos)
      execs.push_back(fields(e)[0]);
  }
  ASSERT_GE(entered.size(), 2u);
  ASSERT_GE(execs.size(), 2u);
  EXPECT_EQ(execs[0], entered[1] + 8);
  EXPECT_EQ(execs[1], execs[0] + 6);
  expect_golden("charger", flow);
}

// The ultra's freeze of 6 ticks (pushed in tick 2) holds both Dummies: the
// moving one acts at tick 1 and next at 8, the attacking one's exec of
// tick 6 comes 6 ticks late.
TEST(EngineHostFlowTest, AFreezingUltraHoldsEveryoneElse) {
  testing::CallLog log;
  play(host_scenario("charger"), log);
  ASSERT_EQ(log.count("trace.ultra(2, 1, 0, 0, 0, 6, 1)"), 1u) << log.str();
  // The Dummies' (2 and 3) actions and executions in the first 12 ticks.
  std::vector<std::string> dummies;
  for (const std::string& e : of_kind(entries(log, {"("}, 12), {"trace.action(", "trace.exec("})) {
    const std::vector<double> f = fields(e);
    if (f[1] != 2 && f[1] != 3) continue;
    EXPECT_FALSE(f[0] >= 2 && f[0] < 8) << "frozen, yet " << e;
    dummies.push_back(e);
  }
  const std::vector<std::string> expected = {
      "trace.action(1, 2, 0, 4021, 9, 0, 1)",     "trace.action(1, 3, 1, 0, 1, 0, 2)",
      "trace.action(8, 3, 1, 0, 1, 0, 2)",        "trace.action(10, 3, 1, 0, 1, 0, 2)",
      "trace.exec(11, 2, 1, 20421, 4021, 10, 0)",
  };
  EXPECT_EQ(joined(dummies), joined(expected));
}

// --- Skill lists

// The skill list keeps the record's slots: the normal skill first, the
// ultra second (id 0 for a character without one, such as the Orc), the
// further skills at their indexes; an empty slot is no skill.
TEST(EngineSkillListTest, EmptySlotsKeepTheirPlaces) {
  World world(load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "waves.json"), BattleOptions{});
  World summoners(load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "5v5.json"), BattleOptions{});
  auto unit = [](World& w, double id) -> EngineCharacter* {
    for (const auto& c : w.characters) {
      if (c->unitid == id) return c.get();
    }
    return nullptr;
  };
  auto ids = [](EngineCharacter* c) {
    std::vector<double> out;
    for (const IdLevel& s : c->get_skill_list())
      out.push_back(s.id);
    return out;
  };
  EngineCharacter* orc = unit(world, 302);  // sk [3001, 0, 3002]
  ASSERT_NE(orc, nullptr);
  EXPECT_EQ(ids(orc), (std::vector<double>{3001, 0, 3002}));
  EXPECT_EQ(orc->get_skill_list()[1].level, 0);
  EXPECT_EQ(orc->get_normalskill().id, 3001);
  EXPECT_FALSE(orc->has_skill(0));
  EXPECT_EQ(orc->get_skilllevel(0), 0);
  EXPECT_EQ(orc->get_skilllevel(3002), 9);
  EXPECT_EQ(ids(unit(world, 301)), (std::vector<double>{3001}));  // sk [3001]
  EngineCharacter* summoner = unit(summoners, 205);               // sk [2041, 2042, 2043, 0, 2045]
  ASSERT_NE(summoner, nullptr);
  EXPECT_EQ(ids(summoner), (std::vector<double>{2041, 2042, 2043, 0, 2045}));
  for (EngineSpecialSkill& s : summoner->specials) {
    const double index = s.get_skillidindex();
    ASSERT_LT(index, 5);
    EXPECT_EQ(summoner->get_skill_list()[static_cast<std::size_t>(index)].id, s.get_skillid());
  }
}

// --- Marks

// The Marker's 4041 marks itself (mark exec 70001) and then summons a
// Sprite whose summon record inherits (type 2) half the attributes of the
// first marked friend: the Marker's 9000 hit points make 4500. The Loner's
// 4042 summons the same Sprite without a marked friend: its unit's 2000.
TEST(EngineHostFlowTest, AMarkMakesItsBearerTheGiverOfASummonsInheritance) {
  testing::CallLog log;
  testing::CallLogSink sink(&log);
  BattleOptions options;
  options.trace = &sink;
  Battle battle(host_scenario("marks"), options);
  const BattleResult& result = battle.run();
  const std::vector<std::string> flow =
      entries(log, {", 70001, ", ", 60203, ", "trace.summon("}, 10);
  expect_golden("marks", flow);
  ASSERT_EQ(flow.size(), 5u);
  EXPECT_EQ(flow[0].rfind("trace.exec(", 0), 0u);
  EXPECT_NE(flow[0].find(", 1, 1, 70001, 4041, "), std::string::npos);  // the Marker on itself
  std::map<double, double> hptop;                                       // summon myid: HPTop
  std::map<double, double> summoner;
  for (const CharacterResult& c : result.characters) {
    if (!c.summon) continue;
    hptop[c.myid] = c.hptop;
    summoner[c.myid] = c.summoner;
  }
  ASSERT_EQ(hptop.size(), 2u);
  for (const auto& [myid, top] : hptop)
    EXPECT_EQ(top, summoner[myid] == 1 ? 4500 : 2000) << "summon " << myid;
}

// The Trackers' 4051 searches the marked characters (type 52) by its own
// mark exec 70003 on rivals: while no one bears the mark, the current
// target (the fallback) takes the mark; from then on both Trackers strike
// the bearer, also the Tracker whose own target is another Dummy, and the
// third Dummy is never struck.
TEST(EngineHostFlowTest, ASearchOfTheMarkedFindsTheBearerOfTheSkillsMark) {
  testing::CallLog log;
  play(host_scenario("tracker"), log);
  const std::vector<std::string> flow = entries(log, {", 4051, "}, 20);
  expect_golden("tracker", flow);
  const std::vector<std::string> execs = of_kind(flow, {"trace.exec("});
  ASSERT_GE(execs.size(), 8u);
  std::set<double> struck;
  for (const std::string& e : execs)
    struck.insert(fields(e)[2]);
  ASSERT_EQ(struck.size(), 1u);  // one bearer
  const double bearer = *struck.begin();
  std::set<double> own_targets;  // the Trackers' locks, shown by their idles
  for (const std::string& e : of_kind(entries(log, {"("}, 20), {"trace.action("})) {
    const std::vector<double> f = fields(e);
    if ((f[1] == 1 || f[1] == 2) && f[6] == static_cast<double>(IDLE_ACTION))
      own_targets.insert(f[2]);
  }
  EXPECT_EQ(own_targets.size(), 2u);
  EXPECT_EQ(own_targets.count(bearer), 1u);
  EXPECT_EQ(log.count(", 5, 20401, "), 0u);  // the far Dummy
}

TEST(EngineMarkTest, AMarkStandsUntilItsBearerOrItsCasterDies) {
  World world(host_scenario("marks"), BattleOptions{});
  EngineCharacter* marker = world.character(1);
  EngineCharacter* loner = world.character(2);
  world.execute(70001, 4041, 10, marker, nullptr, loner, 0.0);
  world.execute(70001, 4041, 10, marker, nullptr, loner, 0.0);  // the same mark once
  world.execute(70002, 4041, 10, loner, nullptr, marker, 0.0);
  EXPECT_TRUE(loner->has_mark(70001));
  EXPECT_TRUE(loner->has_caster(eMarkExec, 70001));
  EXPECT_FALSE(loner->has_caster(eEffectExec, 70001));
  EXPECT_EQ(loner->marks.size(), 1u);
  EXPECT_TRUE(marker->has_mark(70002));
  AiContext& context = *world.services->services().aicontext;
  context.remove_marks_on_character_dead(marker);
  EXPECT_FALSE(loner->has_mark(70001));   // it put this one
  EXPECT_FALSE(marker->has_mark(70002));  // it bore this one
}

// The host ends a charging at once (the dead action of a condition 15
// skill asks it): the release follows in the next tick, the attack is
// shortened to match, and a second end finds nothing to end.
TEST(EngineAccumulateTest, ForcedEndReleasesInTheNextTick) {
  Scenario scenario = host_scenario("charger");
  scenario.ultra_policy = UltraPolicy::kNever;
  testing::CallLog log;
  testing::CallLogSink sink(&log);
  BattleOptions options;
  options.trace = &sink;
  World world(scenario, options);
  EngineCharacter* charger = world.character(1);
  while (!charger->is_in_accu_state() && world.tick < 50)
    world.step();
  ASSERT_TRUE(charger->is_in_accu_state());
  world.step();
  world.step();
  // Entered in one tick, charged in the next two.
  EXPECT_EQ(charger->actionatt[ActionAttType::ACCUMULATE_TICK], 2);
  AiActionController& host = *world.services->services().aiactioncontroller;
  EXPECT_TRUE(host.attackaction_forceendaccu(charger));
  EXPECT_FALSE(charger->is_in_accu_state());
  EXPECT_FALSE(host.attackaction_forceendaccu(charger));
  EXPECT_EQ(charger->totaltick, 2 + world.release_length(4031));
  const double ended = world.tick;
  log.clear();
  world.step();
  world.step();
  EXPECT_EQ(log.count(", 20404, 4031, 10, 0)"), 1u) << log.str();
  EXPECT_EQ(log.filter(", 20404, 4031, 10, 0)")
                .front()
                .rfind("trace.exec(" + testing::RenderArg(ended + 2) + ", ", 0),
            0u);
}
// --- State kept between ticks

// What the engine keeps at hand (the side lists, effect presence, a
// character's cluster and side, who is below 1 hit point, who may cast an
// ultra) against the same worked out from scratch, after every tick of
// whole battles with summons, deaths, waves and effects; the presence set
// it offers the layer against its own answers to the effect questions;
// and a character out of the battle since the tick before carries no
// running inner effect.
TEST(EngineKeptStateTest, KeptStateEqualsWhatTheCharactersSayEveryTick) {
  for (const char* name : {"5v5", "waves", "20v20"}) {
    for (std::uint64_t seed : {1, 2}) {
      BattleOptions options;
      options.seed = seed;
      World w(load_scenario(std::string(BATTLEAI_BATTLES_DIR) + name + ".json"), options);
      EngineEffectCaster& effects = w.services->effects;
      ASSERT_TRUE(effects.offers_effect_presence());
      std::vector<bool> was_out;
      while (w.step()) {
        std::size_t sinking = 0;
        for (const auto& c : w.characters) {
          const bool below = !c->out() && c->attrs[AttrType::HP] < 1;
          ASSERT_EQ(c->sinking(), below) << name << " " << w.tick << " myid " << c->myid_;
          if (below) sinking += 1;
          ASSERT_EQ(c->ultra_ready,
                    c->ultra != nullptr && !(c->attrs[AttrType::Energy] < c->ultra_need));
          if (c->place() < was_out.size() && was_out[c->place()] && c->out()) {
            ASSERT_TRUE(c->effects.empty()) << name << " " << w.tick << " myid " << c->myid_;
          }
        }
        ASSERT_EQ(w.sinking, sinking) << name << " " << w.tick;
        was_out.clear();
        for (const auto& c : w.characters)
          was_out.push_back(c->out());
        for (const auto& c : w.characters) {
          const int side = c->summon && c->vals.get(keys::teamside).is_number()
                               ? static_cast<int>(c->vals.get(keys::teamside).as_number())
                               : c->side_;
          ASSERT_EQ(c->get_teamside(), side);
          ASSERT_EQ(c->clusternum(), c->vals.get(keys::clusternum).as_number());
          std::vector<Character*> friends, living;
          for (const auto& o : w.characters) {
            if (o->asleep || o->get_teamside() != side ||
                o->clusternum() != w.current_cluster(side))
              continue;
            friends.push_back(o.get());
            if (!o->dead()) living.push_back(o.get());
          }
          const CharacterList f = c->get_currentfriendlist();
          ASSERT_EQ(std::vector<Character*>(f.begin(), f.end()), friends) << name << " " << w.tick;
          const CharacterList l = c->get_tmp_friends();
          ASSERT_EQ(std::vector<Character*>(l.begin(), l.end()), living) << name << " " << w.tick;
          const EffectSet& present = *effects.get_present_effects(c.get());
          for (int n = EffectSet::kFirst; n <= EffectSet::kLast; ++n) {
            bool running = false;
            for (const EngineInnerEffect* e : c->effects)
              running = running || (e->exec.effect == n && !e->erased);
            ASSERT_EQ(c->has_effect(n), running) << name << " " << w.tick << " effect " << n;
            ASSERT_EQ(present.contains(n), running);
            if (!running) {
              ASSERT_EQ(effects.check_exert_special_effect(c.get(), n, 0), 0);
              ASSERT_TRUE(c->get_innereffects(n).empty());
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace battleai::engine
