// Chains of hurts that start further hurts end. Shares, rebounds and
// transfers re-enter the hurt pipeline inside the layer; hit executions,
// death follow-ups and talents re-enter it through the host, which here
// runs every hurt exec at once by executehurt, as a host that executes
// synchronously does. One chain (an entry of the pipeline and everything
// nested in it) takes at most 256 steps that start further hurts (a shared
// part, a follow-up execution); each row builds the longest chain of its
// kind and checks the numbers at that cap.
#include <gtest/gtest.h>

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

constexpr std::size_t kChainSteps = 256;
constexpr double kNormalDraw = 50;  // neither miss, dodge nor crit
constexpr double kMuch = 1e12;      // hit points nobody runs out of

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

TEST(BoundedChainTest, EachKindOfChainEndsAtTheCap) {
  const double hurt = one_hurt();
  ASSERT_GT(hurt, 0);

  {
    SCOPED_TRACE("friends sharing onto each other");
    // Three sharers: every part is a third of the amount shared, so without
    // the cap 3^12 would be shared in 8190 parts.
    ChainRig rig(2);
    for (TestCharacter* c : rig.line)
      rig.shares(c);
    rig.hit(TargetRig::param(531441));
    EXPECT_EQ(rig.count("eff180_trigger("), kChainSteps);
    double lost = 0;
    for (TestCharacter* c : rig.line)
      lost += rig.lost(c);
    EXPECT_EQ(lost, 531441);  // nothing lost: the parts not dealt stay with the sharer
  }
  {
    SCOPED_TRACE("a hit execution that is its own hurt");
    ChainRig rig(0);
    rig.hurt_record(20001, 0);
    rig.execute();
    EXPECT_EQ(rig.count("aicontext.execute_exec(20001"), kChainSteps);
    EXPECT_EQ(rig.hurts, kChainSteps);
    EXPECT_EQ(rig.lost(rig.target), static_cast<double>(kChainSteps + 1) * hurt);
  }
  {
    SCOPED_TRACE("a talent that starts the hurt again");
    ChainRig rig(0);
    rig.talent(rig.attacker, TalentTrigger::ALWAYS, 20001);
    rig.execute();
    // The attacker's talent runs on the attacker: each hurt of the chain
    // after the first is the attacker's on itself.
    EXPECT_EQ(rig.count("aicontext.execute_exec(20001, 901, 0, char 1, nil, char 1"), kChainSteps);
    EXPECT_EQ(rig.hurts, kChainSteps);
    EXPECT_EQ(rig.lost(rig.target), hurt);
  }
  {
    SCOPED_TRACE("deaths whose follow-up fells the next in the line");
    ChainRig rig(300);
    rig.hurt_record(0, 20001);
    for (TestCharacter* c : rig.line)
      c->state.attrs[AttrType::HP] = 1;
    rig.execute();
    EXPECT_EQ(rig.count("aicontext.execute_exec(20001"), kChainSteps);
    EXPECT_EQ(rig.deaths(), kChainSteps + 1);
    EXPECT_EQ(rig.hp(rig.line[kChainSteps + 1]), 1);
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

  EXPECT_EQ(rig.steps(), kChainSteps);
  EXPECT_GT(rig.count("eff180_trigger("), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(50001, 901, 0, char 1,"), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(50001, 901, 0, char 2,"), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(20001, 1001, 10, char 1, nil, char 2"), 0u);
  EXPECT_GT(rig.count("aicontext.execute_exec(20001, 1001, 60, char 1, nil, char 3"), 0u);
  EXPECT_GT(rig.count("eff172_trigger(char 4"), 0u);
  EXPECT_EQ(rig.line[1]->state.currentaction, DEAD_ACTION1);
  EXPECT_GT(rig.lost(rig.attacker), 0);  // the rebounds
  // Every host call of the chain is one of a bounded number per step.
  EXPECT_LT(rig.host.log().entries().size(), kChainSteps * 200);
  for (TestCharacter* c : rig.line) {
    EXPECT_GE(rig.hp(c), 0);
    EXPECT_LE(rig.hp(c), kMuch);
  }
  // A new hit starts a new chain.
  rig.host.log().clear();
  rig.execute();
  EXPECT_EQ(rig.steps(), kChainSteps);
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
}

}  // namespace
}  // namespace battleai::testing
