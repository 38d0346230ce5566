// Golden flows of layer-run effects.
#include <string>

#include "battleai/actions/actiontype.h"
#include "battleai/config/configdata.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "effects/effects.h"
#include "golden/golden.h"
#include "support/effect_records.h"

namespace battleai::testing::golden {
namespace {

// Effect 303: two inner effects with their own move types and cooldowns; the
// character is struck twice.
BATTLEAI_GOLDEN_FLOW(effect303) {
  flow.host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  TestCharacter& c = flow.host.add_character(1);
  TestCharacter& origin = flow.host.add_character(5);
  // The first inner effect answers move types 1 and 3 (param) and has a cooldown of 30 ticks, the
  // number after execution 40001.
  flow.host.add_record(
      RecordKind::kEffect, 60303,
      R"({"conf":[1,0,0,0,0,100],"exec":[303,0,0,0,0,40001,30,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("param":[[1,3]],"tok":[[]]})");
  // The second answers move type 1 alone and has a cooldown of 0, so time does not hold it back.
  flow.host.add_record(
      RecordKind::kEffect, 60304,
      R"({"conf":[1,0,0,0,0,100],"exec":[303,0,0,0,0,40002,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("param":[[1]],"tok":[[]]})");
  AddInner(flow.host, c, 303, 60303, &origin);
  AddInner(flow.host, c, 303, 60304, &origin);
  Eff303& eff303 = flow.layer->g_effecthelper().get_eff<Eff303>();

  flow.step("struck away at tick 100");
  c.state.localtick = 100;
  // Move type 1 is in both lists and neither effect has run yet, so both match.
  eff303.check_do_triggered_eff(&c, 1);
  flow.step("struck away again at tick 120, within the first cooldown");
  c.state.localtick = 120;
  // 120 - 100 = 20 ticks is less than 30, so the first effect is still cooling down, while the
  // second can run again.
  eff303.check_do_triggered_eff(&c, 1);
  flow.step("knocked down at tick 140");
  c.state.localtick = 140;
  // 140 - 100 = 40 ticks is past the first cooldown, and move type 3 is listed by the first effect
  // alone.
  eff303.check_do_triggered_eff(&c, 3);
}

// Effect 309: inner effects for two skill types; the character attacks with
// the skill of one, then of the other.
BATTLEAI_GOLDEN_FLOW(effect309) {
  flow.host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  TestCharacter& c = flow.host.add_character(1);
  TestCharacter& origin = flow.host.add_character(5);
  c.state.attrs[AttrType::ID] = 900;
  // The record id must equal the ID attribute above. The skill type is the position in this list,
  // from 0: skill 1004 has type 3 and skill 1001 type 0.
  flow.host.add_record(RecordKind::kCharacter, 900, R"({"sk":[1001,1002,1003,1004,1005]})");
  // Skill type 3, cast by the origin (valuebase 1); skill type 0, by the character.
  flow.host.add_record(
      RecordKind::kEffect, 60309,
      R"({"conf":[1,0,0,0,0,100],"exec":[309,0,0,0,0,0,1,3,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("param":[[40011,40012]],"tok":[[]]})");
  flow.host.add_record(
      RecordKind::kEffect, 60310,
      R"({"conf":[1,0,0,0,0,100],"exec":[309,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("param":[[40013]],"tok":[[]]})");
  EffectHelper& effects = flow.layer->g_effecthelper();

  flow.step("entering");
  // Both inner effects are on the character before either enters.
  TestInnerEffect& first = AddInner(flow.host, c, 309, 60309, &origin);
  TestInnerEffect& second = AddInner(flow.host, c, 309, 60310, &origin);
  effects.on_enter(309, &first);
  effects.on_enter(309, &second);
  flow.step("an attack with skill 1004 (skill type 3)");
  // check_do gets just the character, so the skill of the attack has to be stored here before the
  // call.
  c.state.actionatt[ActionAttType::SKILL_ID] = 1004;
  effects.get_eff<Eff309>().check_do(&c);
  flow.step("an attack with skill 1001 (skill type 0)");
  // Type 0 now matches the second record, with execution 40013, instead of the first.
  c.state.actionatt[ActionAttType::SKILL_ID] = 1001;
  effects.get_eff<Eff309>().check_do(&c);
}

}  // namespace
}  // namespace battleai::testing::golden
