// The effect framework: module lookup, the inner effect record, the host
// hooks, the effect catalog and the layer-run effects 297, 303 and 309.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/boot/boot.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/efftype.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/effects/innereffconfig.h"
#include "battleai/error.h"
#include "battleai/layer.h"
#include "effects/effects.h"
#include "effects/opening.h"
#include "support/example_files.h"
#include "support/layer_fixture.h"
#include "support/test_host.h"
#include "support/wrappers.h"

namespace battleai::testing {
namespace {

constexpr int kOur = 1;
constexpr int kEnemy = 2;

// The host's answers that these tests script: the real change of an inner
// effect's hit-point change and the count of covered casters.
class ScriptedEffectCaster : public TestAiEffectCaster {
 public:
  using TestAiEffectCaster::TestAiEffectCaster;
  // The base class is called for its log entry and its answer is dropped; the caller gets the
  // scripted realchange. Tests can so check the arguments passed on and choose the outcome
  // separately.
  double innereffect_apply_hpchange(Character* source, Projectile* projectile, Character* target,
                                    double skillid, double skill_level, int attr, double change,
                                    double markid, double execid,
                                    InnerEffect* innereffect) override {
    TestAiEffectCaster::innereffect_apply_hpchange(source, projectile, target, skillid, skill_level,
                                                   attr, change, markid, execid, innereffect);
    return realchange;
  }
  double check_cover_group_casters(Character* target, double execid, bool flag) override {
    TestAiEffectCaster::check_cover_group_casters(target, execid, flag);
    return covered;
  }
  double realchange = 0;
  double covered = 0;
};

// The 19 elements of one inner effect block: element number to value.
struct Block {
  double id = 0;
  double targetattribute = 0;
  double valuebase = 0;
  double changevalue = 0;
  double levelup = 0;
};

// std::to_string writes six decimals, so the zeros at the end are cut and then a bare point:
// 40001.600000 becomes 40001.6, 50.000000 becomes 50, and 0.000000 becomes 0. Anything finer than
// six decimals is lost.
std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string List(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i)
    out += (i ? "," : "") + Num(values[i]);
  return out + "]";
}

// An effect exec record whose `exec` list is `exec` as it stands, so that a
// short list leaves the later elements absent.
std::string ExecRecordJson(const std::vector<double>& exec, const std::vector<double>& params) {
  // `param` and `tok` are lists of lists, one inner list for each inner effect. There is one here,
  // so position 0 is the only one that can be found.
  return R"({"conf":[1,0,0,0,0,100],"exec":)" + List(exec) + R"(,"param":[)" + List(params) +
         R"(],"tok":[[]]})";
}

// An effect exec record holding one inner effect.
std::string EffectRecordJson(const Block& b, const std::vector<double>& params) {
  // All 19 elements are written, so a field left out of the Block is present with the value 0.
  // That is not the same as absent: a test that needs an absent field has to go through
  // ExecRecordJson with a short list.
  std::vector<double> exec(19, 0);
  exec[0] = b.id;
  exec[5] = b.targetattribute;
  exec[6] = b.valuebase;
  exec[7] = b.changevalue;
  exec[8] = b.levelup;
  return ExecRecordJson(exec, params);
}

// A layer in per-record mode over the test host, so that each test gives the
// effect exec records it needs.
class EffectFixture : public ::testing::Test {
 protected:
  // The scripted caster writes to the host's own log, so its calls keep their place among the
  // others. It must replace the host's caster in the services before the layer boots, since the
  // layer is built from them.
  EffectFixture() : caster(host.log()) {
    host.aicontext.state.offers_configdata_json = true;
    HostServices services = host.services();
    services.aieffectcaster = &caster;
    layer = BootTestLayer(services, console);
    // Booting makes host calls of its own; they are dropped so that the tests can compare the
    // whole log.
    host.log().clear();
  }

  EffectHelper& effects() { return layer->g_effecthelper(); }

  // Effect exec record `execid` with one inner effect.
  void AddRecord(double execid, const Block& block, const std::vector<double>& params = {}) {
    // The 3 is the record kind that the layer passes to get_configdata_json, as the opening test's
    // log shows. Adding the same id again replaces the record.
    host.aicontext.state.configdata_json[{3, execid}] = EffectRecordJson(block, params);
  }

  // Effect exec record `execid` with the `exec` list as it stands.
  void AddExecRecord(double execid, const std::vector<double>& exec,
                     const std::vector<double>& params = {}) {
    host.aicontext.state.configdata_json[{3, execid}] = ExecRecordJson(exec, params);
  }

