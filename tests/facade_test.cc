// Host effect facades: each operation reaches exactly one host operation,
// with the arguments in the stated order, and passes the host's answer back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "effects/effects.h"
#include "support/layer_fixture.h"

namespace battleai::testing {
namespace {

// Checks every facade on three levels: which calls compile, what the host hears, and what comes
// back to the caller. A hand-written table covers the individual operations, and a second table
// generated from the effect catalog probes the shapes that send their own number to the host. Both
// compare against the host's log, which is shared state, so it has to be cleared right before each
// call under test. The answer tests boot a separate layer whose caster gives unusual replies, so a
// facade that made up its own result would be noticed.
class FacadeTest : public LayerFixture {
 protected:
  // The base fixture is built first, so the host already exists when the two references are bound
  // to the characters it adds. They show up in the log as "char 1" and "char 2". Clearing the log
  // at the end keeps these setup calls out of later comparisons.
  FacadeTest() : a(host.add_character(1)), b(host.add_character(2, 2)) { host.log().clear(); }

  EffectHelper& effects() { return layer->g_effecthelper(); }

  TestCharacter& a;
  TestCharacter& b;
};

using Call = void (*)(EffectHelper& effects, Character* a, Character* b);

// Kept at namespace scope because the lambdas in the table convert to plain function pointers,
// which is possible only without captures. The values are deliberately not in ascending order: the
// log must show [0, 2, 1], so a facade that sorted or reversed the sequence would fail.
const std::vector<double> kSeq = {0, 2, 1};

struct FacadeCase {
  // Used only to label a failure. The effect actually called is the template argument inside the
  // lambda, so the two have to be kept in step by hand. A number may occur in several rows, as 172
  // does for its different operations.
  int number;
  Call call;
  const char* expected;  // the one host call, or "" for none
};

// clang-format off
const FacadeCase kCases[] = {
    // The general check and its variants.
    {102, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_RESTORE_TMP>().check_do(a, 7.0); },
     "check_exert_special_effect(char 1, 102, 7)"},
    {253, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_TAUNT_EXTRA>().check_do(a, 0); },
     "check_exert_special_effect(char 1, 253, 0)"},
    {181, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CRITHIT_NOFAIL>().check_do(a); },
     "check_exert_special_effect(char 1, 181, 0)"},
    {196, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_BYPASS_AVOID>().check_do(a); },
     "check_exert_special_effect(char 1, 196, 0)"},
    {255, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_ALLOW_NEGTIVE_HEAL>().check_do(a, 7.0); },
     "check_exert_special_effect(char 1, 255, 0)"},
    {248, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(a, 5.0); },
     "check_exert_special_effect(char 1, 248, 5)"},
    {248, [](EffectHelper& e, Character*, Character*) { e.get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(nullptr, 5.0); },
     ""},
    {110, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_BAREPEL_ADD>().check_do(a, 30.0, true); },
     "check_do_repeleff(110, char 1, 30, true)"},
    {166, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_PHYCRIT_MUL_REDUCE_ADD>().check_do(a, 1.5); },
     "check_do_float(char 1, 166, 1.5)"},
    {208, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_BEHIT_GAIN_ENERGY_ADD>().check_do(a, 4.0); },
     "check_exert_mixchangetype_effect(char 1, 208, 4)"},
    {226, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SHIELD_BYCOUNT_ALL_HURT>().check_do(a); },
     "check_exert_special_effect(char 1, 226, 0)"},
    {157, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SHIELD_BYCOUNT_PHYSICS>().change(a, 1.0); },
     "change_special_effect(char 1, 157, 1)"},
    // Facades with their own host operations.
    {161, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_TRIGGER_ON_HEAL>().trigger(a, b); },
     "trigger_161(char 1, char 2)"},
    {172, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_FATAL_HURT_TRANS>().has_activated_eff(a, 9, b); },
     "eff172_has_activated_eff(char 1, 9, char 2)"},
    {172, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_FATAL_HURT_TRANS>().get_valideff(a, 9, b); },
     "eff172_get_valid_eff(char 1, 9, char 2)"},
    {172, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_FATAL_HURT_TRANS>().get_activatedeff(a, 9, b); },
     "eff172_get_activated_eff(char 1, 9, char 2)"},
    {172, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_FATAL_HURT_TRANS>().trigger(a, 9, b, nullptr); },
     "eff172_trigger(char 1, 9, char 2, nil)"},
    {172, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_FATAL_HURT_TRANS>().check_do(a, 0); },
     "check_exert_special_effect(char 1, 172, 0)"},
    {174, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CAUSE_ADD_PROPERTY_HURT>().check_do(a, 3.0, 50.0, true); },
     "check_do_174(char 1, 3, 50, true)"},
    {178, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_LINKEN_SPHERE>().trigger(a, b, true); },
     "trigger_178(char 1, char 2, true)"},
    {179, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_FLIMSY_BURYING>().trigger(a, 50.0, false); },
     "trigger_179(char 1, 50, false)"},
    {180, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SHARE_HURT>().get_firstvalideff(a); },
     "eff180_get_firstvalid_eff(char 1)"},
    {180, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SHARE_HURT>().trigger(a); },
     "eff180_trigger(char 1)"},
    {181, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CRITHIT_NOFAIL>().try_trigger(a); },
     "try_trigger_181(char 1)"},
    {181, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CRITHIT_NOFAIL>().trigger(a, true); },
     "trigger_181(char 1, true)"},
    {183, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_PICK_RANGE_SKILL>().get_rangeskillindex(a); },
     "get_eff_183_rangeskillindex(char 1)"},
    {202, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_MISS_EXCUTE>().trigger(a); },
     "trigger_202(char 1)"},
    {203, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_ESCAPE_PHY_EXCUTE>().trigger(a); },
     "trigger_203(char 1)"},
    {204, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_ESCAPE_MAG_EXCUTE>().trigger(a); },
     "trigger_204(char 1)"},
    {207, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_PROP_HURT_ADD>().check_do(a, 3.0, 50.0); },
     "check_do_207(char 1, 3, 50)"},
    {211, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_RESIST_N_REBOUND>().check_do(a, 50.0); },
     "check_exert_special_effect(char 1, 211, 50)"},
    {211, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_RESIST_N_REBOUND>().trigger(a, b, 1001.0, 3.0); },
     "trigger_211(char 1, char 2, 1001, 3)"},
    {211, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_RESIST_N_REBOUND>().clean(a); },
     "zero_special_effect(char 1, 211)"},
    {213, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_IGNORE_NO_DIE>().check_do(a); },
     "check_do_213(char 1)"},
    {214, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_ATTACKLIST_ADD_ONE>().get_altattackseq(a, true); },
     "get_eff_214_altattackseq(char 1, true)"},
    {217, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_ADD_HURT_ON_DIST>().check_do(a, b, 50.0); },
     "check_do_217(char 1, char 2, 50)"},
    {218, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_ADD_HURT_ON_SAME_TARGET>().check_do(a, b, 50.0, 1.0); },
     "check_do_218(char 1, char 2, 50, 1)"},
    {221, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_CRIT_ON_ATTR>().check_do(a, b); },
     "check_do_221(char 1, char 2)"},
    {230, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CAST_ON_HURT_RESULT>().check_do(a); },
     "check_do_230(char 1)"},
    {231, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SKIP_SKILL_SEQ>().check_do(a, kSeq, 2.0); },
     "check_do_231(char 1, [0, 2, 1], 2)"},
    {239, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SLIP_NCAST>().check_do(a); },
     "check_do_239(char 1)"},
    {240, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SKIP_SKILLCD_NCAST>().check_do(a); },
     "check_do_240(char 1)"},
    {247, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_RESIST_FATAL_HURT_NCAST>().can_trigger(a, 80.0); },
     "can_trigger_247(char 1, 80)"},
    {247, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_RESIST_FATAL_HURT_NCAST>().trigger(a); },
     "trigger_247(char 1)"},
    {254, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_DUR_HIT_CRIT_EFFECT>().check_do(a, b, 1.0); },
     "check_do_254(char 1, char 2, 1)"},
    {259, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_HURT_DOWN_FROM_MARK>().check_do(a, 7.0, 50.0); },
     "check_do_259(char 1, 7, 50)"},
    {262, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CRIT_IF_HIT>().check_do(a, 1001.0); },
     "check_do_262(char 1, 1001)"},
    {265, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_SHIELD_TRANSFER_HURT>().check_do(a, 50.0, true); },
     "check_do_265(char 1, 50, true)"},
    {266, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_STATE_VERTIGO>().check_do(a); },
     "check_do_266(char 1)"},
    {267, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_CREATE_HURT_ADD_VALUE_NEW>().check_do(a, b); },
     "check_do_267(char 1, char 2)"},
    {269, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CAUSE_HURT_BY_CURR_HP>().get_extrahurt(a, 50.0); },
     "get_eff_269_extrahurt(char 1, 50)"},
    {269, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_CAUSE_HURT_BY_CURR_HP>().get_hitlabel(a); },
     "get_eff_269_hitlabel(char 1)"},
    {271, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_ENDURE_HURT_BY_CONDITION>().trigger(a); },
     "trigger_271(char 1)"},
    {272, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_FATAL_HURT_DO_EFFECT>().can_trigger(a, 80.0); },
     "can_trigger_272(char 1, 80)"},
    {272, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_FATAL_HURT_DO_EFFECT>().trigger(a); },
     "trigger_272(char 1)"},
    {272, [](EffectHelper& e, Character* a, Character*) { e.get_eff<eEFFECT_FATAL_HURT_DO_EFFECT>().can_clean(a); },
     "can_clean_272(char 1)"},
    {278, [](EffectHelper& e, Character* a, Character* b) { e.get_eff<eEFFECT_CHANGE_HPADD1_BY_MARK>().get_extrahpadd1(a, b); },
     "get_extra_hpsuck_278(char 1, char 2)"},
};
// clang-format on

