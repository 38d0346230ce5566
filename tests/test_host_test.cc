// Tests of the test host itself: the things other tests rely on without
// looking (scripted draws, counters, the call log, the wrappers).
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/null_host.h"
#include "support/test_host.h"
#include "support/wrappers.h"

namespace battleai::testing {
namespace {

using ::testing::ElementsAre;

TEST(TestHostTest, ScriptedDrawsComeInOrder) {
  TestHost host;
  AiContext& ctx = host.aicontext;
  host.aicontext.script_randomnumber({42});
  host.aicontext.script_within_range({2});
  host.aicontext.script_randomnumber({0.5});

  EXPECT_EQ(ctx.get_randomnumber(), 42);
  EXPECT_EQ(ctx.get_randomnumber_within_range(3), 2);
  EXPECT_EQ(ctx.get_randomnumber(), 0.5);
  EXPECT_EQ(host.aicontext.draws_left(), 0u);
}

// A draw the test did not script must stop the layer where it happens.
TEST(TestHostTest, UnscriptedDrawFailsLoudly) {
  struct Case {
    const char* name;
    std::function<void(TestAiContext&)> script;
    std::function<void(AiContext&)> draw;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"exhausted", [](TestAiContext&) {}, [](AiContext& c) { c.get_randomnumber(); },
       "no scripted draw left"},
      {"wrong kind", [](TestAiContext& c) { c.script_within_range({0}); },
       [](AiContext& c) { c.get_randomnumber(); }, "next scripted draw is for"},
      {"out of range", [](TestAiContext& c) { c.script_within_range({3}); },
       [](AiContext& c) { c.get_randomnumber_within_range(3); }, "not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    c.script(host.aicontext);
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(c.draw(host.aicontext), TestHostError), c.message);
  }
}

TEST(TestHostTest, NamedValuesAndIndexCounters) {
  TestHost host;
  Character& c = host.add_character(3);
  const double first[] = {0};
  const double pair[] = {50001, 150};
  const double other_pair[] = {50001, 151};

  EXPECT_TRUE(c.get_val(keys::juexinglevel).is_nil());
  EXPECT_EQ(c.get_val(keys::cannotbefoundbyteamrelativetypecnt, first), 0);
  c.set_val(keys::innereffectdebuffcount, pair, 2);
  EXPECT_EQ(c.get_val(keys::innereffectdebuffcount, pair), 2);
  EXPECT_EQ(c.get_val(keys::innereffectdebuffcount, other_pair), 0);
  // A counter and a plain value under the same key do not meet.
  EXPECT_TRUE(c.get_val(keys::innereffectdebuffcount).is_nil());
  c.set_val(keys::combatpower, 120);
  c.set_val(keys::combatpower, Value());
  EXPECT_TRUE(c.get_val(keys::combatpower).is_nil());
}

TEST(TestHostTest, DataSlotsShareTheActionState) {
  TestHost host;
  TestCharacter& c = host.add_character(1);
  constexpr int kCdTotalTick = 2;
  constexpr int kCdCurrentAction = 9;
  constexpr int kCdKiller = 16;
  TestCharacter& killer = host.add_character(8, 2);

  c.state.totaltick = 10;
  c.set_data(kCdTotalTick, c.get_data(kCdTotalTick).as_number() + 5);
  EXPECT_EQ(c.get_totaltick(), 15);
  c.set_currentaction(16);
  EXPECT_EQ(c.get_data(kCdCurrentAction), Value(16));
  c.set_data(kCdKiller, &killer);
  EXPECT_EQ(c.get_killer_myid(), 8);
}

TEST(TestHostTest, RecorderKeepsHostCallsInOrder) {
  TestHost host;
  TestCharacter& a = host.add_character(1);
  TestCharacter& b = host.add_character(2, 2);
  a.state.attrs[11] = 90;  // setting state directly records nothing
  host.aicontext.script_randomnumber({7});
  const HostServices s = host.services();

  s.aicontext->get_randomnumber();
  a.set_val(keys::combatpower, 120);
  s.aiactioncontroller->enter_idleaction(&a, 1, &a);
  s.aicontext->execute_exec(20001, 1001, 3, &a, nullptr, &b, 0, false, std::nullopt);
  a.get_attr(11);

  EXPECT_THAT(host.log().entries(),
              ElementsAre("aicontext.get_randomnumber()", "char 1.set_val(combatpower, 120)",
                          "aiactioncontroller.enter_idleaction(char 1, 1, char 1)",
                          "aicontext.execute_exec(20001, 1001, 3, char 1, nil, char 2, 0, false, "
                          "nil)",
                          "char 1.get_attr(11)"));
  EXPECT_THAT(host.log().with_prefix("char 1."),
              ElementsAre("char 1.set_val(combatpower, 120)", "char 1.get_attr(11)"));
  EXPECT_EQ(host.log().count("aicontext."), 2u);
  host.log().clear();
  EXPECT_TRUE(host.log().empty());
}

// Lists churn: a host call retires the lists handed out before it, so that
// a loop that kept one meets a stand-in whose every use fails the test. By
// default every call retires; in kChanges mode a list stays readable across
// calls that only ask, and a call that changes the battle retires it.
TEST(TestHostTest, HostCallsRetireTheListsHandedOut) {
  TestHost host;
  TestCharacter& a = host.add_character(1);
  TestCharacter& b = host.add_character(2, 2);
  host.link_teams();
  host.add_innereffect(a, 309);
  const HostServices s = host.services();

  // The default: any call.
  ASSERT_EQ(host.lists().mode(), ListChurn::Mode::kEveryCall);
  const CharacterList asked = a.get_currentrivallist();
  b.get_attr(11);
  EXPECT_EQ(host.lists().retired(), 1u);
  if (!ListChurn::frees_retired()) {
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(asked[0]->get_myid(), TestHostError), "stale host list");
  }