  // An inner effect of record `execid` (position 0) running on `target`.
  TestInnerEffect& AddInnerEffect(TestCharacter& target, int effect, double execid) {
    TestInnerEffect& ie = host.add_innereffect(target, effect);
    // The index 0 is the position in the record's list, and the effect number must match the one
    // found there. Skill 1001 at level 3 comes back as the second and third argument of the
    // executions that effects 303 and 309 run.
    ie.state.innerexec = {execid, effect, 0};
    ie.state.skill_id = 1001;
    ie.state.skill_level = 3;
    return ie;
  }

  // The order of these members matters: the caster is built on the host's log, and the layer comes
  // last so that it is destroyed before the host, caster and console it was booted with.
  TestHost host;
  ScriptedEffectCaster caster;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
};

// ---------------------------------------------------------------------------
// The catalog and the layer-run numbers

TEST(EffectTypeTest, NamesKeepTheirNumbers) {
  EXPECT_EQ(eEFFECT_RESTORE, 101);
  EXPECT_EQ(eEFFECT_NO_DIE, 103);
  EXPECT_EQ(eEFFECT_NO_UltraSkill, 137);
  EXPECT_EQ(eEFFECT_CRITHIT_NOFAIL, 181);
  EXPECT_EQ(eEFFECT_FORCE_ATTACK_SELF, 248);
  EXPECT_EQ(eEFFECT_ALLOW_NEGTIVE_HEAL, 255);
  EXPECT_EQ(eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD, 273);
  EXPECT_EQ(eEFFECT_FREEZE_IN_EFFECT_ACTION, 281);
  // The names run without a gap from 101 to 281, which makes 281 - 101 + 1 = 181 types. A type
  // added at the end has to move this bound as well.
  EXPECT_EQ(kEffectTypeCount, eEFFECT_FREEZE_IN_EFFECT_ACTION - eEFFECT_RESTORE + 1);
}

TEST(InnerEffConfigTest, LayerRunsTwoSeventyThreeAndTwoEightyTwoToFiveHundred) {
  // The numbers sit on both sides of each edge: 273 is a single layer-run number below the range,
  // and 282 and 500 are the ends of the range, both included.
  const struct {
    double number;
    bool bylayer;
  } cases[] = {{272, false}, {273, true}, {281, false}, {282, true}, {500, true}, {501, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(is_innereffectbylayer(c.number), c.bylayer) << c.number;
  }
}

// ---------------------------------------------------------------------------
// Module lookup

TEST_F(EffectFixture, GetEffAnswersTheSameModuleEachTime) {
  EffectModule& first = effects().get_eff(297);
  EXPECT_EQ(&effects().get_eff(297), &first);
  EXPECT_EQ(first.effectnumber(), 297);
  // By class, by number and at run time: one module.
  EXPECT_EQ(&effects().get_eff<Eff297>(), &first);
  EXPECT_EQ(&effects().get_eff<eEFFECT_297>(), &first);
  // Every number of one shape still has its own module.
  EXPECT_NE(&effects().get_eff(102), &effects().get_eff(103));
  EXPECT_EQ(effects().get_eff<eEFFECT_NO_DIE>().effectnumber(), 103);

  // Modules belong to their layer: a second layer has its own module 297, so state kept in one
  // cannot reach the other.
  TestHost other_host;
  std::unique_ptr<Layer> other = BootTestLayer(other_host.services(), console);
  EXPECT_NE(&other->g_effecthelper().get_eff(297), &first);
}

TEST_F(EffectFixture, NumberWithoutModuleFails) {
  // Being in the catalog or in the layer's range does not give a number a module: 101 has a name
  // and 296 lies within 282 to 500, yet both fail like 501 and -1.
  for (int number : {101, 296, 501, -1}) {
    try {
      effects().get_eff(number);
      ADD_FAILURE() << number;
    } catch (const AssertionError& e) {
      EXPECT_EQ(std::string(e.what()),
                "module 'ai/effects/eff" + std::to_string(number) + "' not found");
    }
  }
}

// Every module exists once the layer has booted, each with the number of its
// catalog row; asking for one creates nothing.
TEST_F(EffectFixture, EveryCatalogModuleExistsAtBoot) {
  struct Row {
    int number;
    bool has_module;
  };
// Each catalog row becomes one table row. Whether it has a module is settled at compile time by
// comparing its shape with NoModule, so the table follows the catalog without being edited.
#define ROW(number, name, shape) {number, !std::is_same_v<shape, NoModule>},
  const Row rows[] = {BATTLEAI_EFFECT_TYPES(ROW) BATTLEAI_LAYER_EFFECTS(ROW)};
#undef ROW
  std::set<int> facades;
  for (const Row& row : rows) {
    if (!row.has_module) {
      // A row without a module must fail loudly; answering some default module would hide a wrong
      // number.
      EXPECT_THROW(effects().get_eff(row.number), AssertionError) << row.number;
      continue;
    }
    EXPECT_EQ(effects().get_eff(row.number).effectnumber(), row.number);
    // Layer-run modules are checked for their number above but kept out of the set, so the list
    // below has 272 and 275 but not 273.
    if (!is_innereffectbylayer(row.number)) facades.insert(row.number);
  }
  // Every host-run number that has a facade, and no other.
  const std::set<int> expected = {
      102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 117, 118, 129, 131, 135, 136,
      138, 139, 141, 142, 143, 144, 145, 146, 147, 148, 149, 154, 157, 158, 159, 161, 166, 167,
      168, 169, 170, 171, 172, 173, 174, 175, 177, 178, 179, 180, 181, 183, 190, 191, 192, 196,
      202, 203, 204, 207, 208, 211, 213, 214, 217, 218, 221, 226, 230, 231, 235, 239, 240, 242,
      243, 247, 248, 251, 253, 254, 255, 259, 262, 265, 266, 267, 269, 271, 272, 275, 278};
  EXPECT_EQ(facades, expected);
}

TEST_F(EffectFixture, MissingEntryIsAnAssertion) {
  EXPECT_THROW(effects().get_eff(102).on_enter(nullptr), AssertionError);
  EXPECT_THROW(effects().on_enter(eEFFECT_PROP_HURT_ADD, nullptr), AssertionError);
  // A module without an exit does nothing when its inner effect exits.
  EXPECT_NO_THROW(effects().on_exit(309, nullptr));
}

// ---------------------------------------------------------------------------
// The inner effect record

TEST_F(EffectFixture, InnerEffDataChecksTheEffectNumber) {
  TestCharacter& c = host.add_character(1);
  AddRecord(60001, {.id = 297, .targetattribute = 2});
  TestInnerEffect& matching = AddInnerEffect(c, 297, 60001);
  ASSERT_NE(get_innereffdata(*layer, &matching), nullptr);
  EXPECT_EQ(get_innereffdata(*layer, &matching)->targetattribute, 2);

  // The inner effect claims to be a 303 while its record holds a 297 at that position. This is
  // treated as a fault and throws, unlike a missing record, which gives a null pointer.
  TestInnerEffect& other = AddInnerEffect(c, 303, 60001);
  try {
    get_innereffdata(*layer, &other);
    ADD_FAILURE();
  } catch (const AssertionError& e) {
    EXPECT_STREQ(e.what(), "innereff id different!");
  }
}

// No effect exec record, or nothing at the inner effect's position: no record,
// and the operations that read it give their neutral answer.
TEST_F(EffectFixture, MissingInnerEffectRecordIsNeutral) {
  TestCharacter& c = host.add_character(1);
  AddRecord(60001, {.id = 239}, {0, 0, 0, 45});
  TestInnerEffect& norecord = AddInnerEffect(c, 239, 69999);
  TestInnerEffect& noposition = AddInnerEffect(c, 239, 60001);
  // The record has one inner effect, so index 1 points past its end; the record itself exists,
  // which makes this a different case from execid 69999.
  noposition.state.innerexec.index = 1;
  for (TestInnerEffect* ie : {&norecord, &noposition}) {
    EXPECT_EQ(get_innereffdata(*layer, ie), nullptr);
    EXPECT_LT(effects().get_eff<eEFFECT_SLIP_NCAST>().get_slipticklen(ie), 0);
  }
  // Entering with a change value reads every field as absent.
  TestInnerEffect& e309 = AddInnerEffect(c, 309, 69999);
  // Entering still succeeds without a record. The change value becomes kAbsentChangeValue rather
  // than 0, because 0 is a real value to the effects that read it, such as the skill type of the
  // normal attack for 309.
  EXPECT_TRUE(effects().on_enter(eEFFECT_309, &e309));
  EXPECT_EQ(e309.state.changevalue, kAbsentChangeValue);
}

TEST_F(EffectFixture, SlipLengthIsTheFourthParam) {
  TestCharacter& c = host.add_character(1);
  AddRecord(60239, {.id = 239}, {0, 0, 0, 45});
  AddRecord(60240, {.id = 239}, {0, 0});
  TestInnerEffect& ie = AddInnerEffect(c, 239, 60239);
  EXPECT_EQ(effects().get_eff<eEFFECT_SLIP_NCAST>().get_slipticklen(&ie), 45);
  // Without a fourth param nobody falls down.
  ie.state.innerexec.execid = 60240;
  // The same inner effect now points to a record with two params, and the answer follows it. A
  // negative length means no fall, which keeps it apart from a length of 0.
  EXPECT_LT(effects().get_eff<eEFFECT_SLIP_NCAST>().get_slipticklen(&ie), 0);
}

// ---------------------------------------------------------------------------
// Host hooks

TEST_F(EffectFixture, DelayHooksWithoutEffect292AskNothingElse) {
  // Effect 292 has no module yet: reaching it would fail.
  TestCharacter& c = host.add_character(1);
  TestEffectCaster& ec = host.add_effectcaster(c, 7, 60001);
  host.log().clear();
  EXPECT_FALSE(effects().innereffect_check_delayed(&ec, &c, 0));
  EXPECT_FALSE(effects().innereffect_is_delayed(&ec, &c, 1));
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{"char 1.has_effect(292)", "char 1.has_effect(292)"}));
}