// Each facade has exactly its own operations: a call with the arguments of
// another shape does not compile, and neither does asking for a number
// without a module or a class that serves many numbers.
template <typename Module, typename... Args>
concept HasCheckDo = requires(Module& module, Args... args) {
  // The arguments are named parameters and so are passed as lvalues. The concept asks only whether
  // the call is well formed: the return type plays no part, and a parameter with a default value
  // may be left out.
  module.check_do(args...);
};
// The pairs pin both directions. The general check takes a character and one number and refuses a
// flag, while the repel check insists on the flag, so forgetting it is a build error and not a
// silent default.
static_assert(HasCheckDo<GeneralCheck, Character*, double>);
static_assert(!HasCheckDo<GeneralCheck, Character*, double, bool>);
static_assert(HasCheckDo<RepelCheck, Character*, double, bool>);
static_assert(!HasCheckDo<RepelCheck, Character*, double>);
// Effect 207 needs two numbers, as in its table row with 3 and 50, so one number is not enough.
// Effect 161 is driven through trigger and offers no check_do of this form.
static_assert(!HasCheckDo<EffectModuleOf<eEFFECT_PROP_HURT_ADD>::type, Character*, double>);
static_assert(!HasCheckDo<EffectModuleOf<eEFFECT_TRIGGER_ON_HEAL>::type, Character*, double>);
// The helper is a template parameter, so the call depends on it and needs the "template" keyword;
// without it the "<" would be read as a comparison. A get_eff that is ruled out by its declaration
// makes the constant false, whereas an error inside its body would stop the build.
template <int N, typename Helper>
constexpr bool kReachableByNumber = requires(Helper& e) {
  e.template get_eff<N>();
};
// The same probe with a class in place of a number. It has its own name because one variable
// template cannot take either a value or a type as its first parameter.
template <typename Module, typename Helper>
constexpr bool kReachableByClass = requires(Helper& e) {
  e.template get_eff<Module>();
};
static_assert(kReachableByNumber<eEFFECT_NO_DIE, EffectHelper>);
static_assert(kReachableByNumber<eEFFECT_297, EffectHelper>);
static_assert(!kReachableByNumber<eEFFECT_RESTORE, EffectHelper>);
static_assert(!kReachableByNumber<eEFFECT_296, EffectHelper>);
static_assert(kReachableByClass<Eff297, EffectHelper>);
static_assert(!kReachableByClass<GeneralCheck, EffectHelper>);

