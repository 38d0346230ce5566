// Whole battles of the sample scenarios: pinned digests, determinism and
// the invariants every battle keeps, over many seeds.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/rng.h"
#include "battleai/engine/scenario.h"
#include "support/wrappers.h"

namespace battleai::engine {
namespace {

std::string battle_path(const std::string& name) {
  return std::string(BATTLEAI_BATTLES_DIR) + name + ".json";
}

// Keeps the events a test looks at.
class Recorder : public TraceSink {
 public:
  void record(const Event& e) override {
    events.push_back(e);
    texts.emplace_back(e.text);
  }
  std::vector<Event> events;
  std::vector<std::string> texts;
};

// The digests of the sample battles at their own seeds, the same for every
// compiler. A change to any rule that changes a battle changes them: check
// that the new battle is right, then update the value here (and the README's
// summary when the 5v5 changes).
struct Pinned {
  const char* scenario;
  const char* digest;
  int winner;
};

constexpr Pinned kPinned[] = {
    {"duel", "0b028745f28105ea", kOur},
    {"5v5", "5791a16a0bcad1b0", kEnemy},
    {"waves", "a41242249cf89f9f", kOur},
};

TEST(EngineBattleTest, SampleBattlesKeepTheirDigests) {
  for (const Pinned& p : kPinned) {
    SCOPED_TRACE(p.scenario);
    const Scenario scenario = load_scenario(battle_path(p.scenario));
    Battle battle(scenario);
    const BattleResult& result = battle.run();
    EXPECT_EQ(DigestSink::hex(result.digest), p.digest);
    EXPECT_EQ(result.winner, p.winner);
  }
}

TEST(EngineBattleTest, ABattleOnAReusedLayerKeepsItsDigest) {
  for (const Pinned& p : kPinned) {
    SCOPED_TRACE(p.scenario);
    const Scenario scenario = load_scenario(battle_path(p.scenario));
    LayerSlot slot;
    BattleOptions options;
    options.slot = &slot;
    options.seed = scenario.seed + 1;
    Battle(scenario, options).run();
    ASSERT_FALSE(slot.empty());
    options.seed = scenario.seed;
    Battle battle(scenario, options);
    EXPECT_EQ(DigestSink::hex(battle.run().digest), p.digest);
  }
}

// What a slot keeps from one battle for the next is emptied, whatever the
// battle before was: a large battle after a small one, the small one after
// it and the same battle twice each play as they do alone.
TEST(EngineBattleTest, BattlesInTurnOnOneSlotPlayAsTheyDoAlone) {
  const char* const turns[] = {"5v5", "20v20", "5v5", "duel", "waves", "20v20", "20v20"};
  std::map<std::string, std::uint64_t> alone;
  for (const char* name : turns) {
    if (alone.count(name) == 0) alone[name] = Battle(load_scenario(battle_path(name))).run().digest;
  }
  LayerSlot slot;
  BattleOptions options;
  options.slot = &slot;
  for (const char* name : turns) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Battle(load_scenario(battle_path(name)), options).run().digest, alone[name]);
    EXPECT_FALSE(slot.empty());
  }
}

// A battle that is not digested (as a batch plays them) is the same battle:
// the same events, winner and characters, with digest 0.
TEST(EngineBattleTest, ABattleWithoutItsDigestIsTheSameBattle) {
  for (const Pinned& p : kPinned) {
    SCOPED_TRACE(p.scenario);
    const Scenario scenario = load_scenario(battle_path(p.scenario));
    Recorder digested_events, plain_events;
    BattleOptions options;
    options.trace = &digested_events;
    Battle digested(scenario, options);
    const BattleResult& a = digested.run();
    options.trace = &plain_events;
    options.digest = false;
    Battle plain(scenario, options);
    const BattleResult& b = plain.run();
    EXPECT_EQ(b.digest, 0u);
    EXPECT_EQ(b.winner, a.winner);
    EXPECT_EQ(b.ticks, a.ticks);
    EXPECT_EQ(plain_events.texts, digested_events.texts);
    ASSERT_EQ(b.characters.size(), a.characters.size());
    for (std::size_t i = 0; i < a.characters.size(); ++i) {
      EXPECT_EQ(b.characters[i].hp, a.characters[i].hp);
      EXPECT_EQ(b.characters[i].hurt_dealt, a.characters[i].hurt_dealt);
    }
  }
}

