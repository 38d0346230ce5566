// The engine's own host choices, each shown by a battle over the small
// configuration in host/config: summons by their exec records' fields and
// the group sleep, special skills by cast condition, the charging of
// accumulate skills and ultra freezes. Each flow plays a battle into the
// test host's call log (CallLogSink) and checks the entries that show the
// capability, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "support/call_log_sink.h"
#include "services.h"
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

// --- Summons

// Summon exec 60201 (rate 100, interval 3, summonnum 3, showsummoninterval
// 2, onesample 0, group 1 of weight 1, at most 4) is cast twice, then 60202
// (rate 50, summonnum 2, onesample 1, group 1 of weight 2): each cast's
// summons appear 2, 5 and 8 ticks after it; past the group's 4 the oldest
// summons of weight-1 casters other than the one casting go to sleep, the
// Djinns of weight 2 never for weight-1 casts; 60202 draws its rate once a
// cast (28 summons, 87 does not).
TEST(EngineHostFlowTest, SummonsFollowTheirRecordsAndTheGroupSleeps) {
  testing::CallLog log;
  play(host_scenario("summons"), log);
  const std::vector<std::string> expected = {
      "trace.exec(3, 1, 1, 60201, 4002, 10, 0)",
      "trace.summon(5, 1, 3, 7201, 1, 0, 0)",
      "trace.summon(8, 1, 4, 7201, 1, 0, 0)",
      "trace.summon(11, 1, 5, 7201, 1, 0, 0)",
      "trace.exec(12, 1, 1, 60201, 4002, 10, 0)",
      "trace.summon(14, 1, 6, 7201, 2, 0, 0)",
      "trace.summon(17, 1, 7, 7201, 2, 0, 0)",
      "trace.summon(17, 1, 3, 7201, 1, 0, 1)",
      "trace.summon(20, 1, 8, 7201, 2, 0, 0)",
      "trace.summon(20, 1, 4, 7201, 1, 0, 1)",
      "trace.exec(21, 1, 1, 60202, 4003, 10, 0)",
      "trace.draw(21, 1, 0, 100, 28, 0, 0, summon)",
      "trace.summon(21, 1, 9, 7202, 3, 0, 0)",
      "trace.summon(21, 1, 5, 7201, 1, 0, 1)",
      "trace.summon(21, 1, 10, 7202, 3, 0, 0)",
      "trace.summon(21, 1, 6, 7201, 2, 0, 1)",
      "trace.exec(67, 1, 1, 60201, 4002, 10, 0)",
      "trace.summon(69, 1, 11, 7201, 4, 0, 0)",
      "trace.summon(69, 1, 7, 7201, 2, 0, 1)",
      "trace.summon(72, 1, 12, 7201, 4, 0, 0)",
      "trace.summon(72, 1, 8, 7201, 2, 0, 1)",
      "trace.summon(75, 1, 13, 7201, 4, 0, 0)",
      "trace.exec(76, 1, 1, 60201, 4002, 10, 0)",
      "trace.summon(78, 1, 14, 7201, 5, 0, 0)",
      "trace.summon(78, 1, 11, 7201, 4, 0, 1)",
      "trace.summon(78, 1, 12, 7201, 4, 0, 1)",
      "trace.summon(81, 1, 15, 7201, 5, 0, 0)",
      "trace.summon(81, 1, 13, 7201, 4, 0, 1)",
      // Only the Djinns (weight 2) stand beside caster 5's: nobody sleeps.
      "trace.summon(84, 1, 16, 7201, 5, 0, 0)",
      "trace.exec(85, 1, 1, 60202, 4003, 10, 0)",
      "trace.draw(85, 1, 0, 100, 87, 0, 0, summon)",
  };
  EXPECT_EQ(joined(entries(log, {"trace.summon(", ", 6020", ", summon)"}, 86)), joined(expected));
  // A summon asleep acts, executes and is struck no more.
  std::set<std::string> asleep;  // ", <myid>, "
  for (const std::string& e : log.entries()) {
    const std::size_t actor = e.find(", ");
    const std::size_t other = e.find(", ", actor + 2);
    if (e.rfind("trace.summon(", 0) == 0 && e.ends_with(", 1)")) {
      asleep.insert(e.substr(other, e.find(", ", other + 2) - other + 2));
      continue;
    }
    if (e.rfind("trace.action(", 0) != 0 && e.rfind("trace.exec(", 0) != 0 &&
        e.rfind("trace.hurt(", 0) != 0)
      continue;
    EXPECT_EQ(asleep.count(e.substr(actor, other - actor + 2)), 0u) << e;
    if (e.rfind("trace.action(", 0) != 0) {
      EXPECT_EQ(asleep.count(e.substr(other, e.find(", ", other + 2) - other + 2)), 0u) << e;
    }
  }
  EXPECT_EQ(asleep.size(), 12u);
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

// Who offers which special skill when, in the first 300 ticks of the
// specials battle: 4011 (13, the opening) once at tick 1; 4015 (9, every
// 40 ticks); 4016 (12, two rivals within 300, again after 30); 4012 (16,
// own hit points at half, again after 100); 4013 (11, a friend at 40%,
// again after 60); 4014 (3, the target at 30%, again after 50); 4018 (the
// dead skill) as its caster dies; 4017 (17) after a friend died.
TEST(EngineHostFlowTest, SpecialSkillsAreOfferedByTheirConditions) {
  testing::CallLog log;
  play(host_scenario("specials"), log);
  const std::vector<std::string> expected = {
      "trace.action(1, 1, 0, 4011, 7, 0, 1)",   "trace.action(1, 6, 0, 4011, 7, 0, 1)",
      "trace.action(9, 2, 0, 4016, 7, 0, 1)",   "trace.action(13, 4, 0, 4016, 7, 0, 1)",
      "trace.action(42, 4, 0, 4015, 7, 0, 1)",  "trace.action(52, 2, 0, 4015, 7, 0, 1)",
      "trace.action(56, 4, 0, 4016, 7, 0, 1)",  "trace.action(66, 2, 0, 4016, 7, 0, 1)",
      "trace.action(86, 4, 0, 4015, 7, 0, 1)",  "trace.action(96, 2, 0, 4015, 7, 0, 1)",
      "trace.action(100, 4, 0, 4016, 7, 0, 1)", "trace.action(110, 2, 0, 4016, 7, 0, 1)",
      "trace.action(130, 4, 0, 4015, 7, 0, 1)", "trace.action(134, 1, 0, 4012, 7, 0, 1)",
      "trace.action(140, 2, 0, 4015, 7, 0, 1)", "trace.action(144, 4, 0, 4016, 7, 0, 1)",
      "trace.action(148, 6, 0, 4013, 7, 0, 1)", "trace.action(154, 2, 0, 4016, 7, 0, 1)",
      "trace.action(164, 1, 0, 4013, 7, 0, 1)", "trace.action(174, 4, 0, 4015, 7, 0, 1)",
      "trace.action(184, 2, 0, 4014, 7, 0, 1)", "trace.action(188, 4, 0, 4014, 7, 0, 1)",
      "trace.action(198, 2, 0, 4015, 7, 0, 1)", "trace.action(202, 4, 0, 4016, 7, 0, 1)",
      "trace.action(210, 6, 0, 4013, 7, 0, 1)", "trace.action(212, 2, 0, 4016, 7, 0, 1)",
      "trace.action(216, 4, 0, 4015, 7, 0, 1)", "trace.action(226, 1, 0, 4013, 7, 0, 1)",
      "trace.action(238, 1, 0, 4012, 7, 0, 1)", "trace.action(242, 2, 0, 4014, 7, 0, 1)",
      "trace.action(246, 4, 0, 4014, 7, 0, 1)", "trace.action(256, 2, 0, 4015, 7, 0, 1)",
      "trace.action(257, 5, 0, 4018, 7, 0, 1)", "trace.action(260, 4, 0, 4015, 7, 0, 1)",
      "trace.death(263, 1, 4, 0, 0, 0, 15)",    "trace.death(266, 5, 1, 0, 0, 0, 15)",
      "trace.action(270, 2, 0, 4016, 7, 0, 1)", "trace.action(274, 4, 0, 4016, 7, 0, 1)",
      "trace.action(275, 3, 0, 4017, 7, 0, 1)", "trace.action(299, 2, 0, 4015, 7, 0, 1)",
  };
  EXPECT_EQ(joined(of_kind(entries(log,
                                   {", 4011, ", ", 4012, ", ", 4013, ", ", 4014, ", ", 4015, ",
                                    ", 4016, ", ", 4017, ", ", 4018, ", "trace.death("},
                                   300),
                           {"trace.action(", "trace.death("})),
            joined(expected));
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
    ASSERT_NE(special(condition == 2 || condition == 17 ? avenger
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
// by its ultra 4019 (freeze time 6), whose freeze holds both Dummies: the
// moving one acts at tick 1 and then at 8, the attacking one's exec of
// tick 6 comes 6 ticks late.
TEST(EngineHostFlowTest, AnAccumulateSkillChargesThenReleasesTwice) {
  testing::CallLog log;
  play(host_scenario("charger"), log);
  const std::vector<std::string> expected = {
      "trace.action(1, 1, 0, 4031, 10, 0, 1)",
      "trace.ultra(2, 1, 0, 0, 0, 6, 1)",
      "trace.action(2, 1, 0, 4019, 8, 0, 1)",
      "trace.ultra(2, 1, 0, 4019, 1, 0, 0)",
      "trace.exec(6, 1, 2, 20402, 4019, 10, 0)",
      "trace.action(33, 1, 0, 4031, 10, 0, 1)",
      // start 34; charged ticks 34 to 39; the exec's tick 1 after that
      "trace.exec(41, 1, 2, 20404, 4031, 10, 0)",
      "trace.hurt(41, 1, 2, 20404, 442, 998959, 100000)",
      // the second release: a new start at 46
      "trace.exec(47, 1, 2, 20404, 4031, 10, 0)",
      "trace.hurt(47, 1, 2, 20404, 442, 998517, 100000)",
  };
  EXPECT_EQ(joined(entries(log, {", 4031, ", ", 20404, ", "trace.ultra(", ", 4019, "}, 60)),
            joined(expected));
}

TEST(EngineHostFlowTest, AFreezingUltraHoldsEveryoneElse) {
  testing::CallLog log;
  play(host_scenario("charger"), log);
  const std::vector<std::string> expected = {
      "trace.action(1, 2, 0, 4021, 9, 0, 1)",
      "trace.action(1, 3, 1, 0, 1, 0, 2)",
      "trace.action(8, 3, 1, 0, 1, 0, 2)",
      "trace.action(10, 3, 1, 0, 1, 0, 2)",
      "trace.exec(11, 2, 1, 20421, 4021, 10, 0)",
  };
  // The Dummies' (2 and 3) actions and executions in the first 12 ticks.
  std::vector<std::string> dummies;
  for (const std::string& e : of_kind(entries(log, {"("}, 12), {"trace.action(", "trace.exec("})) {
    const std::size_t actor = e.find(", ") + 2;
    if (e.compare(actor, 3, "2, ") == 0 || e.compare(actor, 3, "3, ") == 0) dummies.push_back(e);
  }
  EXPECT_EQ(joined(dummies), joined(expected));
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
  EXPECT_EQ(log.filter(", 20404, 4031, 10, 0)").front().rfind(
                "trace.exec(" + testing::RenderArg(ended + 2) + ", ", 0),
            0u);
}
}  // namespace
}  // namespace battleai::engine
