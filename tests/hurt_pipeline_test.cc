// executehurt, step by step: the early exits, the round table and its
// draw, the overrides, the crit multiplier, the amount, the hand-over to
// hurttarget or healtarget, and the follow-up. hurttarget and the death by
// hurt are stand-ins here (see HurtRig); their own tests pin them.
#include <gtest/gtest.h>

#include "support/hurt_rig.h"

namespace battleai::testing {
namespace {

// The whole host-call sequence of the typical physical hit, drawn normal.
TEST(HurtPipelineTest, TypicalNormalHitCallsTheHostInOrder) {
  HurtRig rig;
  rig.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  const std::vector<std::string> expected = {
      "char 2.get_attr(11)",
      "aicontext.get_configdata_json(4, 20001)",
      "aisummoncaster.can_hurtsummon(char 1, 20001, char 2, 1001)",
      "char 1.get_attr(20)",
      "char 1.get_attr(2)",
      "char 2.get_attr(2)",
      "aieffectcaster.check_exert_special_effect(char 1, 106, 5)",
      "char 2.get_attr(26)",
      "char 2.get_attr(2)",
      "char 1.get_attr(2)",
      "aieffectcaster.check_exert_special_effect(char 1, 275, 0)",
      "aieffectcaster.check_exert_special_effect(char 2, 108, 13.333333333333334)",
      "aieffectcaster.check_exert_special_effect(char 1, 196, 0)",
      "char 1.get_attr(16)",
      "aieffectcaster.check_exert_special_effect(char 2, 170, 600)",
      "char 2.get_attr(34)",
      "char 1.get_attr(2)",
      "char 2.get_attr(2)",
      "aieffectcaster.check_exert_special_effect(char 1, 275, 0)",
      "aieffectcaster.check_exert_special_effect(char 1, 104, 30)",
      "aieffectcaster.check_exert_special_effect(char 2, 168, 30)",
      "aicontext.get_randomnumber()",
      "char 1.get_talentlist()",
      "char 2.get_talentlist()",
      "char 2.has_effect(282)",
      "char 1.has_effect(235)",
      "char 1.has_effect(181)",
      "char 1.has_effect(221)",
      "char 1.has_effect(290)",
      "char 2.get_attr(11)",
      "char 1.get_attr(18)",
      "aieffectcaster.check_do_262(char 2, 1001)",
      "aieffectcaster.check_do_float(char 2, 166, 2)",
      "char 2.get_attr(36)",
      "char 1.get_attr(14)",
      "char 1.get_attr(15)",
      "char 2.has_effect(291)",
      "char 2.set_data(11, 1460)",
      "aieffectcaster.check_do_217(char 1, char 2, 1460)",
      "aieffectcaster.check_do_218(char 1, char 2, 1460, 0)",
      "char 1.has_effect(156)",
      "char 2.get_attr(11)",
      "char 2.update_hp(18540)",
      "char 2.get_attr(11)",
      "char 2.set_data(12, 1460)",
      "char 2.set_data(13, char 1)",
      "char 2.set_data(15, 20001)",
      "aieffectcaster.check_do_267(char 2, char 1)",
      "char 2.on_hurt(false, 20001, 1460, 0, char 1, 20001)",
      "aicontext.hurtcalculate_triggermark(char 2, 1001, 10, 0, 0, 1460, 1e+05, char 1, 20001)",
      "char 2.set_data(11, 0)",
      "char 2.set_data(12, 0)",
      "char 2.set_data(13, nil)",
      "char 2.set_data(15, 0)",
      "char 2.get_attr(11)",
      "char 2.on_hurthit(20001)",
      "char 2.get_currentaction()",
      "aicontext.handle_hurtresult(char 1, char 2, 20001)",
      "aicontext.on_releasehpskill(char 2)",
  };
  EXPECT_EQ(rig.host.log().entries(), expected);
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 1460);
  EXPECT_EQ(rig.host.aicontext.draws_left(), 0u);
}

}  // namespace
}  // namespace battleai::testing
