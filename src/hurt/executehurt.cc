// executehurt: one landing of a hurt exec on one target, from the round
// table draw to the target's reaction or death. The order of draws and host
// calls is part of the behaviour; every host answer is read into a local
// before it is used.
#include <cmath>
#include <optional>
#include <string>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/actiontype.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/bridges/markhelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/skills/exechelper.h"
#include "battleai/skills/skillhelper.h"
#include "battleai/skills/summonhelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "effects/presence.h"
#include "hurt/hurteffects.h"
#include "hurt/scratch.h"

namespace battleai {

namespace {

// Outcome of the round table draw and its overrides.
struct Roll {
  // The flags can overlap: with a dodge probability of 0 or more, a draw below A is also below B,
  // so a miss sets `escaped` too. That is why `missed` has to be tested first.
  bool missed = false;
  bool escaped = false;
  bool normal = false;
  // A critical hit has no flag of its own; it is the state in which the other three are false.
  void force_critical() { missed = escaped = normal = false; }
};

// Fits the three probabilities into 100, lowering only: first the miss,
// then the dodge into what the miss leaves, then the crit into the rest.
void fit_into_hundred(double& missprob, double& escprob, double& chprob) {
  // The order gives the miss priority over the dodge and the dodge over the crit: 30, 80 and 50
  // become 30, 70 and 0.
  if (missprob > 100) missprob = 100;
  if (escprob > 100 - missprob) escprob = 100 - missprob;
  if (chprob > 100 - missprob - escprob) chprob = 100 - missprob - escprob;
}

// The floored running sums: below A missed, below B escaped, above C normal;
// a draw from B to C (C included) is critical.
Roll roll_of(double poll, double missprob, double escprob, double chprob) {
  // Each sum is floored before the next probability is added, so fractions do not carry over. A
  // miss of 10.6, a dodge of 5.5 and a crit of 20 give 10, 15 and 35: a draw of 3 misses, 12 is
  // dodged, 15 to 35 is critical and 36 is normal.
  const double a = std::floor(missprob);
  const double b = std::floor(a + escprob);
  const double c = std::floor(b + chprob);
  Roll roll;
  roll.missed = poll < a;
  roll.escaped = poll < b;
  roll.normal = c < poll;
  return roll;
}

// Only a stored boolean true counts; a value of another kind, such as a number, reads as false.
bool is_true(const Value& v) {
  return v.is_bool() && v.as_bool();
}

}  // namespace

// Returns the hit type when the hurt lands, and 0 when it exits early, misses, is dodged or is
// bypassed. The round table and its overrides settle the roll, then the multiplier and the amount
// are worked out, the hurt or heal is applied, and marks, hit executions and the reaction or death
// follow.
double HurtHelper::executehurt(Character* source, Projectile* projectile, double hurtid,
                               double skillid, double skill_level, Character* target,
                               std::optional<double> markid) {
  const Scratch::Entry entry(*scratch_);
  // 1-3: early exits, before any draw.
  if (target == nullptr) return 0;
  // Comes before the check of the source, so a target below 1 hit point gives 0 even without a
  // source.
  if (hurteff::attr(layer_, target, AttrType::HP) < 1) return 0;
  ai_assert(source != nullptr, "executehurt needs a source character");
  const HurtRecord* record = layer_.g_datahelper().get_hurtdata(hurtid);
  if (record == nullptr) {
    throw AssertionError("hurt record " + std::to_string(clamp_cast<long long>(hurtid)) +
                         " not found");
  }
  if (!layer_.g_summonhelper().can_hurtsummon(source, hurtid, target, skillid)) return 0;
  const Scratch::Running running(*scratch_, hurtid, record);

  // 4-23: the host's presence sets, where it offers them, spare the
  // questions whose answer can only be the neutral one; every call that
  // may change effects runs paused (effects/presence.h).
  EffectPresence& presence = layer_.g_effecthelper().presence();
  // Optional so that the span can end before the function does. On an earlier return its
  // destructor ends it.
  std::optional<EffectPresence::Span> span;
  span.emplace(presence);
  EffectPresence::Questions ofsource(presence, source);
  EffectPresence::Questions oftarget(presence, target);

  // 4-6: the round table.
  const double hurttype = record->type.value_or(PHYSICAL_HURT_TYPE);
  const double hurtprop = record->prop.value_or(kNoProperty);
  const RoundTable::Probabilities probs = roundtable_.calc_all(source, target, hurttype);
  double missprob = probs.miss;
  double escprob = probs.escape;
  double chprob = probs.critical;
  fit_into_hundred(missprob, escprob, chprob);

  // 7-9: one draw.
  const double poll = aicontext(layer_).get_randomnumber();
  // The probabilities and the draw are already fixed, so whatever these talents change can reach
  // the overrides and the amount but not the thresholds. Moving the draw below this call would
  // also change the order of random numbers.
  checkandexecutetalent(source, target, TalentTrigger::ALWAYS);
  Roll roll = roll_of(poll, missprob, escprob, chprob);

  // 10: overrides.
  if (oftarget.may<eEFFECT_282>() && hurteff::has(layer_, target, eEFFECT_282) &&
      hurteff::force_crit_on_holder(layer_, target, source) > 0) {
    roll.force_critical();
  }
  // Asked only for a roll that would be a normal hit, so this effect does not rescue a miss or a
  // dodge.
  if (!roll.missed && !roll.escaped && roll.normal && ofsource.may<eEFFECT_BAMA_CRIT_NCAST>() &&
      hurteff::has(layer_, source, eEFFECT_BAMA_CRIT_NCAST) &&
      hurteff::bama_crit(layer_, source, hurttype) > 0) {
    roll.force_critical();
  }
  // True only in the call that set the running flag on the source. While the flag is set, a hurt
  // by the same source started inside this one skips the block, and only the call that set it
  // clears it. Each way out below therefore has to clear it: miss, dodge and hit.
  bool is_eff_181_firstrun = false;
  if (ofsource.may<eEFFECT_CRITHIT_NOFAIL>() &&
      hurteff::has(layer_, source, eEFFECT_CRITHIT_NOFAIL) &&
      hurteff::crit_nofail(layer_, source) > 0 &&
      !is_true(source->get_data(CD_IS_EFF_181_RUNNING))) {
    source->set_data(CD_IS_EFF_181_RUNNING, true);
    is_eff_181_firstrun = true;
    // A roll that is already critical needs no try; its trigger with `true` comes later, once the
    // hit is known to stay critical. A failed try triggers with `false` here.
    if (roll.missed || roll.escaped || roll.normal) {
      if (hurteff::crit_nofail_try(layer_, source)) {
        roll.force_critical();
      } else {
        hurteff::crit_nofail_trigger(layer_, source, false);
      }
    }
  }
  // Asked whatever the roll is, so either effect can turn a miss or a dodge into a critical hit,
  // even after a failed try of effect 181.
  if ((ofsource.may<eEFFECT_CRIT_ON_ATTR>() && hurteff::has(layer_, source, eEFFECT_CRIT_ON_ATTR) &&
       hurteff::crit_on_attr(layer_, source, target)) ||
      (ofsource.may<eEFFECT_290>() && hurteff::has(layer_, source, eEFFECT_290) &&
       hurteff::force_crit_on_target(layer_, source, target) > 0)) {
    roll.force_critical();
  }

  // 11: missed.
  if (roll.missed) {
    const int action = source->get_currentaction();
    // The miss label is shown on the source, unless the source is in a dead action.
    if (!ActionHelper::is_deadaction(action)) {
      hurteff::paused(presence, [&] { layer_.g_hitlabel().execute(kHitLabelMiss, 0, source); });
    }
    hurteff::miss_trigger(layer_, source);
    if (is_eff_181_firstrun) source->set_data(CD_IS_EFF_181_RUNNING, false);
    return 0;
  }
  // 12: escaped.
  if (roll.escaped) {
    checkandexecutetalent(source, target, TalentTrigger::DODGE);
    hurteff::paused(presence, [&] { layer_.g_hitlabel().execute(kHitLabelDodge, 0, target); });
    hurteff::escape_trigger(layer_, hurttype == PHYSICAL_HURT_TYPE, target);
    hurteff::paused(presence, [&] { target->on_escape(); });
    if (is_eff_181_firstrun) source->set_data(CD_IS_EFF_181_RUNNING, false);
    return 0;
  }

  // 13-17: the hit lands; the crit multiplier.
  const double oldhp = presence.attr(target, AttrType::HP);
  double hittype = CRITICAL_HIT;
  double basechp = getbasechp(hurttype, source);
  const double critifhit =
      oftarget.may<eEFFECT_CRIT_IF_HIT>() ? hurteff::crit_if_hit(layer_, target, skillid) : 0;
  // The answer is a percentage that replaces the source's multiplier and makes a normal roll
  // critical: 180 gives 1.8. The reductions below still apply to it.
  if (critifhit > 0) {
    roll.normal = false;
    basechp = critifhit / 100;
  }
  // A heal within one team keeps its full multiplier. Hurts, and heals across teams, go through
  // the target's crit reductions.
  bool friendly_heal = false;
  if (hurttype == HEALING_HURT_TYPE) {
    const Value sourceside = source->get_data(CD_TEAMSIDE);
    const Value targetside = target->get_data(CD_TEAMSIDE);
    friendly_heal = sourceside == targetside;
  }
  if (!friendly_heal) {
    const bool physical = hurttype == PHYSICAL_HURT_TYPE;
    const bool asks = physical ? oftarget.may<eEFFECT_PHYCRIT_MUL_REDUCE_ADD>()
                               : oftarget.may<eEFFECT_MAGCRIT_MUL_REDUCE_ADD>();
    basechp =
        basechp + (asks ? hurteff::crit_mul_reduce_add(layer_, physical, target, basechp) : 0);
    const double critmadd =
        target->get_attr(physical ? AttrType::BACritMAdd : AttrType::MACritMAdd);
    // Taken off in percentage points after the effect's answer is added: a multiplier of 2.0, an
    // answer of 0 and an attribute of 25 leave 1.75.
    basechp = basechp - critmadd / 100;
  }
  // However large the reductions, a critical hit does not fall below the multiplier of a normal
  // one.
  if (basechp < 1.0) basechp = 1.0;
  // The multiplier is worked out for a normal roll too and dropped only here, since effect
  // CRIT_IF_HIT may have turned the roll critical above.
  if (roll.normal) {
    hittype = NORMAL_HIT;
    basechp = 1.0;
  } else if (is_eff_181_firstrun) {
    hurteff::crit_nofail_trigger(layer_, source, true);
  }
  if (is_eff_181_firstrun) source->set_data(CD_IS_EFF_181_RUNNING, false);

  // 18-21: the amount.
  double hpdelta = std::floor(calcinithurt(source, skill_level, *record));
  // Added before the multiplier, so a critical hit multiplies this part as well.
  if (oftarget.may<eEFFECT_291>() && hurteff::has(layer_, target, eEFFECT_291)) {
    hpdelta = hpdelta + hurteff::add_init_hurt(layer_, source, target, hpdelta);
  }
  // The amount before the multiplier, stored for what runs during this hurt and cleared in step
  // 28.
  target->set_data(CD_LASTHURTEXEC_INITHURTDELTA, hpdelta);
  hpdelta = std::floor(hpdelta * basechp);
  const double distadd =
      ofsource.may<eEFFECT_ADD_HURT_ON_DIST>() || oftarget.may<eEFFECT_ADD_HURT_ON_DIST>()
          ? hurteff::add_hurt_on_dist(layer_, source, target, hpdelta)
          : 0;
  const double sametargetadd =
      ofsource.may<eEFFECT_ADD_HURT_ON_SAME_TARGET>() ||
              oftarget.may<eEFFECT_ADD_HURT_ON_SAME_TARGET>()
          ? hurteff::add_hurt_on_same_target(layer_, source, target, hpdelta, hurttype)
          : 0;
  // Both additions were worked out from the same amount, so neither builds on the other: 200 with
  // 20 and 10 gives 230.
  hpdelta = hpdelta + distadd + sametargetadd;
  const double realhurtprop = getrealtimehurtprop(source, hurtprop);

  // 22-23: heal or hurt.
  bool blocked = false;
  if (hurttype == HEALING_HURT_TYPE) {
    const double label = hittype == NORMAL_HIT ? kHitLabelGain : kHitLabelGainCrit;
    hpdelta = hurteff::paused(presence, [&] {
      return healtarget(source, target, hpdelta, label, skillid, false, markid.value_or(0));
    });
  } else {
    HurtParam param = make_hurtparam(projectile, skillid, skill_level, hpdelta, hurttype,
                                     realhurtprop, hittype, hurtid, false, hurtid);
    param.markid = markid.value_or(0);
    // hurttarget changes param.hpdelta, while the local hpdelta keeps the amount from before it.
    // on_hurt below gets the former; the crit notifications and the marks use the latter.
    const HurtResult result = hurttarget(source, target, param);
    const double hpnow = presence.attr(target, AttrType::HP);
    // The loss as read back from the target, not the amount asked for.
    target->set_data(CD_LASTHURTEXEC_REALHURTDELTA, oldhp - hpnow);
    target->set_data(CD_LASTHURTEXEC_ORIGINCHARACTER, source);
    target->set_data(CD_LASTHURTEXEC_ID, hurtid);
    // Stands before the bypass return, so the effect is cleaned even when the hurt was bypassed.
    if (hurteff::create_hurt_add_value_new(layer_, target, source) > 0) {
      hurteff::paused(presence, [&] {
        layer_.g_effecthelper().clean_eff(target, eEFFECT_CREATE_HURT_ADD_VALUE_NEW);
      });
    }
    // A bypassed hurt ends here: no on_hurt, crit notifications, marks, hit executions, reaction
    // or death.
    if (result.hitresult == HitResult::HIT_BYPASS) return 0;
    blocked = result.blockresult == HitResult::HIT_BLOCKED;
    // Ended before on_hurt, so the host's reaction and all that follows run outside this call's
    // span and its kept reads.
    span.reset();
    target->on_hurt(false, hurtid, param.hpdelta, hurttype, source, hurtid);
  }
  // Ends the span after a heal; after a hurt it is already empty and this does nothing.
  span.reset();

  // 24-25: crit notifications and marks.
  if (hittype == CRITICAL_HIT) {
    target->on_criticalhitskillrelease();
    source->on_castcriticalhurt();
    if (hpdelta != 0) {
      hurteff::dur_hit_crit(layer_, source, target, hurttype);
    }
  }
  // Marks get the property from the record, not the one getrealtimehurtprop may have replaced.
  layer_.g_markhelper().triggerby_hurt(target, skillid, skill_level, hurttype, hurtprop, hpdelta,
                                       hittype, source, hurtid);

  // 26-27: hit executions, the hit special effect and the hit audio.
  const double condition = record->hitexeccondition.value_or(-1);
  const double hitexecparam = record->hitexecparam.value_or(0);
  // An absent condition reads as -1 and runs nothing. Conditions 0 and -1 take no random number,
  // so adding a draw for them would shift the draws that follow.
  bool runs = false;
  if (condition == 0) {
    runs = true;
  } else if (condition == 1 || condition == 4) {
    const double draw = aicontext(layer_).get_randomnumber();
    const double targetlv = presence.attr(target, AttrType::Lv);
    // Skill level 50 against a target of level 60 with a parameter of 2 gives 100 - 20 = 80, and a
    // draw of exactly 80 still runs.
    runs = draw <= 100 + (skill_level - targetlv) * hitexecparam;
  } else if (condition == 2 || condition == 3) {
    const double draw = aicontext(layer_).get_randomnumber();
    runs = draw < hitexecparam;
  } else if (condition == 5) {
    const double draw = aicontext(layer_).get_randomnumber();
    // The level part is in hundredths: a parameter of 20, a hitlevelup of 50 and skill level 10
    // give 25.
    runs = draw < hitexecparam + skill_level * record->hitlevelup.value_or(0) / 100;
  }
  if (runs) {
    const std::span<const double> hitexecs = record->hitexecs.items();
    // Conditions 3 and 4 run a single entry picked from the list, or nothing when none is picked;
    // the others run the whole list in order.
    if (condition == 3 || condition == 4) {
      const std::optional<double> one = recursiverandomonevalidexec(target, hitexecs);
      if (one) run_hitexecs(source, projectile, skillid, skill_level, target, markid, {&*one, 1});
    } else {
      run_hitexecs(source, projectile, skillid, skill_level, target, markid, hitexecs);
    }
  }
  const double specialeffect = record->hitspecialeffect.value_or(0);
  // The special effect and the audio do not depend on the condition or its draw, and take the same
  // path as the hit executions, follow-up guard included.
  if (specialeffect > 0) {
    run_hitexecs(source, projectile, skillid, skill_level, target, markid, {&specialeffect, 1});
  }
  const double audio = record->hitaudio.value_or(0);
  if (audio > 0)
    run_hitexecs(source, projectile, skillid, skill_level, target, markid, {&audio, 1});

  // 28: the last-hurt values live only for the follow-up executions.
  target->set_data(CD_LASTHURTEXEC_INITHURTDELTA, 0);
  target->set_data(CD_LASTHURTEXEC_REALHURTDELTA, 0);
  target->set_data(CD_LASTHURTEXEC_ORIGINCHARACTER, Value());
  target->set_data(CD_LASTHURTEXEC_ID, 0);

  // 29: reaction or death.
  if (presence.attr(target, AttrType::HP) > 0) {
    if (hurttype != HEALING_HURT_TYPE) target->on_hurthit(hurtid);
    // A blocked hurt brings no reaction, but the hit point skills are still checked for a target
    // that lives.
    if (!blocked && reacts_to_hurt(target)) handlehurtresult(source, target, hurtid);
    layer_.g_skillhelper().on_releasehpskill(target);
  } else {
    // Comes after the hit executions, so they also run on a target already at 0. If one of them
    // put the target into its dead action, run_characterdeadbyhurt returns at once.
    characterdeadbyhurt(target, source, skillid, skill_level, hurtid, 0);
  }
  return hittype;
}

void HurtHelper::run_hitexecs(Character* source, Projectile* projectile, double skillid,
                              double skill_level, Character* target, std::optional<double> markid,
                              std::span<const double> execs) {
  // Entries of 0 or below are skipped, and one refused by the guard does not stop the rest.
  for (const double execid : execs) {
    if (execid > 0) {
      const Scratch::Followup followup(*scratch_, execid);
      if (!followup.runs()) continue;  // refused by the follow-up guard
      layer_.g_exechelper().execute(execid, skillid, skill_level, source, projectile, target, 0,
                                    false, markid);
    }
  }
}

// A target outside an effect action reacts; inside one it reacts when
// stunned (effect 266) or when the effect action's record lets it react and
// the target is not just entering it.
bool HurtHelper::reacts_to_hurt(Character* target) {
  if (target->get_currentaction() != EFFECT_ACTION) return true;
  if (hurteff::has(layer_, target, eEFFECT_STATE_VERTIGO)) return true;
  const double effectid = target->get_actionatt(ActionAttType::EFFECT_ID);
  // Written so that an id that is not a number is refused along with 0 and negative ones. An
  // unknown effect record means no reaction as well.
  if (!(effectid > 0)) return false;
  const EffectExecRecord* effect = layer_.g_datahelper().get_effectdata(effectid);
  if (effect == nullptr || !(effect->ifreact.value_or(0) > 0)) return false;
  return !target->is_entereffectaction();
}

void HurtHelper::handlehurtresult(Character* source, Character* target, double hurtid) {
  aicontext(layer_).handle_hurtresult(source, target, hurtid);
}

}  // namespace battleai
