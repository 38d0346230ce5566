// Chains of hurts that start further hurts end, and a chain that ends by
// itself is never changed. Shares, rebounds and transfers re-enter the hurt
// pipeline inside the layer; hit executions, death follow-ups and talents
// re-enter it through the host, which here runs every hurt exec at once by
// executehurt, as a host that executes synchronously does. Shares are
// bounded by their own halving (checked against a plain reading of the
// share steps); follow-ups that re-enter themselves are bounded per chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/skills/execid.h"
#include "support/hurt_target_rig.h"
#include "support/scratch.h"

namespace battleai::testing {
namespace {

constexpr std::size_t kFollowupDepth = 256;  // follow-ups nested in each other
constexpr std::size_t kReentries = 4096;     // re-entering follow-ups in one chain
constexpr std::size_t kShareDepth = 64;      // shared parts nested in each other
constexpr double kNormalDraw = 50;           // neither miss, dodge nor crit
constexpr double kMuch = 1e12;               // hit points nobody runs out of

// The attacker (myid 1) and the target (myid 2) of the typical hit, and
// `others` more characters (myid 3 upward) on the target's side. The host
// runs each hurt exec at once: the hurt of that exec from its source on its
// target, or, on a target already fallen, on the next character of the
// line (myid order).
class ChainRig : public TargetRig {
 public:
  explicit ChainRig(int others) {
    FightTable fight = FightTable::pinned(0, 0, 0);
    fight.p[9] = {0, 0, 100, 0, 0, 0, 0, 0};  // no absorb
    reboot(fight);
    line = {target};
    for (int i = 0; i < others; ++i) {
      TestCharacter& c = host.add_character(3 + i, kEnemy);
      c.state.direction = -1;
      line.push_back(&c);
    }
    for (TestCharacter* c : line) {
      SetAttrs(*c, {{AttrType::HPTop, kMuch},
                    {AttrType::HP, kMuch},
                    {AttrType::Lv, 60},
                    {AttrType::BARepel, 0},
                    {AttrType::MARepel, 0}});
      c->state.data[CD_ENERGYADD_ONHIT] = 0.0;
    }
    SetAttrs(*attacker, {{AttrType::HPTop, kMuch}, {AttrType::HP, kMuch}});
    host.link_teams();
    host.aicontext.state.on_execute_exec = [this](double execid, Character* s, Character* t) {
      if (!is_hurtexec(execid)) return;
      for (std::size_t i = 0; i + 1 < line.size() && t->get_attr(AttrType::HP) < 1; ++i) {
        if (line[i] == t) t = line[i + 1];
      }
      ++hurts;
      hurt().executehurt(s, nullptr, execid, 1001, 10, t, 0);
    };
    std::vector<double> draws(20000, kNormalDraw);
    for (double d : draws)
      host.aicontext.script_randomnumber({d});
    host.log().clear();
  }

  // `c` shares every hurt it takes with the others that share.
  void shares(TestCharacter* c) {
    host.add_innereffect(*c, eEFFECT_SHARE_HURT);
    host.aieffectcaster.set_innereffect_answer("eff180_get_firstvalid_eff", c, &share_effect());
  }
  // `from` passes every hurt of the attacker to `to`.
  void transfers(TestCharacter* from, TestCharacter* to) {
    TestInnerEffect& ie = host.add_innereffect(*from, eEFFECT_FATAL_HURT_TRANS);
    ie.state.origin = to;
    host.aieffectcaster.set_innereffect_answer("eff172_get_valid_eff", from, &ie);
    answer("eff172_has_activated_eff", from, true);
  }
  // `owner` runs exec `execid` on itself at `trigger`.
  void talent(TestCharacter* owner, int trigger, double execid) {
    add_record(
        RecordKind::kDomineer, 901,
        R"([{"special_condition":[)" + RenderArg(trigger) + ",0," + RenderArg(execid) + "]}]");
    owner->state.talents = {{901, 0}};
  }

  // The typical hurt exec, with hit execution `hitexec` and death
  // follow-up `deadexec` (0: none).
  void hurt_record(double hitexec, double deadexec) {
    HurtSpec spec;
    spec.hitexec1 = hitexec;
    if (deadexec > 0) spec.hitdeadexecids = {deadexec};
    add_hurt(spec);
  }