// Walks the hand-written table with characters a and b. Rows that ignore one of them leave that
// lambda parameter unnamed.
TEST_F(FacadeTest, EachOperationMakesItsOneHostCall) {
  for (const FacadeCase& c : kCases) {
    // Without this, the entries of the previous row would still be in the log and every later
    // comparison would fail.
    host.log().clear();
    c.call(effects(), &a, &b);
    // Whole vectors are compared, so a missing call, an additional call and a wrong argument all
    // fail. The row for 102 becomes the single entry
    // "aieffectcaster.check_exert_special_effect(char 1, 102, 7)". An empty text becomes an empty
    // vector, which demands that the host hears nothing; the row passing a null character to 248
    // relies on that.
    const std::vector<std::string> expected =
        *c.expected ? std::vector<std::string>{std::string("aieffectcaster.") + c.expected}
                    : std::vector<std::string>{};
    EXPECT_EQ(host.log().entries(), expected) << "effect " << c.number;
  }
}

// The shapes that take the effect's own number to the host, probed once per
// catalog row: what the host hears from one call, or "" for other shapes.
template <int N>
std::string probe_numbered(EffectHelper& effects, Character* a) {
  using Module = typename EffectModuleOf<N>::type;
  // Tested with is_base_of because some modules extend the general check with operations of their
  // own, such as 172 with its trigger; the other shapes are matched exactly. The branches must be
  // "if constexpr": those not taken are not instantiated, so a call with arguments that do not fit
  // this module does not break the build.
  if constexpr (std::is_base_of_v<GeneralCheck, Module>) {
    effects.get_eff<N>().check_do(a, 7.0);
    return "check_exert_special_effect(char 1, " + std::to_string(N) + ", 7)";
  } else if constexpr (std::is_same_v<Module, FloatCheck>) {
    effects.get_eff<N>().check_do(a, 1.5);
    return "check_do_float(char 1, " + std::to_string(N) + ", 1.5)";
  } else if constexpr (std::is_same_v<Module, MixChangeTypeCheck>) {
    effects.get_eff<N>().check_do(a, 4.0);
    return "check_exert_mixchangetype_effect(char 1, " + std::to_string(N) + ", 4)";
  } else if constexpr (std::is_same_v<Module, RepelCheck>) {
    // The repel operation takes the effect number first and the character second, the reverse of
    // the other numbered operations, so the expected text is put together in that order.
    effects.get_eff<N>().check_do(a, 30.0, true);
    return "check_do_repeleff(" + std::to_string(N) + ", char 1, 30, true)";
  } else if constexpr (std::is_same_v<Module, NoParamCheck>) {
    effects.get_eff<N>().check_do(a);
    return "check_exert_special_effect(char 1, " + std::to_string(N) + ", 0)";
  } else if constexpr (std::is_same_v<Module, ZeroParamCheck>) {
    // The 7 passed in must not reach the host, which hears 0. A nonzero argument is needed here,
    // since passing 0 could not tell a dropped argument from a forwarded one.
    effects.get_eff<N>().check_do(a, 7.0);
    return "check_exert_special_effect(char 1, " + std::to_string(N) + ", 0)";
  } else if constexpr (std::is_same_v<Module, NilGuardCheck>) {
    // With a real character the guard lets the call through and the 7 arrives unchanged. The null
    // side of the guard is covered by the second row for 248 in the hand-written table.
    effects.get_eff<N>().check_do(a, 7.0);
    return "check_exert_special_effect(char 1, " + std::to_string(N) + ", 7)";
  } else {
    // No call is made for the remaining shapes, and the caller takes the empty text as a sign to
    // expect an empty log. A module with a new shape lands here until it gets a branch of its own.
    return "";
  }
}

