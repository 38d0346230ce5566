// Talents by trigger moment, and the random pick among follow-up executions.
#include <algorithm>
#include <cmath>

#include "battleai/config/configdatahelper.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "hurt/hurteffects.h"
#include "hurt/scratch.h"

namespace battleai {

namespace {

// The triggers for which a source's talents run, and those for a target's.
bool runs_for_source(int trigger) {
  return trigger == TalentTrigger::IN_EFFECT_ACTION || trigger == TalentTrigger::ALWAYS ||
         trigger == TalentTrigger::HIT;
}
bool runs_for_target(int trigger) {
  return trigger == TalentTrigger::BY_HURL || trigger == TalentTrigger::DODGE ||
         trigger == TalentTrigger::HIT;
}

}  // namespace

void HurtHelper::checkandexecutetalent(Character* source, Character* target, int triggertype) {
  const Scratch::Entry entry(*scratch_);
  // A list read empty is not read again (effects/presence.h).
  EffectPresence& presence = layer_.g_effecthelper().presence();
  if (source != nullptr && !presence.no_talents(source)) run_talents(source, triggertype, true);
  if (target != nullptr && !presence.no_talents(target)) run_talents(target, triggertype, false);
}

// The owner is source and target of each talent execution; the talent id
// and level stand in the skill id's and level's places.
void HurtHelper::run_talents(Character* owner, int triggertype, bool as_source) {
  EffectPresence& presence = layer_.g_effecthelper().presence();
  const std::span<const IdLevel> hostlist = owner->get_talentlist();
  presence.note_talents(owner, hostlist.empty());
  if (hostlist.empty()) return;
  const bool allowed = as_source ? runs_for_source(triggertype) : runs_for_target(triggertype);
  // Executions may change the host's list: walk a copy.
  auto lease = scratch_->talents.borrow();
  std::vector<IdLevel>& talents = lease.list();
  talents.assign(hostlist.begin(), hostlist.end());
  for (const IdLevel& talent : talents) {
    const TalentLevelRecord* record =
        layer_.g_datahelper().get_baqispecialexec(talent.id, talent.level);
    if (record == nullptr || !(talent.id > 0) || !allowed) continue;
    const OptNum trigger = record->special_condition.num(1);
    const double execid = record->special_condition.num(3).value_or(0);
    if (trigger == static_cast<double>(triggertype) && execid > 0) {
      const Scratch::Followup followup(*scratch_, execid);
      if (!followup.runs()) continue;  // refused by the follow-up guard
      hurteff::paused(layer_, [&] {
        layer_.g_exechelper().execute(execid, talent.id, talent.level, owner, nullptr, owner, 0);
      });
    }
  }
}

std::optional<double> HurtHelper::recursiverandomonevalidexec(Character* target,
                                                              std::span<const double> execs) {
  auto lease = scratch_->execs.borrow();
  std::vector<double>& ids = lease.list();
  for (const double id : execs) {
    if (id > 0) ids.push_back(id);
  }
  for (;;) {
    const std::size_t n = ids.size();
    if (n == 0) return std::nullopt;
    if (n == 1) return ids[0];
    const double drawn = aicontext(layer_).get_randomnumber_within_range(static_cast<double>(n));
    // Positions count from 1; a draw of n or more takes the last id and one
    // below 0 (or NaN) the first.
    double pos = std::floor(drawn) + 1;
    if (pos > static_cast<double>(n)) pos = static_cast<double>(n);
    if (!(pos >= 1)) pos = 1;
    const std::size_t index = clamp_cast<std::size_t>(pos) - 1;
    const double picked = ids[index];
    if (layer_.g_exechelper().is_effectexec(picked) &&
        layer_.g_effecthelper().is_anyinnerexec_incd(target, picked)) {
      ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    return picked;
  }
}

}  // namespace battleai
