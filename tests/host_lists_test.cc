// Host lists while the layer calls back into the host: a list is valid only
// until the layer's next call into the host, so a loop that calls the host
// walks a copy. Here the host's executions add an inner effect to their
// target, as an engine's buff execution does, which rebuilds the list of
// inner effects under a loop that kept the host's span.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "battleai/skills/skillhelper.h"
#include "effects/effects.h"
#include "support/layer_fixture.h"
#include "support/test_host.h"
#include "support/wrappers.h"

namespace battleai::testing {
namespace {

// Executions that add an inner effect of `effect` to their target.
class BuffingContext : public AiContextWrapper {
 public:
  BuffingContext(TestHost& host, int effect)
      : AiContextWrapper(&host.aicontext), host_(host), effect_(effect) {}

  void execute_exec(double execid, double skillid, double skill_level, Character* source,
                    Projectile* projectile, Character* target, double parenttick,
                    std::optional<bool> is_uselogicpos, std::optional<double> markid) override {
    AiContextWrapper::execute_exec(execid, skillid, skill_level, source, projectile, target,
                                   parenttick, is_uselogicpos, markid);
    for (const auto& c : host_.characters()) {
      if (c.get() == target) host_.add_innereffect(*c, effect_);
    }
  }

 private:
  TestHost& host_;
  int effect_;
};

// A layer in per-record mode whose executions buff with `effect`.
class HostListsTest : public ::testing::Test {
 protected:
  void Boot(int effect) {
    context_.emplace(host, effect);
    host.aicontext.state.offers_configdata_json = true;
    HostServices services = host.services();
    services.aicontext = &*context_;
    layer = BootTestLayer(services, console);
    host.log().clear();
  }

  void AddRecord(RecordKind kind, double id, std::string json) {
    host.add_record(kind, id, std::move(json));
  }

  // Two inner effects of `effect` from record `execid` on `target`.
  void AddTwo(TestCharacter& target, int effect, double execid, Character* origin) {
    for (int i = 0; i < 2; ++i) {
      TestInnerEffect& ie = host.add_innereffect(target, effect);
      ie.state.innerexec = {execid, effect, 0};
      ie.state.skill_id = 1001;
      ie.state.skill_level = 3;
      ie.state.origin = origin;
      ie.state.changevalue = 3;
    }
  }

  std::size_t Executions() { return host.log().count("aicontext.execute_exec("); }

  TestHost host;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;

 private:
  std::optional<BuffingContext> context_;
};

// Effect 309 runs the executions of every inner effect it had when the
// attack started, and none of those its executions added.
TEST_F(HostListsTest, Effect309WalksACopyOfItsInnerEffects) {
  Boot(309);
  TestCharacter& c = host.add_character(1);
  TestCharacter& origin = host.add_character(5);
  c.state.attrs[AttrType::ID] = 900;
  AddRecord(RecordKind::kCharacter, 900, R"({"sk":[1001,1002,1003,1004,1005]})");
  AddRecord(RecordKind::kEffect, 60309,
            R"({"conf":[1,0,0,0,0,100],"exec":[309,0,0,0,0,0,1,3,0,0,0,0,0,0,0,0,0,0,0],)"
            R"("param":[[40011,40012]],"tok":[[]]})");
  AddTwo(c, 309, 60309, &origin);
  c.state.actionatt[ActionAttType::SKILL_ID] = 1004;  // skill type 3
  layer->g_effecthelper().get_eff<Eff309>().check_do(&c);
  EXPECT_EQ(Executions(), 4u);
  EXPECT_EQ(c.state.innereffects[309].size(), 6u);
}

// Effect 303 likewise, when the character is struck.
TEST_F(HostListsTest, Effect303WalksACopyOfItsInnerEffects) {
  Boot(303);
  TestCharacter& c = host.add_character(1);
  TestCharacter& origin = host.add_character(5);
  AddRecord(RecordKind::kEffect, 60303,
            R"({"conf":[1,0,0,0,0,100],"exec":[303,0,0,0,0,40001,30,0,0,0,0,0,0,0,0,0,0,0,0],)"
            R"("param":[[1,3]],"tok":[[]]})");
  AddTwo(c, 303, 60303, &origin);
  c.state.localtick = 100;
  layer->g_effecthelper().get_eff<Eff303>().check_do_triggered_eff(&c, 1);
  EXPECT_EQ(Executions(), 2u);
  EXPECT_EQ(c.state.innereffects[303].size(), 4u);
}

// The ending executions of a repeat skill run on every target the search
// found, and the first found is recorded from the copy.
TEST_F(HostListsTest, RepeatEndingWalksACopyOfItsTargets) {
  Boot(100);
  TestCharacter& s = host.add_character(1, kOur);
  TestCharacter& e1 = host.add_character(3, kEnemy);
  TestCharacter& e2 = host.add_character(4, kEnemy);
  host.link_teams();
  s.state.skills = {{1001, 1}};
  s.state.vals["flagfirstfound26target"] = true;
  AddRecord(RecordKind::kHurt, 20001,
            R"({"conf":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,)"
            R"(0,0,0,0,5]})");
  AddRecord(RecordKind::kSkill, 1001, R"({"conf":[0,0,0,0,0,0,0,0,0,0,0,26],"exe":[20001,0,3,2]})");
  host.aiactioncontroller.state.search_results[1001] = {&e2, &e1};
  layer->g_skillhelper().execute_repeatending_execidintick(1001, 2, 3, &s, &e1);
  EXPECT_EQ(host.log().filter("aicontext.execute_exec("),
            (std::vector<std::string>{
                "aicontext.execute_exec(20001, 1001, 2, char 1, nil, char 4, 0, false, 0)",
                "aicontext.execute_exec(20001, 1001, 2, char 1, nil, char 3, 0, false, 0)"}));
  EXPECT_EQ(s.state.vals["firstroundconfirm26target"], Value(&e2));
}

}  // namespace
}  // namespace battleai::testing