TEST_F(EffectFixture, ApplyHpChangePassesEveryArgumentOn) {
  TestCharacter& source = host.add_character(1);
  TestCharacter& target = host.add_character(2, kEnemy);
  target.state.attrs[AttrType::HP] = 40;
  TestInnerEffect& ie = AddInnerEffect(target, 125, 60001);
  caster.realchange = 12;
  // AttrType::HP is logged as 11 and the null projectile as nil. The entry is read from the front
  // of the log because it must be the first call made; the return value is the scripted 12.
  EXPECT_EQ(effects().innereffect_apply_hpchange(&source, nullptr, &target, 1001, 3, AttrType::HP,
                                                 12, 5, 60001, &ie),
            12);
  EXPECT_EQ(host.log().entries().front(),
            "aieffectcaster.innereffect_apply_hpchange(char 1, nil, char 2, 1001, 3, 11, 12, 5, "
            "60001, ie " +
                RenderArg(ie.state.uid) + ")");
}

TEST_F(EffectFixture, ApplyHpChangeRulesThatKillNobody) {
  TestCharacter& source = host.add_character(1);
  TestCharacter& target = host.add_character(2, kEnemy);
  TestInnerEffect& ie = AddInnerEffect(target, 125, 60001);
  const struct {
    const char* name;
    double hp;
    double requested;
    double real;
    bool nodie;
    bool with_innereffect;
    double answer;
  } cases[] = {
      {"hurt leaving hit points", 1, 50, 0, false, true, 0},
      {"hurt with a real change at 0 hit points", 0, 50, 5, false, true, 5},
      {"no change requested at 0 hit points", 0, 0, 0, false, true, 0},
      {"heal at 0 hit points", 0, -30, 0, false, true, 0},
      {"no-death heal with inner effect", 10, -30, 1, true, true, 0},
      {"no-death heal without inner effect", 10, -30, 1, true, false, 1},
      {"heal without no-death", 10, -30, 1, false, true, 1},
      {"heal of another size under no-death", 10, -30, 2, true, true, 2},
  };
  for (const auto& c : cases) {
    target.state.attrs[AttrType::HP] = c.hp;
    // Effects stay on the target between rows, so no-death has to be removed before a row that
    // does without it.
    target.state.effects.clear();
    if (c.nodie) target.state.effects.insert(eEFFECT_NO_DIE);
    caster.realchange = c.real;
    EXPECT_EQ(effects().innereffect_apply_hpchange(&source, nullptr, &target, 1001, 3, AttrType::HP,
                                                   c.requested, 0, 60001,
                                                   c.with_innereffect ? &ie : nullptr),
              c.answer)
        << c.name;
  }
}