  host.lists().set_mode(ListChurn::Mode::kChanges);
  const std::size_t before = host.lists().retired();

  const CharacterList rivals = a.get_currentrivallist();
  const InnerEffectList effects = a.get_innereffects(309);
  ASSERT_EQ(rivals.size(), 1u);
  EXPECT_NE(rivals.data(), a.state.rivals.data());  // a copy, not the state
  b.get_attr(11);
  a.has_tag(keys::repeatskill);
  EXPECT_EQ(rivals[0], &b);
  EXPECT_EQ(host.lists().retired(), before);

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"execution",
       [&] { s.aicontext->execute_exec(1, 2, 3, &a, nullptr, &b, 0, false, std::nullopt); }},
      {"hit points", [&] { a.update_hp(5); }},
      {"tag", [&] { a.add_tag(keys::repeatskill); }},
      {"action", [&] { s.aiactioncontroller->enter_idleaction(&a, 1, nullptr); }},
      {"effect trigger", [&] { s.aieffectcaster->trigger_202(&a); }},
      {"inner data", [&] { host.add_innereffect(a, 1).set_innerdata(keys::tick, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CharacterList list = a.get_currentrivallist();
    const InnerEffectList inner = a.get_innereffects(309);
    const std::size_t retired = host.lists().retired();
    c.change();
    EXPECT_GT(host.lists().retired(), retired);
    // With the sanitizer the retired lists are freed: reading them is its report.
    if (ListChurn::frees_retired()) continue;
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(list[0]->get_myid(), TestHostError), "stale host list");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(inner[0]->get_changevalue(), TestHostError),
                            "stale host list");
    // Handing a stale entry back to the host fails as well.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(a.set_currenttarget(list[0]), TestHostError),
                            "stale host list");
  }
  if (!ListChurn::frees_retired()) {
    EXPECT_EQ(rivals[0], host.lists().stale_character());
    EXPECT_EQ(effects[0], host.lists().stale_innereffect());
  }

  // Switched off, lists are the state itself.
  host.lists().set_enabled(false);
  EXPECT_EQ(a.get_currentrivallist().data(), a.state.rivals.data());
}

// A per-record JSON text is a view valid until the next host call too.
TEST(TestHostTest, ConfigurationTextsChurnLikeLists) {
  TestHost host;
  host.aicontext.state.configdata_json[{2, 1001}] = R"({"conf":[1]})";
  const std::optional<std::string_view> text = host.aicontext.get_configdata_json(2, 1001);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, R"({"conf":[1]})");
  host.aicontext.get_currenttick();
  if (!ListChurn::frees_retired()) {
    EXPECT_EQ(*text, "#stale##stal");
  }
}