  double lost(TestCharacter* c) const { return c->state.attrs[AttrType::HPTop] - hp(c); }
  std::size_t steps() { return count("eff180_trigger(") + count("aicontext.execute_exec("); }
  std::size_t deaths() const {
    std::size_t n = 0;
    for (TestCharacter* c : line)
      n += c->state.currentaction == DEAD_ACTION1 || c->state.currentaction == DEAD_ACTION2;
    return n;
  }

  std::vector<TestCharacter*> line;  // the target, then the others
  std::size_t hurts = 0;             // hurt execs the host ran

 private:
  void reboot(const FightTable& fight) {
    layer = BootHurtLayer(host, console, reader, fight);
    add_hurt(HurtSpec{});
  }
  TestInnerEffect& share_effect() {
    if (share_ == nullptr) share_ = &host.add_innereffect(*target, eEFFECT_SHARE_HURT);
    return *share_;
  }
  TestInnerEffect* share_ = nullptr;
};

// The hit points one typical hurt takes off the target of a rig like these.
double one_hurt() {
  ChainRig rig(0);
  rig.execute();
  return rig.lost(rig.target);
}

// The share steps read plainly: `who` of `k` characters that all share with
// each other takes `amount`; each friend after it in the line takes an equal
// part, shares it on the same way, and `who` keeps the rest.
struct ShareReading {
  std::vector<double> lost;  // by position in the line
  std::uint64_t parts = 0;
};
void read_share(double amount, std::size_t who, ShareReading& r) {
  const std::size_t k = r.lost.size();
  double avghurt = std::floor(amount / static_cast<double>(k));
  if (avghurt < 1) avghurt = 1;
  double remainder = amount - avghurt;
  for (std::size_t f = 0; f < k; ++f) {
    if (f == who) continue;
    if (remainder <= 0) break;
    remainder = remainder - avghurt;
    ++r.parts;
    read_share(avghurt, f, r);
  }
  if (remainder < 0) remainder = 0;
  r.lost[who] += std::floor(avghurt + remainder);
}

// Two to eight characters that all share with each other, amounts up to ten
// million: every part is dealt and every character loses what the share
// steps give, however many parts that takes (3,431,428 for ten million over
// eight).
class SharesInFull : public ::testing::TestWithParam<std::size_t> {};

// Under a sanitizer a part costs some fifty times as much: there the rows
// above a few hundred thousand (up to 3.4 million parts, minutes each) are
// left to the optimised builds, which play the whole table.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BATTLEAI_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BATTLEAI_TEST_SANITIZED 1
#endif
#if defined(BATTLEAI_TEST_SANITIZED)
constexpr double kLargestSharedAmount = 2e5;
#else
constexpr double kLargestSharedAmount = 1e7;
#endif

TEST_P(SharesInFull, AtEverySize) {
  const std::size_t k = GetParam();
  const double amounts[] = {1, 2, 3, 7, 100, 500, 768, 4374, 1e4, 123457, 1e6, 1e7};
  for (const double amount : amounts) {
    if (amount > kLargestSharedAmount) continue;
    SCOPED_TRACE(std::to_string(k) + " sharers, " + std::to_string(amount));
    ChainRig rig(static_cast<int>(k) - 1);
    for (TestCharacter* c : rig.line)
      rig.shares(c);
    rig.host.log().set_enabled(false);
    ShareReading expected{std::vector<double>(k, 0.0)};
    read_share(amount, 0, expected);
    rig.hit(TargetRig::param(amount));
    for (std::size_t i = 0; i < k; ++i)
      EXPECT_EQ(rig.lost(rig.line[i]), expected.lost[i]) << "character " << i;
    const HurtGuardStats& stats = rig.hurt().guard_stats();
    EXPECT_EQ(stats.share_parts, expected.parts);
    EXPECT_LE(stats.share_parts, std::max(std::ceil(amount) - 1, 0.0));
    EXPECT_LE(stats.share_depth, std::floor(std::log2(amount)) + 1);
    EXPECT_EQ(stats.trips(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(BoundedChainTest, SharesInFull, ::testing::Range<std::size_t>(2, 9),
                         [](const auto& info) { return std::to_string(info.param) + "_sharers"; });

// A hurt that eight sharers share in far more parts than it has follow-ups:
// its hit execution runs once, its talents once each, and the parts are
// those of the share steps.
TEST(BoundedChainTest, AWidelySharedHurtRunsItsHitExecutionOnce) {
  const double hurt = one_hurt();
  ChainRig rig(7);
  for (TestCharacter* c : rig.line)
    rig.shares(c);
  rig.hurt_record(50001, 0);
  rig.talent(rig.attacker, TalentTrigger::ALWAYS, 50002);
  rig.execute();
  ShareReading expected{std::vector<double>(8, 0.0)};
  read_share(hurt, 0, expected);
  ASSERT_GT(expected.parts, 256u);  // more than the earlier cap on one chain
  EXPECT_EQ(rig.count("eff180_trigger("), expected.parts);
  EXPECT_EQ(rig.count("aicontext.execute_exec(50001,"), 1u);
  EXPECT_EQ(rig.count("aicontext.execute_exec(50002,"), 1u);
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_EQ(rig.lost(rig.line[i]), expected.lost[i]) << "character " << i;
  EXPECT_EQ(rig.hurt().guard_stats().trips(), 0u);
}

// Chains that do not end by themselves end at the guards.
TEST(BoundedChainTest, EachKindOfRunawayChainEnds) {
  const double hurt = one_hurt();
  ASSERT_GT(hurt, 0);

  {
    SCOPED_TRACE("parts that never halve: the source adds to every hurt");
    ChainRig rig(1);
    for (TestCharacter* c : rig.line)
      rig.shares(c);
    rig.special(rig.attacker, eEFFECT_ADD_HURT, 1e6);
    rig.hit(TargetRig::param(1e6));
    EXPECT_EQ(rig.count("eff180_trigger("), kShareDepth);
    EXPECT_EQ(rig.hurt().guard_stats().share_depth, kShareDepth);
    EXPECT_EQ(rig.hurt().guard_stats().share_trips, 1u);
  }
  {
    SCOPED_TRACE("a hit execution that is its own hurt");
    ChainRig rig(0);
    rig.hurt_record(20001, 0);
    rig.execute();
    EXPECT_EQ(rig.count("aicontext.execute_exec(20001"), kFollowupDepth);
    EXPECT_EQ(rig.hurts, kFollowupDepth);
    EXPECT_EQ(rig.lost(rig.target), static_cast<double>(kFollowupDepth + 1) * hurt);
    EXPECT_EQ(rig.hurt().guard_stats().followup_trips, 1u);
  }
  {
    SCOPED_TRACE("a hit execution naming its own hurt three times");
    ChainRig rig(0);
    HurtSpec spec;
    spec.hitexec1 = spec.hitexec2 = spec.hitexec3 = 20001;
    rig.add_hurt(spec);
    rig.execute();
    // The three of the first hurt are no re-entries; every later one is,
    // up to the chain's budget.
    EXPECT_EQ(rig.hurts, kReentries + 3);
    EXPECT_EQ(rig.hurt().guard_stats().reentries, kReentries);
    EXPECT_GT(rig.hurt().guard_stats().followup_trips, 0u);
  }
  {
    SCOPED_TRACE("a talent that starts the hurt again");
    ChainRig rig(0);
    rig.talent(rig.attacker, TalentTrigger::ALWAYS, 20001);
    rig.execute();
    // The attacker's talent runs on the attacker: each hurt of the chain
    // after the first is the attacker's on itself.
    EXPECT_EQ(rig.count("aicontext.execute_exec(20001, 901, 0, char 1, nil, char 1"),
              kFollowupDepth);
    EXPECT_EQ(rig.hurts, kFollowupDepth);
    EXPECT_EQ(rig.lost(rig.target), hurt);
  }
  {
    SCOPED_TRACE("deaths whose follow-up fells the next in the line");
    ChainRig rig(300);
    rig.hurt_record(0, 20001);
    for (TestCharacter* c : rig.line)
      c->state.attrs[AttrType::HP] = 1;
    rig.execute();
    EXPECT_EQ(rig.count("aicontext.execute_exec(20001"), kFollowupDepth);
    EXPECT_EQ(rig.deaths(), kFollowupDepth + 1);
    EXPECT_EQ(rig.hp(rig.line[kFollowupDepth + 1]), 1);
  }
}

// Everything at once: the target and a friend share every hurt with each
// other, every character of the target's side rebounds every hurt onto the
// attacker, two more pass every hurt to each other, the hurt's hit
// execution is the hurt itself and so is its death follow-up (which fells
// the next in the line), the attacker's talent runs an execution on every
// hurt and the target's on every hit. The friend falls on the way.
TEST(BoundedChainTest, TheLongestCombinedChainEnds) {
  ChainRig rig(3);
  rig.shares(rig.line[0]);
  rig.shares(rig.line[1]);
  for (TestCharacter* c : rig.line)
    rig.special(c, eEFFECT_REBOUND_BA_HURT, 10);
  rig.transfers(rig.line[2], rig.line[3]);
  rig.transfers(rig.line[3], rig.line[2]);
  rig.hurt_record(20001, 20001);
  rig.talent(rig.attacker, TalentTrigger::ALWAYS, 50001);
  rig.talent(rig.target, TalentTrigger::HIT, 50001);
  rig.line[1]->state.attrs[AttrType::HP] = 500;
  rig.execute();

  EXPECT_GT(rig.hurt().guard_stats().followup_trips, 0u);
  EXPECT_GT(rig.count("eff180_trigger("), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(50001, 901, 0, char 1,"), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(50001, 901, 0, char 2,"), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(20001, 1001, 10, char 1, nil, char 2"), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(20001, 1001, 60, char 1, nil, char 3"), 0u);
  EXPECT_GT(rig.count("eff172_trigger(char 4"), 0u);
  EXPECT_EQ(rig.line[1]->state.currentaction, DEAD_ACTION1);
  EXPECT_GT(rig.lost(rig.attacker), 0);  // the rebounds
  // Every host call of the chain is one of a bounded number per step.
  EXPECT_LT(rig.host.log().entries().size(), (kReentries + kFollowupDepth) * 400);
  for (TestCharacter* c : rig.line) {
    EXPECT_GE(rig.hp(c), 0);
    EXPECT_LE(rig.hp(c), kMuch);
  }
  // A new hit starts a new chain.
  rig.host.log().clear();
  rig.hurt().clear_guard_stats();
  rig.execute();
  EXPECT_GT(rig.steps(), 0u);
  EXPECT_GT(rig.hurt().guard_stats().followup_trips, 0u);
}

// The reference engine runs a hurt exec at once too. A hurt whose hit
// execution is itself, that takes nothing and never misses, once ran the
// engine out of stack on the first hit; now the battle plays to its end.
TEST(BoundedChainTest, ASelfStartingHurtEndsInABattle) {
  namespace fs = std::filesystem;
  const fs::path dir = engine::scratch_folder("self_starting_hurt");
  fs::copy(fs::path(BATTLEAI_BATTLES_DIR) / "../config_battle", dir / "config");
  auto replace = [&](const std::string& file, const std::string& from, const std::string& to) {
    std::string text = engine::read_file_text(dir / "config" / file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    engine::write_file_text(dir / "config" / file, text);
  };
  // Blade's hurt: no attack factor, no extra hurt, hit execution 20001.
  replace("_skill_hurt.txt", R"("20001": {"conf":[20001,1,0,0,0,8,5,0,0,100,5,1000,100,0,0,0,)",
          R"("20001": {"conf":[20001,1,0,0,0,8,5,0,0,0,0,0,0,0,0,20001,)");
  // Nobody misses or dodges.
  for (const char* id : {"3", "4"})
    replace("_fighting_parameter.txt",
            std::string(R"({"id":)") + id + R"(,"p":[1000,1000,100,10000,50,100,0,5000]})",
            std::string(R"({"id":)") + id + R"(,"p":[1000,1000,100,10000,50,100,0,0]})");
  replace("_fighting_parameter.txt", R"({"id":5,"p":[4000,100,10000,50,100,0,0,6000]})",
          R"({"id":5,"p":[4000,100,10000,50,100,0,0,0]})");
  replace("_fighting_parameter.txt", R"({"id":6,"p":[3500,100,10000,50,100,0,0,6000]})",
          R"({"id":6,"p":[3500,100,10000,50,100,0,0,0]})");
  std::string duel = engine::read_file_text(fs::path(BATTLEAI_BATTLES_DIR) / "duel.json");
  duel.replace(duel.find("../config_battle"), 16, "config");
  engine::write_file_text(dir / "duel.json", duel);

  const engine::Scenario scenario = engine::load_scenario((dir / "duel.json").string());
  engine::Battle battle(scenario);
  const engine::BattleResult& result = battle.run();
  EXPECT_TRUE(battle.finished());
  EXPECT_EQ(result.fault, "");
  EXPECT_GT(result.guards.followup_trips, 0u);
  EXPECT_EQ(result.guards.followup_depth, kFollowupDepth);
}

}  // namespace
}  // namespace battleai::testing
