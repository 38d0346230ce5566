// Death by hurt in its four forms: the killer, the kind of death drawn from
// the hurt record, the dead action, and the follow-ups of a real death.
#include <gtest/gtest.h>

#include <array>

#include "battleai/config/records.h"
#include "support/hurt_rig.h"

namespace battleai::testing {
namespace {

// Calls characterdeadbyhurt directly on a target already at 0 hit points, so each test picks the
// hurt id, inner effect number or record that selects one of the four forms.
class DeathTest : public ::testing::Test {
 protected:
  DeathTest() {
    HurtSpec spec;
    // The zero stands between two real ids to pin that an empty slot is skipped without ending the
    // walk.
    spec.hitdeadexecids = {50002, 0, 50003};
    rig.add_hurt(spec);
    rig.target->state.attrs[AttrType::HP] = 0;
  }

  // With hurtid 0 and the defaults, no hurt and no inner effect is named: the plain death. The
  // skill level passed is 10, so the 60 in the follow-up calls is not taken from it.
  void die(double hurtid, double innereffid = 0, const InnerEffectRecord* data = nullptr) {
    rig.hurt().characterdeadbyhurt(rig.target, rig.attacker, 1001, 10, hurtid, innereffid, data);
  }
  Value killer() { return rig.target->state.data[CD_KILLER]; }

  HurtRig rig;
};

// The limit is exclusive: 29.9 still gives deadtype 2, while 30 already gives kind one.
TEST_F(DeathTest, KindOfDeathIsDrawnAgainstDtrate) {
  // dtrate 30, deadtype 2.
  const std::pair<double, int> cases[] = {
      {0, DEAD_ACTION2}, {29.9, DEAD_ACTION2}, {30, DEAD_ACTION1}, {99, DEAD_ACTION1}};
  for (const auto& [draw, action] : cases) {
    // The previous pass left the target in a dead action, and a call for a dead target ends early,
    // so the action must be reset before each draw.
    rig.target->state.currentaction = IDLE_ACTION;
    rig.host.aicontext.script_randomnumber({draw});
    die(20001);
    EXPECT_EQ(rig.target->state.currentaction, action) << draw;
  }
}

TEST_F(DeathTest, FollowUpsRunAfterARealDeathWithTheSourcesLevel) {
  rig.host.aicontext.script_randomnumber({50});
  die(20001);
  EXPECT_EQ(killer(), Value(static_cast<Character*>(rig.attacker)));
  EXPECT_EQ(rig.target->state.data[CD_KILLER_SKILL_ID], Value(1001.0));
  EXPECT_EQ(rig.calls("execute_exec"),
            (std::vector<std::string>{
                "aicontext.execute_exec(50002, 1001, 60, char 1, nil, char 2, 0, false, 0)",
                "aicontext.execute_exec(50003, 1001, 60, char 1, nil, char 2, 0, false, 0)"}));
}

TEST_F(DeathTest, RefusedDeathRunsNoFollowUpsButKeepsTheKiller) {
  rig.host.aieffectcaster.set_special(rig.target, 103, 1);  // kept alive
  rig.host.aicontext.script_randomnumber({50});
  die(20001);
  // The refusal comes after the killer is written, so a character that is still alive names the
  // attacker as its killer.
  EXPECT_EQ(rig.target->state.currentaction, IDLE_ACTION);
  EXPECT_EQ(killer(), Value(static_cast<Character*>(rig.attacker)));
  EXPECT_TRUE(rig.calls("execute_exec").empty());
}

TEST_F(DeathTest, SecondCallForTheDeadChangesNothing) {
  rig.target->state.currentaction = DEAD_ACTION1;
  die(20001);
  // One read is the whole log: the call ends before the draw, the killer write and the follow-ups.
  EXPECT_EQ(rig.host.log().entries(), std::vector<std::string>{"char 2.get_data(9)"});
  EXPECT_EQ(killer(), Value());
}

TEST_F(DeathTest, InnerEffectNumberWritesTheKillerOnly) {
  die(0, 160);
  EXPECT_EQ(killer(), Value(static_cast<Character*>(rig.attacker)));
  EXPECT_EQ(rig.target->state.currentaction, IDLE_ACTION);
  EXPECT_EQ(rig.host.aicontext.draws_left(), 0u);
}

TEST_F(DeathTest, InnerEffectRecordGivesKindOneAndItsFollowUps) {
  const std::array<double, 2> execs = {0, 50004};
  InnerEffectRecord data;
  data.ID = 160;
  data.hitdeadexecids = NumList(execs);
  // The number is 0 here, so the record alone selects this form. The 0 in its list is skipped, and
  // kind one needs no scripted draw.
  die(0, 0, &data);
  EXPECT_EQ(rig.target->state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(rig.calls("execute_exec"),
            std::vector<std::string>{
                "aicontext.execute_exec(50004, 1001, 60, char 1, nil, char 2, 0, false, 0)"});
}

TEST_F(DeathTest, PlainDeathIsKindOne) {
  die(0);
  EXPECT_EQ(rig.target->state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(rig.host.aicontext.draws_left(), 0u);
}

TEST_F(DeathTest, MissingHurtRecordIsAConfigurationError) {
  // The killer is written before the record is looked up, so it survives the throw.
  EXPECT_THROW(die(29999), AssertionError);
  EXPECT_EQ(killer(), Value(static_cast<Character*>(rig.attacker)));
}

// An inner effect's hit-point change that leaves the target without hit
// points kills it: the plain death.
class KillingHpChange : public TestAiEffectCaster {
 public:
  using TestAiEffectCaster::TestAiEffectCaster;
  double innereffect_apply_hpchange(Character* source, Projectile* projectile, Character* target,
                                    double skillid, double skill_level, int attr, double change,
                                    double markid, double execid,
                                    InnerEffect* innereffect) override {
    TestAiEffectCaster::innereffect_apply_hpchange(source, projectile, target, skillid, skill_level,
                                                   attr, change, markid, execid, innereffect);
    // Emptied whatever the change is, so the 500 passed below need not match the target's hit
    // points.
    static_cast<TestCharacter*>(target)->state.attrs[AttrType::HP] = 0;
    return 0;
  }
};

TEST(DeathByInnerEffectTest, LethalHpChangeEntersTheDeadAction) {
  TestHost host;
  // Declared before the layer and so destroyed after it, because the services given to the layer
  // hold its address.
  KillingHpChange effects(host.log());
  HostServices services = host.services();
  services.aieffectcaster = &effects;
  MapFileReader reader;
  CapturingConsole console;
  std::unique_ptr<Layer> layer =
      BootHurtLayer(host, console, reader, FightTable::typical(), services);
  TestCharacter& source = host.add_character(1, kOur);
  TestCharacter& target = host.add_character(2, kEnemy);
  SetUpTypicalFighters(host, source, target);
  // Enters through the effect helper, so the death has to follow from the hit-point change itself.
  layer->g_effecthelper().innereffect_apply_hpchange(&source, nullptr, &target, 1001, 10,
                                                     AttrType::HP, 500, 0, 50002, nullptr);
  EXPECT_EQ(target.state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(target.state.data[CD_KILLER], Value(static_cast<Character*>(&source)));
}

}  // namespace
}  // namespace battleai::testing