// Each probe is a separate template instance, yet all have the same signature, so a plain function
// pointer lets a run-time loop go through numbers that were fixed at compile time.
struct CatalogRow {
  int number;
  std::string (*probe)(EffectHelper& effects, Character* a);
};

// The number is used twice, as the stored value and as the template argument, so the label and the
// probed effect cannot drift apart. Name and shape are ignored, because the probe works out the
// shape from the module's type.
#define CATALOG_ROW(number, name, shape) {number, &probe_numbered<number>},
const CatalogRow kCatalog[] = {BATTLEAI_EFFECT_TYPES(CATALOG_ROW)};
#undef CATALOG_ROW

// Every host-run number of a numbered shape reaches its host operation with
// its own number; the numbers of each shape are those the facades list.
TEST_F(FacadeTest, EveryNumberedFacadeAsksWithItsOwnNumber) {
  std::set<int> numbered;
  for (const CatalogRow& row : kCatalog) {
    host.log().clear();
    // This makes the call and also returns the text to compare with, so the log has to be cleared
    // before it and read after it.
    const std::string expected = row.probe(effects(), &a);
    // Rows without a numbered shape must leave the log empty and stay out of the collected set,
    // which is compared as a whole at the end.
    if (expected.empty()) {
      EXPECT_TRUE(host.log().entries().empty()) << row.number;
      continue;
    }
    numbered.insert(row.number);
    EXPECT_EQ(host.log().entries(), std::vector<std::string>{"aieffectcaster." + expected})
        << row.number;
  }
  // Written out by hand because the probe derives its expectation from the module's own type. If
  // 143 were given a module of an unnumbered shape, its probe would return an empty text and the
  // loop would still pass; only this comparison would then fail. The order inside the list does
  // not matter, since it becomes a set.
  const std::set<int> expected = {
      // The general check.
      102, 103, 104, 105, 106, 107, 108, 109, 113, 117, 118, 129, 131, 135, 136, 138, 139, 141, 142,
      143, 144, 145, 146, 147, 148, 149, 154, 168, 169, 170, 171, 173, 175, 177, 190, 191, 192, 235,
      243, 251, 253,
      // Its variants.
      196, 275, 255, 248, 110, 111, 112, 166, 167, 208,
      // Counted effects, and facades whose check_do is the general check.
      157, 158, 159, 226, 172, 181, 211, 271, 272};
  EXPECT_EQ(numbered, expected);
}