// The result taken out of a battle is the one result() answers.
TEST(EngineBattleTest, TheTakenResultIsTheBattlesResult) {
  const Scenario scenario = load_scenario(battle_path("5v5"));
  Battle battle(scenario);
  const BattleResult copy = battle.run();
  const BattleResult taken = battle.take_result();
  EXPECT_EQ(taken.digest, copy.digest);
  EXPECT_EQ(taken.winner, copy.winner);
  EXPECT_EQ(taken.ticks, copy.ticks);
  EXPECT_EQ(taken.hurt_by_skill, copy.hurt_by_skill);
  ASSERT_EQ(taken.characters.size(), copy.characters.size());
  ASSERT_FALSE(copy.characters.empty());
  for (std::size_t i = 0; i < copy.characters.size(); ++i) {
    const CharacterResult& a = copy.characters[i];
    const CharacterResult& b = taken.characters[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.hurt_dealt, a.hurt_dealt);
    EXPECT_EQ(b.hurt_by_skill, a.hurt_by_skill);
    ASSERT_EQ(b.skills.size(), a.skills.size());
    for (const auto& [skill, f] : a.skills) {
      EXPECT_EQ(b.skills.at(skill).casts, f.casts);
      EXPECT_EQ(b.skills.at(skill).hurt, f.hurt);
    }
  }
}

TEST(EngineBattleTest, SameSeedSameBattleOtherSeedOtherBattle) {
  const Scenario scenario = load_scenario(battle_path("5v5"));
  BattleOptions options;
  options.seed = 11;
  Battle first(scenario, options);
  Battle second(scenario, options);
  const std::uint64_t a = first.run().digest;
  const std::uint64_t b = second.run().digest;
  EXPECT_EQ(a, b);
  options.seed = 12;
  Battle other(scenario, options);
  EXPECT_NE(other.run().digest, a);
}

TEST(EngineBattleTest, TheEventLogIsWhatTheDigestHashes) {
  // Two runs, one with a recorder: the recorder does not change the battle.
  const Scenario scenario = load_scenario(battle_path("duel"));
  Recorder recorder;
  BattleOptions options;
  options.trace = &recorder;
  Battle traced(scenario, options);
  Battle plain(scenario);
  EXPECT_EQ(traced.run().digest, plain.run().digest);
  ASSERT_FALSE(recorder.events.empty());
  EXPECT_EQ(recorder.events.back().kind, EventKind::kEnd);
  // Every draw names the hook it was drawn in.
  for (std::size_t i = 0; i < recorder.events.size(); ++i) {
    if (recorder.events[i].kind == EventKind::kDraw) {
      EXPECT_FALSE(recorder.texts[i].empty());
    }
  }
}

// The invariants of one battle, checked tick by tick and over its events.
void check_invariants(const Scenario& scenario, std::uint64_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  Recorder recorder;
  BattleOptions options;
  options.seed = seed;
  options.trace = &recorder;
  Battle battle(scenario, options);
  std::size_t seen = 0;
  std::set<double> dead;
  double entered = 0;
  double left = 0;
  auto drain = [&] {
    for (; seen < recorder.events.size(); ++seen) {
      const Event& e = recorder.events[seen];
      switch (e.kind) {
        case EventKind::kDeath:
          dead.insert(e.actor);
          break;
        case EventKind::kAction:
          ASSERT_FALSE(e.code == ATTACK_ACTION && dead.count(e.actor) > 0)
              << "dead myid " << e.actor << " attacks at tick " << e.tick;
          break;
        case EventKind::kExec:
          ASSERT_FALSE(e.code != 2 && dead.count(e.actor) > 0)
              << "dead myid " << e.actor << " executes at tick " << e.tick;
          break;
        case EventKind::kEffectEnter:
          entered += 1;
          break;
        case EventKind::kEffectExit:
          left += 1;
          break;
        default:
          break;
      }
    }
  };
  bool more = true;
  while (more) {
    more = battle.step();
    for (const CharacterView& c : battle.characters()) {
      ASSERT_GE(c.hp, 0) << "myid " << c.myid;
      ASSERT_LE(c.hp, c.hptop) << "myid " << c.myid;
    }
    ASSERT_LE(battle.tick(), scenario.tick_limit);
    drain();
  }
  ASSERT_TRUE(battle.finished());
  EXPECT_EQ(entered, left + battle.result().effects_running);
}