TEST_F(EffectFixture, CoveredCastersAddToTheDeleteCount) {
  TestCharacter& target = host.add_character(2, kEnemy);
  AiContextHelper& context = layer->g_aihelper();
  // The count is compared with its value at the start, so the test does not depend on what it was
  // after booting.
  const double before = context.covered_caster_count();
  caster.covered = 0;
  effects().check_cover_group_casters(&target, 60001);
  EXPECT_EQ(context.covered_caster_count(), before);
  caster.covered = 2;
  effects().check_cover_group_casters(&target, 60001);
  EXPECT_EQ(context.covered_caster_count(), before + 2);
  // The host is asked on both calls, also when it covers nothing, and the layer passes true as the
  // flag itself.
  EXPECT_EQ(host.log().count("aieffectcaster.check_cover_group_casters(char 2, 60001, true)"), 2u);
}

TEST_F(EffectFixture, ForwardingHooksPassTheHostAnswer) {
  TestCharacter& source = host.add_character(1);
  TestCharacter& target = host.add_character(2, kEnemy);
  EXPECT_FALSE(effects().is_group_covered(&source, &target, 60001));
  EXPECT_FALSE(effects().is_anyinnerexec_incd(&target, 60001));
  // clean_eff reaches the host under another name, zero_special_effect. In the same way
  // is_group_covered takes a source, but the host call names the target alone.
  effects().clean_eff(&target, 272);
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{"aieffectcaster.is_caster_group_covered(char 2, 60001)",
                                      "aieffectcaster.is_anyinnerexec_incd(char 2, 60001)",
                                      "aieffectcaster.zero_special_effect(char 2, 272)"}));
}

// ---------------------------------------------------------------------------
// Entering with the standard opening