TEST_F(FacadeTest, GeneralCheckByRunTimeNumber) {
  // The scripted 4 differs from the 0 passed as the parameter, so getting 4 back shows that the
  // lookup reached the check for 143 and returned the host's answer.
  host.aieffectcaster.set_special(&a, 143, 4);
  EXPECT_EQ(effects().get_generalcheck(143).check_do(&a, 0), 4);
  // Compares addresses: the run-time lookup must hand out the very object that get_eff gives, not
  // a second instance of the same module.
  EXPECT_EQ(&effects().get_generalcheck(172), &effects().get_eff<eEFFECT_FATAL_HURT_TRANS>());
  // Numbers whose module has another check, or no module at all.
  for (int number : {166, 110, 248, 161, 101, 297, 501, -1}) {
    // Having a check_do is not enough to be accepted. The module of 248 can be called with the
    // same arguments as the general check, but it guards against null and is therefore refused.
    // Numbers without a general check raise an assertion error and do not yield some default
    // module, and that includes the negative one.
    EXPECT_THROW(effects().get_generalcheck(number), AssertionError) << number;
  }
}

// A host whose answers differ from the neutral ones, so that each facade must
// pass them on rather than make its own.
class AnsweringEffectCaster : public TestAiEffectCaster {
 public:
  using TestAiEffectCaster::TestAiEffectCaster;
  // The overrides return at once without writing to the log, so tests on this caster judge results
  // only, not recorded calls.
  bool trigger_178(Character*, Character*, bool) override { return true; }
  bool try_trigger_181(Character*) override { return true; }
  bool check_do_213(Character*) override { return true; }
  bool check_do_221(Character*, Character*) override { return true; }
  Value check_do_266(Character*) override { return Value(2); }
  bool can_trigger_247(Character*, double) override { return true; }
  bool can_clean_272(Character*) override { return true; }
  bool eff172_has_activated_eff(Character*, double, Character*) override { return true; }
  InnerEffect* eff172_get_valid_eff(Character*, double, Character*) override { return answer; }
  InnerEffect* eff180_get_firstvalid_eff(Character*) override { return answer; }
  InnerEffect* check_do_239(Character*) override { return answer; }
  double check_do_240(Character*) override { return 1005; }
  double get_eff_269_hitlabel(Character*) override { return 100004; }
  // Read at the time of each call, so the fixture can fill it in after the layer has booted. Until
  // then the pointer operations answer null.
  InnerEffect* answer = nullptr;
};

// Does not build on LayerFixture, because the caster has to be exchanged before the layer boots.
class FacadeAnswerTest : public ::testing::Test {
 protected:
  FacadeAnswerTest() : caster(host.log()), a(host.add_character(1)), b(host.add_character(2, 2)) {
    // A local copy of the service table, in which only the effect caster is replaced. The exchange
    // must come before the boot, which receives this table.
    HostServices services = host.services();
    services.aieffectcaster = &caster;
    layer = BootTestLayer(services, console);
    // One inner effect serves as the answer for 172, 180 and 239 alike, because the tests compare
    // only the pointer and never look at its number.
    caster.answer = &host.add_innereffect(b, 172);
  }

  EffectHelper& effects() { return layer->g_effecthelper(); }

  // The order of the members matters. The host comes first since the caster is constructed from
  // its log, and the layer comes after host, caster and console so that it is destroyed before the
  // objects it was booted with.
  TestHost host;
  AnsweringEffectCaster caster;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
  TestCharacter& a;
  TestCharacter& b;
};

