// Host effect facades: each operation reaches exactly one host operation,
// with the arguments in the stated order, and passes the host's answer back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "support/layer_fixture.h"

namespace battleai::testing {
namespace {

class FacadeTest : public LayerFixture {
 protected:
  FacadeTest() : a(host.add_character(1)), b(host.add_character(2, 2)) { host.log().clear(); }

  EffectModule& eff(int number) { return layer->g_effecthelper().get_eff(number); }

  TestCharacter& a;
  TestCharacter& b;
};

using Call = void (*)(EffectModule& module, Character* a, Character* b);

const std::vector<double> kSeq = {0, 2, 1};

struct FacadeCase {
  int number;
  Call call;
  const char* expected;  // the one host call, or "" for none
};

const FacadeCase kCases[] = {
    // The general check and its variants.
    {102, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 7.0); },
     "check_exert_special_effect(char 1, 102, 7)"},
    {253, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 0); },
     "check_exert_special_effect(char 1, 253, 0)"},
    {181, [](EffectModule& m, Character* a, Character*) { m.check_do(a); },
     "check_exert_special_effect(char 1, 181, 0)"},
    {196, [](EffectModule& m, Character* a, Character*) { m.check_do(a); },
     "check_exert_special_effect(char 1, 196, 0)"},
    {275, [](EffectModule& m, Character* a, Character*) { m.check_do(a); },
     "check_exert_special_effect(char 1, 275, 0)"},
    {255, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 7.0); },
     "check_exert_special_effect(char 1, 255, 0)"},
    {248, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 5.0); },
     "check_exert_special_effect(char 1, 248, 5)"},
    {248, [](EffectModule& m, Character*, Character*) { m.check_do(nullptr, 5.0); }, ""},
    {110, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 30.0, true); },
     "check_do_repeleff(110, char 1, 30, true)"},
    {112, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 30.0, false); },
     "check_do_repeleff(112, char 1, 30, false)"},
    {166, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 1.5); },
     "check_do_float(char 1, 166, 1.5)"},
    {208, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 4.0); },
     "check_exert_mixchangetype_effect(char 1, 208, 4)"},
    {226, [](EffectModule& m, Character* a, Character*) { m.check_do(a); },
     "check_exert_special_effect(char 1, 226, 0)"},
    {157, [](EffectModule& m, Character* a, Character*) { m.change(a, 1.0); },
     "change_special_effect(char 1, 157, 1)"},
    // Facades with their own host operations.
    {161, [](EffectModule& m, Character* a, Character* b) { m.trigger(a, b); },
     "trigger_161(char 1, char 2)"},
    {172, [](EffectModule& m, Character* a, Character* b) { m.has_activated_eff(a, 9, b); },
     "eff172_has_activated_eff(char 1, 9, char 2)"},
    {172, [](EffectModule& m, Character* a, Character* b) { m.get_valideff(a, 9, b); },
     "eff172_get_valid_eff(char 1, 9, char 2)"},
    {172, [](EffectModule& m, Character* a, Character* b) { m.get_activatedeff(a, 9, b); },
     "eff172_get_activated_eff(char 1, 9, char 2)"},
    {172, [](EffectModule& m, Character* a, Character* b) { m.trigger(a, 9, b, nullptr); },
     "eff172_trigger(char 1, 9, char 2, nil)"},
    {174, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 3.0, 50.0, true); },
     "check_do_174(char 1, 3, 50, true)"},
    {178, [](EffectModule& m, Character* a, Character* b) { m.trigger(a, b, true); },
     "trigger_178(char 1, char 2, true)"},
    {179, [](EffectModule& m, Character* a, Character*) { m.trigger(a, 50.0, false); },
     "trigger_179(char 1, 50, false)"},
    {180, [](EffectModule& m, Character* a, Character*) { m.get_firstvalideff(a); },
     "eff180_get_firstvalid_eff(char 1)"},
    {180, [](EffectModule& m, Character* a, Character*) { m.trigger(a); },
     "eff180_trigger(char 1)"},
    {181, [](EffectModule& m, Character* a, Character*) { m.try_trigger(a); },
     "try_trigger_181(char 1)"},
    {181, [](EffectModule& m, Character* a, Character*) { m.trigger(a, true); },
     "trigger_181(char 1, true)"},
    {183, [](EffectModule& m, Character* a, Character*) { m.get_rangeskillindex(a); },
     "get_eff_183_rangeskillindex(char 1)"},
    {202, [](EffectModule& m, Character* a, Character*) { m.trigger(a); }, "trigger_202(char 1)"},
    {203, [](EffectModule& m, Character* a, Character*) { m.trigger(a); }, "trigger_203(char 1)"},
    {204, [](EffectModule& m, Character* a, Character*) { m.trigger(a); }, "trigger_204(char 1)"},
    {207, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 3.0, 50.0); },
     "check_do_207(char 1, 3, 50)"},
    {211, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 50.0); },
     "check_exert_special_effect(char 1, 211, 50)"},
    {211, [](EffectModule& m, Character* a, Character* b) { m.trigger(a, b, 1001.0, 3.0); },
     "trigger_211(char 1, char 2, 1001, 3)"},
    {211, [](EffectModule& m, Character* a, Character*) { m.clean(a); },
     "zero_special_effect(char 1, 211)"},
    {213, [](EffectModule& m, Character* a, Character*) { m.check_do(a); }, "check_do_213(char 1)"},
    {214, [](EffectModule& m, Character* a, Character*) { m.get_altattackseq(a, true); },
     "get_eff_214_altattackseq(char 1, true)"},
    {217, [](EffectModule& m, Character* a, Character* b) { m.check_do(a, b, 50.0); },
     "check_do_217(char 1, char 2, 50)"},
    {218, [](EffectModule& m, Character* a, Character* b) { m.check_do(a, b, 50.0, 1.0); },
     "check_do_218(char 1, char 2, 50, 1)"},
    {221, [](EffectModule& m, Character* a, Character* b) { m.check_do(a, b); },
     "check_do_221(char 1, char 2)"},
    {230, [](EffectModule& m, Character* a, Character*) { m.check_do(a); }, "check_do_230(char 1)"},
    {231, [](EffectModule& m, Character* a, Character*) { m.check_do(a, kSeq, 2.0); },
     "check_do_231(char 1, [0, 2, 1], 2)"},
    {239, [](EffectModule& m, Character* a, Character*) { m.check_do_slipeff(a); },
     "check_do_239(char 1)"},
    {240, [](EffectModule& m, Character* a, Character*) { m.check_do(a); }, "check_do_240(char 1)"},
    {247, [](EffectModule& m, Character* a, Character*) { m.can_trigger(a, 80.0); },
     "can_trigger_247(char 1, 80)"},
    {247, [](EffectModule& m, Character* a, Character*) { m.trigger(a); }, "trigger_247(char 1)"},
    {254, [](EffectModule& m, Character* a, Character* b) { m.check_do(a, b, 1.0); },
     "check_do_254(char 1, char 2, 1)"},
    {259, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 7.0, 50.0); },
     "check_do_259(char 1, 7, 50)"},
    {262, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 1001.0); },
     "check_do_262(char 1, 1001)"},
    {265, [](EffectModule& m, Character* a, Character*) { m.check_do(a, 50.0, true); },
     "check_do_265(char 1, 50, true)"},
    {266, [](EffectModule& m, Character* a, Character*) { m.check_do(a); }, "check_do_266(char 1)"},
    {267, [](EffectModule& m, Character* a, Character* b) { m.check_do(a, b); },
     "check_do_267(char 1, char 2)"},
    {269, [](EffectModule& m, Character* a, Character*) { m.get_extrahurt(a, 50.0); },
     "get_eff_269_extrahurt(char 1, 50)"},
    {269, [](EffectModule& m, Character* a, Character*) { m.get_hitlabel(a); },
     "get_eff_269_hitlabel(char 1)"},
    {271, [](EffectModule& m, Character* a, Character*) { m.trigger(a); }, "trigger_271(char 1)"},
    {272, [](EffectModule& m, Character* a, Character*) { m.can_trigger(a, 80.0); },
     "can_trigger_272(char 1, 80)"},
    {272, [](EffectModule& m, Character* a, Character*) { m.trigger(a); }, "trigger_272(char 1)"},
    {272, [](EffectModule& m, Character* a, Character*) { m.can_clean(a); },
     "can_clean_272(char 1)"},
    {278, [](EffectModule& m, Character* a, Character* b) { m.get_extrahpadd1(a, b); },
     "get_extra_hpsuck_278(char 1, char 2)"},
};

