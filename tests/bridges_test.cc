// Thin host bridges, the shadow of a unit in the air, and combat power.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "battleai/bridges/casters.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/bridges/markhelper.h"
#include "battleai/bridges/projectilehelper.h"
#include "battleai/bridges/stathelper.h"
#include "battleai/bridges/uiunithelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/targets/combatpower.h"
#include "support/layer_fixture.h"

namespace battleai {
namespace {

using testing::LayerFixture;
using Strings = std::vector<std::string>;

class BridgesTest : public LayerFixture {};

TEST_F(BridgesTest, ForwardsInArgumentOrder) {
  auto& a = host.add_character(1);
  auto& b = host.add_character(2);
  layer->g_markhelper().triggerby_hurt(&b, 1001, 2, 1, 3, 150, 1, &a, 20001);
  layer->g_markhelper().execute_effect(&a, 1001, 2, -1, -1, 5, 0, 0);
  layer->g_hitlabel().execute(100001, 320, &b);
  layer->g_stathelper().append_hurt(&a, 1, 150, &b);
  SummonCasterBridge(*layer).check_execute_deadrun(&a, 3);
  EXPECT_EQ(host.log().entries(),
            (Strings{
                "aicontext.hurtcalculate_triggermark(char 2, 1001, 2, 1, 3, 150, 1, char 1, 20001)",
                "aimarkcaster.check_excute_effect(char 1, 1001, 2, -1, -1, 5, 0, 0, nil)",
                "aihitlabel.execute(100001, 320, char 2)",
                "char 1.get_myid()",
                "char 2.get_myid()",
                "aibattlestat.append_hurt(char 1, 1, 150, char 2)",
                "aisummoncaster.check_execute_deadrun(char 1, 3)",
            }))
      << host.log().str();
}

TEST_F(BridgesTest, SelfHurtIsNotCounted) {
  auto& a = host.add_character(1);
  layer->g_stathelper().append_hurt(&a, 1, 150, &a);
  EXPECT_TRUE(host.log().filter("aibattlestat").empty());
}

TEST_F(BridgesTest, ProjectileThrowGoesToTheCaster) {
  auto& caster = host.add_projectilecaster();
  layer->g_projectilehelper().projectilecaster_throw_projectile(&caster, true, false);
  EXPECT_EQ(host.log().entries(), Strings{"projectilecaster.impl_throw_projectile(true, false)"});
}

TEST_F(BridgesTest, ShadowScale) {
  struct Case {
    double oldscale, deltay, scale, opacity;
  };
  const Case cases[] = {
      {4, 0, 2, 255},
      {1, 25, 1, 382},  // raised from 0.333...
      {6, 15, 2.4, 318},
      {10, -75, 10, 127},  // below the ground: larger and fainter
      // At a unit height and above the remaining height counts as 1.
      {300, 75, 2, 19125},
      {4, 120, 1, 19125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deltay);
    const ShadowAdjust s =
        layer->g_uiunithelper().adjust_shadowscale_by_deltay(c.oldscale, c.deltay);
    EXPECT_TRUE(s.adjust);
    EXPECT_DOUBLE_EQ(s.scale, c.scale);
    EXPECT_EQ(s.opacity, c.opacity);
  }
}

TEST_F(BridgesTest, CombatPowerFromAttributesAndSkillLevels) {
  auto& c = host.add_character(1);
  // Conversion list of the sample: HPTop 10%, PHY/AGILE/INT 200%, attacks
  // 150%, an out-of-range attribute 38 and last the skill level factor 500%.
  c.state.attrs[AttrType::ID] = 5001;
  c.state.attrs[AttrType::HPTop] = 1005;
  c.state.attrs[AttrType::PHY] = 10;
  c.state.attrs[AttrType::AGILE] = 1;
  c.state.attrs[AttrType::INT] = 2;
  c.state.attrs[AttrType::BAPower] = 101;
  c.state.attrs[AttrType::MAPower] = 0;
  // Eight skills: only list positions 2 to 5 count.
  c.state.skills = {{1001, 9}, {1002, 1},  {1003, 2},  {1004, 3},
                    {1005, 4}, {1006, 50}, {1007, 50}, {1008, 50}};
  // 100.5 + 20 + 2 + 4 + 151.5 + (1+2+3+4) * 5 = 328
  EXPECT_EQ(calccharactercombatpower(*layer, c), 328);
}

// A layer on a copy of the sample configuration with its own conversion list.
// Serves the sample configuration with the conversion list replaced, from
// memory, so that tests running side by side share no files.
class ConvertListReader : public testing::ExampleFileReader {
 public:
  explicit ConvertListReader(std::string list) : list_(std::move(list)) {}
  std::optional<std::string> read_file(const std::string& path) override {
    if (path.ends_with("/_convert_fp_list.txt")) return list_;
    return ExampleFileReader::read_file(path);
  }

 private:
  std::string list_;
};

// A layer on the sample configuration with its own conversion list.
class CombatPowerListTest : public ::testing::Test {
 protected:
  double power_with(const std::string& list, testing::TestCharacter*& out) {
    ConvertListReader reader(list);
    BootOptions options;
    options.platform = "SERVER";
    options.host = host.services();
    options.console = &console;
    options.file_reader = &reader;
    options.configfolder = testing::ExamplesDir();
    layer = boot(options);
    out = &host.add_character(1);
    out->state.attrs[AttrType::ID] = 5001;
    out->state.attrs[AttrType::HPTop] = 1000;
    out->state.attrs[AttrType::MACritMAdd] = 7;
    out->state.skills = {{1001, 7}, {1002, 2}, {1003, 3}};
    return calccharactercombatpower(*layer, *out);
  }
  testing::TestHost host;
  testing::CapturingConsole console;
  std::unique_ptr<Layer> layer;
};

TEST_F(CombatPowerListTest, SingleEntryGivesTheSkillLevelPartAlone) {
  testing::TestCharacter* c = nullptr;
  EXPECT_EQ(power_with("[[1,250]]", c), 12);  // (2 + 3) * 2.5; HPTop is not counted
}

// Only attribute numbers above 0 (ID) and below 38 (the attribute count)
// count; the last entry is always the skill level factor.
TEST_F(CombatPowerListTest, AttributeRangeExcludesIdAndTheCount) {
  testing::TestCharacter* c = nullptr;
  // HPTop 1000 at 10% and attribute 37 (7) at 100%; ID, 38 and -1 are
  // passed over; (2 + 3) * 100% for the skill levels.
  EXPECT_EQ(power_with("[[0,100],[1,10],[37,100],[38,100],[-1,100],[0,100]]", c), 112);
}

TEST_F(CombatPowerListTest, EmptyListGivesZero) {
  testing::TestCharacter* c = nullptr;
  EXPECT_EQ(power_with("[]", c), 0);
}

}  // namespace
}  // namespace battleai