// Together with HostAnswersPassBack this covers both outcomes of some operations: 213 answers true
// here and false there, and 266 answers 2 here and nil there. A facade returning a fixed value
// would fail one of the two.
TEST_F(FacadeAnswerTest, HostAnswersReachTheCaller) {
  EffectHelper& e = effects();
  EXPECT_TRUE(e.get_eff<eEFFECT_LINKEN_SPHERE>().trigger(&a, &b, false));
  EXPECT_TRUE(e.get_eff<eEFFECT_CRITHIT_NOFAIL>().try_trigger(&a));
  EXPECT_TRUE(e.get_eff<eEFFECT_IGNORE_NO_DIE>().check_do(&a));
  EXPECT_TRUE(e.get_eff<eEFFECT_CRIT_ON_ATTR>().check_do(&a, &b));
  EXPECT_EQ(e.get_eff<eEFFECT_STATE_VERTIGO>().check_do(&a), Value(2));
  EXPECT_TRUE(e.get_eff<eEFFECT_RESIST_FATAL_HURT_NCAST>().can_trigger(&a, 80.0));
  EXPECT_TRUE(e.get_eff<eEFFECT_FATAL_HURT_DO_EFFECT>().can_clean(&a));
  EXPECT_TRUE(e.get_eff<eEFFECT_FATAL_HURT_TRANS>().has_activated_eff(&a, 9, &b));
  EXPECT_EQ(e.get_eff<eEFFECT_FATAL_HURT_TRANS>().get_valideff(&a, 9, &b), caster.answer);
  EXPECT_EQ(e.get_eff<eEFFECT_SHARE_HURT>().get_firstvalideff(&a), caster.answer);
  EXPECT_EQ(e.get_eff<eEFFECT_SLIP_NCAST>().check_do(&a), caster.answer);
  EXPECT_EQ(e.get_eff<eEFFECT_SKIP_SKILLCD_NCAST>().check_do(&a), 1005);
  EXPECT_EQ(e.get_eff<eEFFECT_CAUSE_HURT_BY_CURR_HP>().get_hitlabel(&a), 100004);
}

TEST_F(FacadeTest, HostAnswersPassBack) {
  EffectHelper& e = effects();
  // The scripted answers differ from the arguments: 102 is asked with 7 and must return 5. For 248
  // the host would say 2, yet the call with a null character returns 0, as the guard answers
  // without asking.
  host.aieffectcaster.set_special(&a, 102, 5);
  host.aieffectcaster.set_special(&a, 248, 2);
  EXPECT_EQ(e.get_eff<eEFFECT_RESTORE_TMP>().check_do(&a, 7.0), 5);
  EXPECT_EQ(e.get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(&a, 0), 2);
  EXPECT_EQ(e.get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(nullptr, 0), 0);
  // The host's "none" reaches the caller.
  EXPECT_EQ(e.get_eff<eEFFECT_PICK_RANGE_SKILL>().get_rangeskillindex(&a), -1);
  // The plain test caster returns the 50 it was given, so this shows that the amount comes back
  // unchanged when the host does not alter it.
  EXPECT_EQ(e.get_eff<eEFFECT_FLIMSY_BURYING>().trigger(&a, 50.0, false), 50);
  EXPECT_EQ(e.get_eff<eEFFECT_SKIP_SKILL_SEQ>().check_do(&a, kSeq, 2.0), 2);
  EXPECT_FALSE(e.get_eff<eEFFECT_IGNORE_NO_DIE>().check_do(&a));
  EXPECT_TRUE(e.get_eff<eEFFECT_STATE_VERTIGO>().check_do(&a).is_nil());
}

TEST_F(FacadeTest, Effect180EntersWithTheOpeningAlone) {
  // Adding the effect may itself leave entries in the log, so the log is cleared between this step
  // and the entry under test.
  TestInnerEffect& ie = host.add_innereffect(a, 180);
  host.log().clear();
  EXPECT_TRUE(layer->g_effecthelper().on_enter(eEFFECT_SHARE_HURT, &ie));
  // The order is part of the expectation. The target is fetched before the cooldown starts because
  // it is that call's first argument, char 1. No operation specific to 180 may appear between or
  // after these steps.
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{"ie 1.get_is_debuffed()", "ie 1.check_clean_same_type_exec()",
                                      "ie 1.set_is_ignorehitlabel(true)", "ie 1.get_target()",
                                      "aieffectcaster.start_innereffect_cd(char 1, ie 1)"}));
}

}  // namespace
}  // namespace battleai::testing