TEST_F(EffectFixture, OpeningRunsInOrderAndSetsTheChangeValue) {
  TestCharacter& c = host.add_character(1);
  // For effect 297 the change value comes from targetattribute, here 1. The 50 and 10 are there to
  // be noticed if changevalue or levelup were used instead.
  AddRecord(60001, {.id = 297, .targetattribute = 1, .changevalue = 50, .levelup = 10});
  TestInnerEffect& ie = AddInnerEffect(c, 297, 60001);
  host.log().clear();
  EXPECT_TRUE(effects().on_enter(297, &ie));
  const std::string me = "ie " + RenderArg(ie.state.uid);
  // The whole log is compared, so an extra call fails as well. The record is read after the
  // cooldown has started, and setting the change value is the last step.
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{
                me + ".get_is_debuffed()", me + ".check_clean_same_type_exec()",
                me + ".set_is_ignorehitlabel(true)", me + ".get_target()",
                "aieffectcaster.start_innereffect_cd(char 1, " + me + ")", me + ".get_innerexec()",
                "aicontext.get_configdata_json(3, 60001)", me + ".set_changevalue(1)"}));
  EXPECT_EQ(ie.state.changevalue, 1);
}

// The opening's deviations, as the layer-run effects that need them set them
// up: which steps run, and where the change value is set.
TEST_F(EffectFixture, OpeningDeviationsKeepTheirOrder) {
  TestCharacter& c = host.add_character(1);
  AddRecord(60001, {.id = 297, .changevalue = 5});
  TestInnerEffect& ie = AddInnerEffect(c, 297, 60001);
  const std::string me = "ie " + RenderArg(ie.state.uid);
  const std::string debuffed = me + ".get_is_debuffed()";
  const std::string clean = me + ".check_clean_same_type_exec()";
  const std::string hitlabel = me + ".set_is_ignorehitlabel(true)";
  const std::string changevalue = me + ".set_changevalue(5)";
  // Reading the projectile is not part of the opening, so this call in the log marks the point
  // where the effect's own work ran.
  const std::string own_work = me + ".get_projectile()";
  const std::vector<std::string> cooldown = {
      me + ".get_target()", "aieffectcaster.start_innereffect_cd(char 1, " + me + ")"};
  // The cooldown comes last in every row that enters, so its two calls are appended here. The
  // refused row leaves them out: an inner effect that does not take hold starts no cooldown.
  auto with_cooldown = [&](std::vector<std::string> steps) {
    steps.insert(steps.end(), cooldown.begin(), cooldown.end());
    return steps;
  };
  const struct {
    const char* name;
    Opening opening;
    bool answer;
    std::vector<std::string> steps;  // the inner effect's and the cooldown's calls
  } cases[] = {
      {"without change value", {}, true, with_cooldown({debuffed, clean, hitlabel})},
      {"shields: no clean, no hit label, change value before the cooldown",
       {.changevalue = record_changevalue,
        .changevalue_at = ChangeValueAt::kBeforeCooldown,
        .clean_same_type = false,
        .ignore_hitlabel = false},
       true,
       with_cooldown({debuffed, changevalue})},
      {"change value after the clean, before the hit label",
       {.changevalue = record_changevalue, .changevalue_at = ChangeValueAt::kBeforeHitLabel},
       true,
       with_cooldown({debuffed, clean, changevalue, hitlabel})},
      {"no hit label", {.ignore_hitlabel = false}, true, with_cooldown({debuffed, clean})},
      {"own work before the hit label",
       {.before_hitlabel = [](Layer&, InnerEffect* e) { e->get_projectile(); }},
       true,
       with_cooldown({debuffed, clean, own_work, hitlabel})},
      {"refused before the clean",
       {.may_enter = [](Layer&, InnerEffect*) { return false; }},
       false,
       {debuffed}},
  };
  for (const auto& k : cases) {
    host.log().clear();
    // The opening is called directly and not through module 297, whose own settings would
    // otherwise decide the steps. The inner effect is a 297 just to match its record.
    EXPECT_EQ(open_innereffect(*layer, &ie, k.opening), k.answer) << k.name;
    std::vector<std::string> steps;
    for (const std::string& entry : host.log().entries()) {
      // The record lookup behind the change value is not a step.
      if (entry.rfind("aicontext.", 0) == 0 || entry == me + ".get_innerexec()") continue;
      steps.push_back(entry);
    }
    EXPECT_EQ(steps, k.steps) << k.name;
  }
}

TEST_F(EffectFixture, DebuffedInnerEffectDoesNotTakeHold) {
  TestCharacter& c = host.add_character(1);
  for (int number : {180, 293, 297, 303, 309}) {
    TestInnerEffect& ie = AddInnerEffect(c, number, 60001);
    ie.state.debuffed = true;
    host.log().clear();
    EXPECT_FALSE(effects().on_enter(number, &ie)) << number;
    // A single call in the log means the entry is refused on the debuffed flag alone: no cleaning,
    // no cooldown, and no lookup of record 60001, which this test does not even add. Both host-run
    // 180 and layer-run numbers behave so.
    EXPECT_EQ(host.log().size(), 1u) << number;
  }
}