TEST(EngineBattleTest, InvariantsHoldOverManySeeds) {
  for (const char* name : {"duel", "5v5", "waves"}) {
    SCOPED_TRACE(name);
    const Scenario scenario = load_scenario(battle_path(name));
    for (std::uint64_t seed = 1; seed <= 25; ++seed)
      check_invariants(scenario, seed);
  }
  // The battles that show the engine's summons, special skills, charging,
  // freezes, marks and the search of the marked.
  for (const char* name : {"summons", "specials", "charger", "marks", "tracker"}) {
    SCOPED_TRACE(name);
    const Scenario scenario =
        load_scenario(std::string(BATTLEAI_HOST_BATTLES_DIR) + name + ".json");
    for (std::uint64_t seed = 1; seed <= 25; ++seed)
      check_invariants(scenario, seed);
  }
}

// Random teams of every unit at random places, some in later waves: the
// invariants hold whatever the line-up.
TEST(EngineBattleTest, InvariantsHoldForRandomLineUps) {
  const Scenario base = load_scenario(battle_path("5v5"));
  const double heroes[] = {201, 202, 203, 204, 205};
  const double monsters[] = {301, 302, 303, 201, 205};
  Rng rng(2026);
  for (int round = 0; round < 30; ++round) {
    Scenario s = base;
    s.tick_limit = 3000;
    s.ultra_policy = rng.below(4) == 0 ? UltraPolicy::kNever : UltraPolicy::kReady;
    s.our.clear();
    s.enemy.clear();
    const std::uint64_t ours = 1 + rng.below(5);
    const std::uint64_t theirs = 1 + rng.below(6);
    for (int side = 0; side < 2; ++side) {
      const std::uint64_t count = side == 0 ? ours : theirs;
      for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t pick = rng.below(5);
        CharacterSpec c;
        c.id = side == 0 ? heroes[pick] : monsters[pick];
        const Unit* unit = s.units.find(c.id);
        ASSERT_NE(unit, nullptr);
        c.name = unit->name;
        c.attrs = unit->attrs;
        c.level = static_cast<double>(1 + rng.below(15));
        const double x = static_cast<double>(100 + rng.below(500));
        c.x = side == 0 ? -x : x;
        c.y = static_cast<double>(rng.below(300)) - 150;
        c.cluster = side == 0 ? 1 : static_cast<double>(1 + rng.below(2));
        (side == 0 ? s.our : s.enemy).push_back(c);
      }
    }
    s.enemy.front().cluster = 1;
    check_invariants(s, rng.below(1000));
  }
}

// Each tick's direction is drawn: an exact mirror of the 5v5's line-up is
// not won by the side listed first (with every tick upward it took 82% of
// the seeds).
TEST(EngineBattleTest, AnExactMirrorIsNotWonByTheSideListedFirst) {
  Scenario mirror = load_scenario(battle_path("5v5"));
  mirror.enemy = mirror.our;
  for (CharacterSpec& c : mirror.enemy)
    c.x = -c.x;
  int ours = 0, theirs = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    BattleOptions options;
    options.seed = seed;
    const int winner = Battle(mirror, options).run().winner;
    ours += winner == kOur ? 1 : 0;
    theirs += winner == kEnemy ? 1 : 0;
  }
  EXPECT_GT(ours, 70);
  EXPECT_GT(theirs, 70);
}

TEST(EngineBattleTest, TheTickLimitEndsABattleWithoutAWinner) {
  Scenario scenario = load_scenario(battle_path("5v5"));
  scenario.tick_limit = 50;
  Battle battle(scenario);
  const BattleResult& result = battle.run();
  EXPECT_EQ(result.winner, 0);
  EXPECT_EQ(result.ticks, 50);
  EXPECT_FALSE(battle.step());
}