TEST_F(FacadeTest, EachOperationMakesItsOneHostCall) {
  for (const FacadeCase& c : kCases) {
    host.log().clear();
    c.call(eff(c.number), &a, &b);
    const std::vector<std::string> expected =
        *c.expected ? std::vector<std::string>{std::string("aieffectcaster.") + c.expected}
                    : std::vector<std::string>{};
    EXPECT_EQ(host.log().entries(), expected) << "effect " << c.number;
  }
}

// Every host-run number of one shape reaches its host operation with its own
// number, so a number given the wrong shape (or none) shows.
TEST_F(FacadeTest, EveryNumberOfAShapeAsksWithItsOwnNumber) {
  const int general[] = {102, 103, 104, 105, 106, 107, 108, 109, 113, 117, 118, 129, 131,
                         135, 136, 138, 139, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                         154, 157, 158, 159, 168, 169, 170, 171, 172, 173, 175, 177, 181,
                         190, 191, 192, 211, 226, 235, 243, 251, 253, 271, 272};
  for (int n : general) {
    host.log().clear();
    eff(n).check_do(&a, 7.0);
    EXPECT_EQ(host.log().entries(),
              std::vector<std::string>{"aieffectcaster.check_exert_special_effect(char 1, " +
                                       std::to_string(n) + ", 7)"})
        << n;
  }
  const struct {
    std::vector<int> numbers;
    Call call;
    const char* operation;  // the host call up to the effect number
    const char* rest;       // the host call after it
  } shapes[] = {
      {{157, 158, 159, 226},
       [](EffectModule& m, Character* a, Character*) { m.change(a, 1.0); },
       "change_special_effect(char 1, ",
       ", 1)"},
      {{110, 111, 112},
       [](EffectModule& m, Character* a, Character*) { m.check_do(a, 30.0, true); },
       "check_do_repeleff(",
       ", char 1, 30, true)"},
      {{166, 167},
       [](EffectModule& m, Character* a, Character*) { m.check_do(a, 1.5); },
       "check_do_float(char 1, ",
       ", 1.5)"},
      {{196, 275},
       [](EffectModule& m, Character* a, Character*) { m.check_do(a); },
       "check_exert_special_effect(char 1, ",
       ", 0)"},
  };
  for (const auto& shape : shapes) {
    for (int n : shape.numbers) {
      host.log().clear();
      shape.call(eff(n), &a, &b);
      EXPECT_EQ(host.log().entries(),
                std::vector<std::string>{std::string("aieffectcaster.") + shape.operation +
                                         std::to_string(n) + shape.rest})
          << n;
    }
  }
}