TEST_F(EffectFixture, ChangeValuesOnEntering) {
  TestCharacter& c = host.add_character(1);
  // 309 keeps the record's changevalue alone; 303 and 293 set none.
  AddRecord(60309, {.id = 309, .changevalue = 3, .levelup = 100});
  AddRecord(60303, {.id = 303, .changevalue = 3, .levelup = 100});
  TestInnerEffect& e309 = AddInnerEffect(c, 309, 60309);
  TestInnerEffect& e303 = AddInnerEffect(c, 303, 60303);
  // A value set beforehand shows that 303 leaves it alone, as -5 is still there after entering.
  // For 309 a level share would stand out, since levelup is 100 and the level is 3; the result is
  // the plain 3.
  e303.state.changevalue = -5;
  EXPECT_TRUE(effects().on_enter(309, &e309));
  EXPECT_TRUE(effects().on_enter(303, &e303));
  EXPECT_EQ(e309.state.changevalue, 3);
  EXPECT_EQ(e303.state.changevalue, -5);
}

// ---------------------------------------------------------------------------
// Effect 297

TEST_F(EffectFixture, FindabilityBySide) {
  TestCharacter& hidden = host.add_character(1, kOur);
  TestCharacter& friendly = host.add_character(2, kOur);
  TestCharacter& rival = host.add_character(3, kEnemy);
  // Value 0 hides from the own side, 1 from the other side and 2 from both; 3 hides from nobody.
  // Several inner effects add up, so 0 and 1 together hide as 2 does.
  const struct {
    std::vector<double> values;
    bool by_friend;
    bool by_rival;
  } cases[] = {
      {{}, true, true},    {{0}, false, true},     {{1}, true, false},
      {{2}, false, false}, {{0, 1}, false, false}, {{3}, true, true},
  };
  Eff297& eff297 = effects().get_eff<Eff297>();
  for (const auto& c : cases) {
    // The inner effects of the row before would keep hiding the character, so each row starts
    // without them. The values are written directly, with no record and no entering.
    hidden.state.innereffects.clear();
    for (double v : c.values)
      host.add_innereffect(hidden, 297).state.changevalue = v;
    EXPECT_EQ(eff297.is_findable(&hidden, &friendly), c.by_friend)
        << ::testing::PrintToString(c.values);
    EXPECT_EQ(eff297.is_findable(&hidden, &rival), c.by_rival)
        << ::testing::PrintToString(c.values);
  }
}

// A record without targetattribute names no side: the character stays
// findable by everybody.
TEST_F(EffectFixture, FindabilityWithoutASideHidesNothing) {
  TestCharacter& hidden = host.add_character(1, kOur);
  TestCharacter& friendly = host.add_character(2, kOur);
  TestCharacter& rival = host.add_character(3, kEnemy);
  // The list stops after five elements, before targetattribute at element 5. If the absent field
  // were read as 0, the character would be hidden from its friends.
  AddExecRecord(60297, {297, 0, 0, 0, 0});
  TestInnerEffect& ie = AddInnerEffect(hidden, 297, 60297);
  ASSERT_TRUE(effects().on_enter(eEFFECT_297, &ie));
  EXPECT_TRUE(effects().get_eff<Eff297>().is_findable(&hidden, &friendly));
  EXPECT_TRUE(effects().get_eff<Eff297>().is_findable(&hidden, &rival));
}

// ---------------------------------------------------------------------------
// Effect 303

class Eff303Test : public EffectFixture {
 protected:
  Eff303Test() : character(host.add_character(1)), origin(host.add_character(5)) {
    // Here targetattribute is the execution to run, with its fraction cut off: 40001.6 runs 40001.
    // valuebase is the cooldown in ticks, and the params 1 and 3 are the move types that set it
    // off.
    AddRecord(60303, {.id = 303, .targetattribute = 40001.6, .valuebase = 30}, {1, 3});
    ie = &AddInnerEffect(character, 303, 60303);
    ie->state.origin = &origin;
  }

  // The runs of effect 303's execution so far.
  std::size_t Runs() { return host.log().count("aicontext.execute_exec(40001, "); }

  void StruckAt(double localtick, double movetype = 1) {
    character.state.localtick = localtick;
    effects().get_eff<Eff303>().check_do_triggered_eff(&character, movetype);
  }

  TestCharacter& character;
  TestCharacter& origin;
  TestInnerEffect* ie = nullptr;
};