// The layer deals no hurt to a character below 1 hit point, so the engine
// counts one below 1 as dead: it goes into the dead action at the end of
// the tick instead of fighting on untouchable.
TEST(EngineBattleTest, ACharacterBelowOneHitPointDies) {
  for (const double hp : {0.5, 0.999}) {
    SCOPED_TRACE(hp);
    Scenario scenario = load_scenario(battle_path("duel"));
    scenario.enemy[0].attrs.put(AttrType::HP, hp);
    Battle battle(scenario);
    battle.step();
    const std::vector<CharacterView> now = battle.characters();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_TRUE(now[1].dead);
    EXPECT_FALSE(now[0].dead);
    const BattleResult& result = battle.run();
    EXPECT_EQ(result.winner, kOur);
    EXPECT_EQ(result.ticks, 1);
  }
}

// A host put between the layer and the engine (BattleOptions::wrap_host)
// sees the layer's calls; one that forwards them plays the same battle.
TEST(EngineBattleTest, AWrappedHostThatForwardsPlaysTheSameBattle) {
  class CountingDraws : public testing::AiContextWrapper {
   public:
    using AiContextWrapper::AiContextWrapper;
    double get_randomnumber() override {
      draws += 1;
      return target()->get_randomnumber();
    }
    int draws = 0;
  };
  const Scenario scenario = load_scenario(battle_path("duel"));
  std::optional<CountingDraws> counting;
  BattleOptions options;
  options.wrap_host = [&counting](const HostServices& engine) {
    counting.emplace(engine.aicontext);
    HostServices wrapped = engine;
    wrapped.aicontext = &*counting;
    return wrapped;
  };
  Battle wrapped(scenario, options);
  EXPECT_EQ(wrapped.run().digest, Battle(scenario).run().digest);
  EXPECT_GT(counting->draws, 0);
}

TEST(EngineBattleTest, WavesMoveTheBattleThroughTheClusters) {
  Recorder recorder;
  BattleOptions options;
  options.trace = &recorder;
  Battle battle(load_scenario(battle_path("waves")), options);
  const BattleResult& result = battle.run();
  int changes = 0;
  for (const Event& e : recorder.events) {
    if (e.kind == EventKind::kCluster) ++changes;
  }
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(result.cluster, 3);
}

TEST(EngineBattleTest, TheSamplesUseEveryKindOfContent) {
  // The 5v5 shows heals, shields (layer-run 273), host-run effects,
  // summons, projectiles, ultras and their freezes, special skills (the
  // Archer's 2014 and 2015), a charged skill (2013) and a dead skill
  // (2045).
  Recorder recorder;
  BattleOptions options;
  options.trace = &recorder;
  Battle battle(load_scenario(battle_path("5v5")), options);
  battle.run();
  std::set<int> layer_effects, host_effects;
  int summons = 0, ultras = 0, freezes = 0, projectiles = 0, heals = 0;
  std::set<double> skills;
  for (std::size_t i = 0; i < recorder.events.size(); ++i) {
    const Event& e = recorder.events[i];
    if (e.kind == EventKind::kEffectEnter)
      (recorder.texts[i] == "layer" ? layer_effects : host_effects).insert(e.code);
    if (e.kind == EventKind::kSummon) ++summons;
    if (e.kind == EventKind::kUltra) ++(e.code == 1 ? freezes : ultras);
    if (e.kind == EventKind::kAction && e.code == ATTACK_ACTION) skills.insert(e.id);
    if (e.kind == EventKind::kProjectile && e.b == 1) ++projectiles;
    if (e.kind == EventKind::kStat && e.id == 2 && e.a > 0) ++heals;
  }
  EXPECT_TRUE(layer_effects.count(273) > 0);
  EXPECT_TRUE(host_effects.count(266) > 0);
  EXPECT_TRUE(host_effects.count(101) > 0);
  EXPECT_TRUE(host_effects.count(125) > 0);
  EXPECT_TRUE(host_effects.count(121) > 0);
  EXPECT_GT(summons, 0);
  EXPECT_GT(ultras, 0);
  EXPECT_GT(freezes, 0);
  for (double skill : {2013, 2014, 2015, 2045})
    EXPECT_TRUE(skills.count(skill) > 0) << skill;
  EXPECT_GT(projectiles, 0);
  EXPECT_GT(heals, 0);
}

}  // namespace
}  // namespace battleai::engine