// Scripted effect answers reach the layer for the character they were set
// for and leave every other asker with the neutral answer.
TEST(TestHostTest, ScriptedEffectAnswersAreKeptPerCharacter) {
  TestHost host;
  TestCharacter& a = host.add_character(1);
  TestCharacter& b = host.add_character(2, 2);
  TestInnerEffect& share = host.add_innereffect(a, 180);
  AiEffectCaster& fx = host.aieffectcaster;

  host.aieffectcaster.set_answer("trigger_178", &a, true);
  host.aieffectcaster.set_answer("trigger_179", &a, 40);
  host.aieffectcaster.set_answer("check_do_240", &a, 1002);
  host.aieffectcaster.set_innereffect_answer("eff180_get_firstvalid_eff", &a, &share);
  host.aieffectcaster.state.altattackseq[1] = {0, 2, 2};
  host.aieffectcaster.state.innerexec_incd.insert({1, 50001});
  host.aieffectcaster.state.covered_casters[{1, 50001}] = 2;

  EXPECT_TRUE(fx.trigger_178(&a, &b, false));
  EXPECT_FALSE(fx.trigger_178(&b, &a, false));
  EXPECT_EQ(fx.trigger_179(&a, 100, false), 40);
  EXPECT_EQ(fx.trigger_179(&b, 100, false), 100);  // neutral: the amount given
  EXPECT_EQ(fx.check_do_240(&a), 1002);
  EXPECT_EQ(fx.check_do_240(&b), 0);
  EXPECT_EQ(fx.eff180_get_firstvalid_eff(&a), &share);
  EXPECT_EQ(fx.eff180_get_firstvalid_eff(&b), nullptr);
  ASSERT_TRUE(fx.get_eff_214_altattackseq(&a, false).has_value());
  EXPECT_THAT(*fx.get_eff_214_altattackseq(&a, false), ElementsAre(0, 2, 2));
  EXPECT_FALSE(fx.get_eff_214_altattackseq(&b, false).has_value());
  EXPECT_TRUE(fx.is_anyinnerexec_incd(&a, 50001));
  EXPECT_FALSE(fx.is_anyinnerexec_incd(&a, 50002));
  EXPECT_EQ(fx.check_cover_group_casters(&a, 50001, true), 2);
}

// An answer under a name that no operation reads would be silently ignored.
TEST(TestHostTest, AnswerForAnUnscriptedOperationFailsLoudly) {
  TestHost host;
  TestCharacter& a = host.add_character(1);
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(host.aieffectcaster.set_answer("trigger_177", &a, true), TestHostError),
      "no scripted answer is read");
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(host.aieffectcaster.set_innereffect_answer("check_do_240", &a, nullptr),
                   TestHostError),
      "no scripted answer is read");
}

// Findability can be refused to one asker while others still find the character.
TEST(TestHostTest, FindabilityPerAsker) {
  TestHost host;
  TestCharacter& c = host.add_character(1);
  TestCharacter& source = host.add_character(2, 2);
  TestCharacter& skillcaster = host.add_character(3, 2);
  c.state.unfindable_by.insert(3);
  c.state.unattackable_by.insert(2);
  c.state.unfindable_to_skillcaster.insert(2);

  EXPECT_TRUE(c.is_findabletoattacker(&source, false));
  EXPECT_FALSE(c.is_findabletoattacker(&skillcaster, false));
  EXPECT_FALSE(c.canbeattack(&source, false));
  EXPECT_TRUE(c.canbeattack(&skillcaster, false));
  EXPECT_FALSE(c.is_findabletoskillcaster(&source));
  EXPECT_TRUE(c.is_findabletoskillcaster(&skillcaster));
  c.state.attackable = false;
  EXPECT_FALSE(c.canbeattack(&skillcaster, false));
}

// A test overrides one operation and keeps the rest of the test host.
TEST(TestHostTest, WrapperForwardsWhatItDoesNotOverride) {
  class FixedDraw : public AiContextWrapper {
   public:
    using AiContextWrapper::AiContextWrapper;
    double get_randomnumber() override { return 99; }
  };
  TestHost host;
  host.add_character(5);
  host.aicontext.state.currenttick = 30;
  FixedDraw ctx(&host.aicontext);

  EXPECT_EQ(ctx.get_randomnumber(), 99);
  EXPECT_EQ(ctx.get_currenttick(), 30);
  EXPECT_EQ(ctx.get_character_by_myid(5), host.characters()[0].get());
  EXPECT_THAT(host.log().entries(),
              ElementsAre("aicontext.get_currenttick()", "aicontext.get_character_by_myid(5)"));
}

}  // namespace
}  // namespace battleai::testing