TEST_F(Eff303Test, RunsAgainOnlyAfterItsCooldown) {
  StruckAt(100);
  ASSERT_EQ(Runs(), 1u);
  EXPECT_EQ(host.log().filter("execute_exec").front(),
            "aicontext.execute_exec(40001, 1001, 3, char 5, nil, char 1, 0, false, 0)");
  EXPECT_EQ(ie->state.innerdata["trigger"], Value(1));
  EXPECT_EQ(ie->state.innerdata["tick"], Value(100));
  // The cooldown is over once more than 30 ticks have passed: 130 - 100 = 30 is still too early,
  // 131 - 100 = 31 runs.
  StruckAt(130);
  EXPECT_EQ(Runs(), 1u);
  StruckAt(131);
  EXPECT_EQ(Runs(), 2u);
  EXPECT_EQ(ie->state.innerdata["tick"], Value(131));
}

TEST_F(Eff303Test, RunsOnlyForItsMoveTypes) {
  StruckAt(100, 2);
  EXPECT_EQ(Runs(), 0u);
  // The blow of move type 2 at the same tick left no cooldown behind, or this one could not run.
  StruckAt(100, 3);
  EXPECT_EQ(Runs(), 1u);
}

TEST_F(Eff303Test, NothingRunsWhileCoolingDownOrSuspended) {
  character.state.remaineffectcd[303] = 5;
  StruckAt(100);
  EXPECT_EQ(Runs(), 0u);
  // The remaining cooldown is cleared before the inner effect is suspended, so that each of the
  // two reasons is seen to stop the run by itself.
  character.state.remaineffectcd.clear();
  ie->state.temp_invalid = true;
  StruckAt(100);
  EXPECT_EQ(Runs(), 0u);
}

TEST_F(Eff303Test, InnerEffectWithoutRecordRunsNothing) {
  ie->state.innerexec.execid = 69999;
  StruckAt(100);
  EXPECT_EQ(Runs(), 0u);
}

TEST_F(Eff303Test, ExecutionIdZeroRunsNothing) {
  // The fraction is cut before the id is judged: 0.5 becomes 0, which is no execution. The check
  // below looks for any execution at all, since Runs() would see only 40001.
  AddRecord(60304, {.id = 303, .targetattribute = 0.5, .valuebase = 30}, {1});
  ie->state.innerexec.execid = 60304;
  StruckAt(100);
  EXPECT_EQ(host.log().count("execute_exec"), 0u);
}

// ---------------------------------------------------------------------------
// Effect 309

class Eff309Test : public EffectFixture {
 protected:
  Eff309Test() : character(host.add_character(1)), origin(host.add_character(5)) {
    character.state.attrs[AttrType::ID] = 900;
    // A skill's type is its position in this list, counted from 0: 1001 is type 0 and 1004 is type
    // 3.
    host.aicontext.state.configdata_json[{1, 900}] = R"({"sk":[1001,1002,1003,1004,1005]})";
  }

  void AttackWith(double skillid) {
    // Each attack starts with an empty log, so the counts after it belong to that attack only.
    host.log().clear();
    character.state.actionatt[ActionAttType::SKILL_ID] = skillid;
    effects().get_eff<Eff309>().check_do(&character);
  }

  TestInnerEffect& Add309(double execid, double valuebase) {
    // changevalue 3 is the skill type that sets the effect off, and the params are the executions
    // to run, cut to whole numbers, so 40011.7 runs 40011. A valuebase of 1 makes the origin the
    // caster, 0 the character itself.
    AddRecord(execid, {.id = 309, .valuebase = valuebase, .changevalue = 3}, {40011.7, 40012});
    TestInnerEffect& ie = AddInnerEffect(character, 309, execid);
    ie.state.origin = &origin;
    // Entering is needed and not just a check: it copies the record's changevalue into the inner
    // effect.
    EXPECT_TRUE(effects().on_enter(309, &ie));
    return ie;
  }

  TestCharacter& character;
  TestCharacter& origin;
};

TEST_F(Eff309Test, RunsForItsSkillTypeOnly) {
  Add309(60309, 1);
  AttackWith(1004);  // skill type 3
  EXPECT_EQ(host.log().filter("execute_exec"),
            (std::vector<std::string>{
                "aicontext.execute_exec(40011, 1001, 3, char 5, nil, char 1, 0, false, 0)",
                "aicontext.execute_exec(40012, 1001, 3, char 5, nil, char 1, 0, false, 0)"}));
  AttackWith(1001);  // skill type 0
  EXPECT_EQ(host.log().count("execute_exec"), 0u);
}