// A host whose answers differ from the neutral ones, so that each facade must
// pass them on rather than make its own.
class AnsweringEffectCaster : public TestAiEffectCaster {
 public:
  using TestAiEffectCaster::TestAiEffectCaster;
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
  InnerEffect* answer = nullptr;
};

class FacadeAnswerTest : public ::testing::Test {
 protected:
  FacadeAnswerTest() : caster(host.log()), a(host.add_character(1)), b(host.add_character(2, 2)) {
    HostServices services = host.services();
    services.aieffectcaster = &caster;
    layer = BootTestLayer(services, console);
    caster.answer = &host.add_innereffect(b, 172);
  }

  EffectModule& eff(int number) { return layer->g_effecthelper().get_eff(number); }

  TestHost host;
  AnsweringEffectCaster caster;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
  TestCharacter& a;
  TestCharacter& b;
};

TEST_F(FacadeAnswerTest, HostAnswersReachTheCaller) {
  EXPECT_TRUE(eff(178).trigger(&a, &b, false));
  EXPECT_TRUE(eff(181).try_trigger(&a));
  EXPECT_EQ(eff(213).check_do(&a), 1);
  EXPECT_EQ(eff(221).check_do(&a, &b), 1);
  EXPECT_EQ(eff(266).check_do(&a), 1);  // tested for truth
  EXPECT_TRUE(eff(247).can_trigger(&a, 80.0));
  EXPECT_TRUE(eff(272).can_clean(&a));
  EXPECT_TRUE(eff(172).has_activated_eff(&a, 9, &b));
  EXPECT_EQ(eff(172).get_valideff(&a, 9, &b), caster.answer);
  EXPECT_EQ(eff(180).get_firstvalideff(&a), caster.answer);
  EXPECT_EQ(eff(239).check_do_slipeff(&a), caster.answer);
  EXPECT_EQ(eff(240).check_do(&a), 1005);
  EXPECT_EQ(eff(269).get_hitlabel(&a), 100004);
}

TEST_F(FacadeTest, HostAnswersPassBack) {
  host.aieffectcaster.set_special(&a, 102, 5);
  host.aieffectcaster.set_special(&a, 248, 2);
  EXPECT_EQ(eff(102).check_do(&a, 7.0), 5);
  EXPECT_EQ(eff(248).check_do(&a, 0), 2);
  EXPECT_EQ(eff(248).check_do(nullptr, 0), 0);
  EXPECT_EQ(eff(183).get_rangeskillindex(&a), -1);  // the host's "none" reaches the caller
  EXPECT_EQ(eff(179).trigger(&a, 50.0, false), 50);
  EXPECT_EQ(eff(231).check_do(&a, kSeq, 2.0), 2);
  EXPECT_EQ(eff(213).check_do(&a), 0);  // false
  EXPECT_EQ(eff(266).check_do(&a), 0);  // nil
}

TEST_F(FacadeTest, Effect180EntersWithTheOpeningAlone) {
  TestInnerEffect& ie = host.add_innereffect(a, 180);
  host.log().clear();
  EXPECT_TRUE(layer->g_effecthelper().on_enter(180, &ie));
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{"ie 1.get_is_debuffed()", "ie 1.check_clean_same_type_exec()",
                                      "ie 1.set_is_ignorehitlabel(true)", "ie 1.get_target()",
                                      "aieffectcaster.start_innereffect_cd(char 1, ie 1)"}));
}

}  // namespace
}  // namespace battleai::testing
