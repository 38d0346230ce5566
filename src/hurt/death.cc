// characterdeadbyhurt: the killer, the kind of death, the dead action and
// the death follow-ups.
#include <string>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/deadaction.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/effects/efftype.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "hurt/scratch.h"

namespace battleai {

namespace {

bool in_dead_action(Character* character) {
  const Value action = character->get_data(CD_CURRENTACTION);
  return ActionHelper::is_deadaction(clamp_cast<int>(action.as_number(-1)));
}

}  // namespace

void HurtHelper::run_characterdeadbyhurt(Character* target, Character* source, double skillid,
                                         double skill_level, double hurtid, double innereffid,
                                         const InnerEffectRecord* innereffdata) {
  (void)skill_level;
  if (in_dead_action(target)) return;
  target->set_data(CD_KILLER, source);
  target->set_data(CD_KILLER_SKILL_ID, skillid);
  DeadAction& deadaction = layer_.g_actionhelper().deadaction();

  // The follow-ups of a death: the source's level stands in the skill
  // level's place.
  auto run_followups = [&](const NumList& execids) {
    if (!in_dead_action(target)) return;  // the dead action refused
    const double sourcelv = source != nullptr ? source->get_attr(AttrType::Lv) : 0;
    for (const double execid : execids) {
      if (execid > 0) {
        const Scratch::Followup followup(*scratch_, execid);
        if (!followup.runs()) continue;  // refused by the follow-up guard
        layer_.g_exechelper().execute(execid, skillid, sourcelv, source, nullptr, target, 0, false,
                                      0);
      }
    }
  };

  if (hurtid > 0) {
    const HurtRecord* record = layer_.g_datahelper().get_hurtdata(hurtid);
    if (record == nullptr) {
      throw AssertionError("hurt record " + std::to_string(clamp_cast<long long>(hurtid)) +
                           " not found");
    }
    double deathkind = 1;
    const double draw = aicontext(layer_).get_randomnumber();
    if (draw < record->dtrate.value_or(0)) deathkind = record->deadtype.value_or(1);
    deadaction.enter(target, deathkind, false);
    run_followups(record->hitdeadexecids);
  } else if (innereffid > 0) {
    // An inner effect's own death: the killer is written, nothing more here.
  } else if (innereffdata != nullptr) {
    const bool is_fatal = innereffdata->ID == eEFFECT_KNOCK_OUT;
    deadaction.enter(target, 1, is_fatal);
    run_followups(innereffdata->hitdeadexecids);
  } else {
    deadaction.enter(target, 1);
  }
}

}  // namespace battleai