// A record without changevalue names no skill type: not the normal attack's
// (0), and not the "no skill type" of a skill the character lacks.
TEST_F(Eff309Test, WithoutASkillTypeNothingRuns) {
  // Seven elements reach as far as valuebase, so changevalue at element 7 is absent. Reading it as
  // 0 would make the normal attack 1001 run execution 40011.
  AddExecRecord(60311, {309, 0, 0, 0, 0, 0, 1}, {40011});
  TestInnerEffect& ie = AddInnerEffect(character, 309, 60311);
  ASSERT_TRUE(effects().on_enter(eEFFECT_309, &ie));
  AttackWith(1001);  // skill type 0
  EXPECT_EQ(host.log().count("execute_exec"), 0u);
  AttackWith(7777);  // not the character's skill
  EXPECT_EQ(host.log().count("execute_exec"), 0u);
}

TEST_F(Eff309Test, CharacterCastsUnlessTheOriginIsChosen) {
  Add309(60310, 0);
  AttackWith(1004);
  EXPECT_EQ(host.log().count("aicontext.execute_exec(40011, 1001, 3, char 1, nil, char 1"), 1u);
}

}  // namespace
}  // namespace battleai::testing

namespace battleai::testing {
namespace {

// ---------------------------------------------------------------------------
// Loops over host lists that run executions

// A host whose executions give the target one more inner effect of the same
// number, moving the target's list to new storage each time, as a real host
// may: a loop that walks the host's list instead of a copy reads freed memory
// (the sanitizer build reports it).
class GrowingContext : public AiContextWrapper {
 public:
  GrowingContext(TestHost& host, AiContext* target) : AiContextWrapper(target), host_(host) {}
  void execute_exec(double execid, double skillid, double skill_level, Character* source,
                    Projectile* projectile, Character* target, double parenttick,
                    std::optional<bool> is_uselogicpos, std::optional<double> markid) override {
    // The wrapped context is called first so that the execution is logged before the target's list
    // changes.
    AiContextWrapper::execute_exec(execid, skillid, skill_level, source, projectile, target,
                                   parenttick, is_uselogicpos, markid);
    auto* character = static_cast<TestCharacter*>(target);
    TestInnerEffect& added = host_.add_innereffect(*character, effect);
    added.state.innerexec = {execid_of_added, effect, 0};
    // After the swap the host's list lives in new storage, and the old storage is freed when
    // `moved` goes out of scope on return. Pointers and iterators into the old list are then
    // invalid, while the inner effects themselves stay where they are.
    std::vector<InnerEffect*>& list = character->state.innereffects[effect];
    std::vector<InnerEffect*> moved(list.begin(), list.end());
    list.swap(moved);
  }
  // Both fields have to be set before the first execution, as each one adds an inner effect with
  // this number and record.
  int effect = 0;
  double execid_of_added = 0;

 private:
  TestHost& host_;
};

class ListRuleTest : public EffectFixture {
 protected:
  ListRuleTest() : context(host, &host.aicontext), character(host.add_character(1)) {
    // The base class has already booted a layer over the plain context; this one replaces it. The
    // services are taken afresh from the host, so the scripted caster has to be put in again along
    // with the growing context.
    HostServices services = host.services();
    services.aicontext = &context;
    services.aieffectcaster = &caster;
    layer = BootTestLayer(services, console);
    character.state.attrs[AttrType::ID] = 900;
    host.aicontext.state.configdata_json[{1, 900}] = R"({"sk":[1001,1002,1003,1004,1005]})";
  }

  GrowingContext context;
  TestCharacter& character;
};

TEST_F(ListRuleTest, Effect309WalksTheInnerEffectsItStartedWith) {
  context.effect = eEFFECT_309;
  context.execid_of_added = 60309;
  for (int i = 0; i < 3; ++i) {
    AddRecord(60309, {.id = 309, .changevalue = 3}, {40011, 40012});
    TestInnerEffect& ie = AddInnerEffect(character, 309, 60309);
    ASSERT_TRUE(effects().on_enter(eEFFECT_309, &ie));
  }
  host.log().clear();
  character.state.actionatt[ActionAttType::SKILL_ID] = 1004;
  effects().get_eff<Eff309>().check_do(&character);
  // Two executions for each of the three inner effects; none for those added.
  EXPECT_EQ(host.log().count("aicontext.execute_exec("), 6u);
}

TEST_F(ListRuleTest, Effect303WalksTheInnerEffectsItStartedWith) {
  context.effect = eEFFECT_303;
  context.execid_of_added = 60303;
  AddRecord(60303, {.id = 303, .targetattribute = 40001, .valuebase = 30}, {1});
  // Each inner effect keeps its own last tick, so the first one's run does not hold the other two
  // back, and all three run at the same tick.
  for (int i = 0; i < 3; ++i)
    AddInnerEffect(character, 303, 60303);
  host.log().clear();
  effects().get_eff<Eff303>().check_do_triggered_eff(&character, 1);
  // The three runs add three more inner effects that have not run yet and so have no cooldown; a
  // walk that reached them would push the count above 3.
  EXPECT_EQ(host.log().count("aicontext.execute_exec(40001, "), 3u);
}

}  // namespace
}  // namespace battleai::testing
