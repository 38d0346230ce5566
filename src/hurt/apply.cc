// The application stage of hurttarget: resist and rebound, share, restore,
// fatal transfer and fatal-hurt effects, the source's extra hurt, the
// reduction by hurt tallies, hit points, labels, statistics, rebound and
// absorb, one-time hurts and the energy for hit points lost. In a
// simulation it only works the amount out.
#include "battleai/boot/hostconfig.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/bridges/stathelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/businesstype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/hurt/hurthelper.h"
#include "common/services.h"
#include "hurt/hurteffects.h"
#include "hurt/layereffects.h"
#include "hurt/scratch.h"

namespace battleai {

namespace {

// Cap on the share of maximum hit points that counts for energy: a loss of 150 from a maximum of
// 100 works out as 150 and is cut to 99 before the on-hit rate multiplies it.
constexpr double kMaxEnergyAdd = 99.0;

HurtResult result(int hitresult, int blockresult, double amount) {
  return HurtResult{hitresult, blockresult, amount};
}

}  // namespace

// Works on param.hpdelta through a reference, so the caller reads the final amount from `param`
// after the call as well as from the result. A positive amount is a loss of hit points and a
// negative one a gain. Each early return skips all later steps, the energy gain included.
HurtResult HurtHelper::apply_hurt(Character* source, Character* target, HurtParam& param) {
  EffectHelper& effects = layer_.g_effecthelper();
  EffectPresence& presence = effects.presence();
  const bool is_simu = param.is_simu;
  double& hpdelta = param.hpdelta;
  EffectPresence::Questions oftarget(presence, target);

  // 1: the target resists and the source hurts itself with the answer.
  auto& resist = effects.get_eff<eEFFECT_RESIST_N_REBOUND>();
  const double resisted =
      oftarget.may<eEFFECT_RESIST_N_REBOUND>() ? resist.check_do(target, hpdelta) : 0;
  if (resisted > 0) {
    EffectPresence::Pause pause(presence);
    if (is_simu) {
      hpdelta = 0;
    } else {
      // A copy, so the rebound leaves the caller's amount alone. The nested hurt has `source` on
      // both sides: the statistics are therefore credited to the target by name, and
      // is_skiprebound keeps it out of reboundandabsorb.
      HurtParam rebound = param;
      rebound.is_skiprebound = true;
      rebound.hpdelta = resisted;
      rebound.stathurtsourcealt = target;
      // Removed before the rebound is dealt, so a chain of resists ends.
      resist.trigger(target, source, param.skillid, param.skill_level);
      resist.clean(target);
      Scratch& s = *scratch_;
      // The rebound re-enters hurttarget, which can reach this branch again. The depth bounds that
      // recursion, and Pop lowers it even when the nested call throws. At the limit the rebound is
      // not dealt, only counted, and the hurt still ends as resisted.
      if (s.resistdepth < Scratch::kMaxResistChain) {
        ++s.resistdepth;
        struct Pop {
          Scratch& s;
          ~Pop() { --s.resistdepth; }
        } pop{s};
        hurttarget(source, source, rebound);
        // The caller looks after the death of its own target only, so the source's death from its
        // own rebound is settled here. With hurt id 0 no hurt record supplies a death kind or
        // follow-ups.
        if (presence.attr(source, AttrType::HP) <= 0) {
          characterdeadbyhurt(source, source, param.skillid, param.skill_level, 0, 0);
        }
      } else {
        ++s.stats.resist_trips;
      }
    }
    // Outside a simulation the amount is still in hpdelta here. HIT_BYPASS is what tells the
    // callers to disregard it.
    return result(HitResult::HIT_BYPASS, HitResult::HIT_BLOCKED, hpdelta);
  }

  // 2-4: effect 179's new hurt, the target's own part of a share.
  if (oftarget.may<eEFFECT_FLIMSY_BURYING>()) {
    hpdelta = effects.get_eff<eEFFECT_FLIMSY_BURYING>().trigger(target, hpdelta, is_simu);
  }
  // (Without a share on the target, sharehurt leaves the amount and calls
  // nothing that can change a value: it need not pause.)
  if (oftarget.may<eEFFECT_SHARE_HURT>()) {
    hpdelta = hurteff::paused(presence, [&] { return sharehurt(source, target, param); });
  }
  // Feeds the energy gain at the end. The hit point step replaces it with the loss read back and a
  // transfer sets it to 0; after a restore it stays the amount as it is here.
  double realhpdelta = hpdelta;
  Character* statsource = param.stathurtsourcealt != nullptr ? param.stathurtsourcealt : source;
  // The setting speaks of the change in hit points, whose sign is opposite to hpdelta: with it
  // set, amounts below 0 get no label and no statistic in steps 14 and 15.
  const bool ignore_positive = layer_.g_hostconfig().is_ignore_positive_hurtvalue_hitlabel_and_stat;

  // 5: the hurt turns into a heal.
  const double restore = oftarget.may<eEFFECT_RESTORE_TMP>()
                             ? effects.get_eff<eEFFECT_RESTORE_TMP>().check_do(target, hpdelta)
                             : 0;
  if (restore > 0) {
    if (!is_simu) {
      EffectPresence::Pause pause(presence);
      // While paused, each read goes to the character, so `now` sees what update_hp really did. If
      // hit points go from 900 to 1000 on a restore of 300, the label shows 300 but the statistic
      // and on_hpdelta get 100.
      const double before = presence.attr(target, AttrType::HP);
      target->update_hp(before + restore);
      const double label = param.hittype == NORMAL_HIT ? kHitLabelGain : kHitLabelGainCrit;
      layer_.g_hitlabel().execute(label, restore, target);
      const double now = presence.attr(target, AttrType::HP);
      const double gain = now - before;
      layer_.g_stathelper().append_hurt(statsource, HEALING_HURT_TYPE, gain, target);
      target->on_hpdelta(gain);
    }
  } else if (hpdelta != 0) {
    // 7: a fatal hurt passed on.
    if (cantransferhurt(target, hpdelta) &&
        hurteff::paused(presence, [&] { return transferhurt(source, target, param); })) {
      realhpdelta = 0;
      hpdelta = 0;
    } else {
      // 8-9: a fatal hurt survived.
      auto& fatal = effects.get_eff<eEFFECT_FATAL_HURT_DO_EFFECT>();
      if (oftarget.may<eEFFECT_FATAL_HURT_DO_EFFECT>() && fatal.can_trigger(target, hpdelta)) {
        if (!is_simu) {
          fatal.trigger(target);
          if (fatal.can_clean(target)) {
            hurteff::paused(presence,
                            [&] { effects.clean_eff(target, eEFFECT_FATAL_HURT_DO_EFFECT); });
          }
        }
        // Read after the trigger and the clean, so a change they make to the hit points counts.
        // The amount then leaves exactly 1: at 300 hit points a hurt of 500 becomes 299.
        const double hp = presence.attr(target, AttrType::HP);
        hpdelta = hp - 1;
      }
      auto& resistfatal = effects.get_eff<eEFFECT_RESIST_FATAL_HURT_NCAST>();
      if (oftarget.may<eEFFECT_RESIST_FATAL_HURT_NCAST>() &&
          resistfatal.can_trigger(target, hpdelta)) {
        if (!is_simu) {
          resistfatal.trigger(target);
          hurteff::paused(presence,
                          [&] { effects.clean_eff(target, eEFFECT_RESIST_FATAL_HURT_NCAST); });
        }
        hpdelta = 0;
        // The amount is 0 by now. Only if the effect of step 8 answers above 0 does the run go on,
        // so that the source's extra hurt can still land; otherwise the hurt ends here as
        // bypassed.
        if (!(fatal.check_do(target, 0) > 0)) {
          return result(HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, 0);
        }
      }

      // 10-12: the source's extra hurt, the reduction by hurt tallies.
      auto& extra = effects.get_eff<eEFFECT_CAUSE_HURT_BY_CURR_HP>();
      // Worked out from the amount the fatal-hurt effects left, and kept apart from hpdelta until
      // step 15 because it has a label of its own.
      double extrahurt = extra.get_extrahurt(source, hpdelta);
      if (is_simu) {
        hpdelta = hpdelta + extrahurt;
        if (oftarget.may<eEFFECT_288>() && hurteff::has(layer_, target, eEFFECT_288)) {
          const double reduce = hurteff::tally_absorb_simu(layer_, target, source, hpdelta);
          if (reduce != 0) hpdelta = hpdelta - reduce;
        }
        return result(HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, hpdelta);
      }
      if (oftarget.may<eEFFECT_288>() && hurteff::has(layer_, target, eEFFECT_288)) {
        const double hpreduce_288 =
            hurteff::tally_absorb(layer_, target, source, hpdelta + extrahurt);
        // The tallies take everything: this returns before hit points, labels, statistics and
        // energy, with hpdelta left unreduced. HIT_NOHURT is the only sign that nothing was lost.
        if (hpdelta + extrahurt <= hpreduce_288) {
          return result(HitResult::HIT_NOHURT, HitResult::HIT_UNBLOCKED, hpdelta);
        }
        if (hpreduce_288 > 0) {
          // The extra hurt pays for the reduction first. With 100 and 50 extra, a reduction of 30
          // leaves 100 and 20; a reduction of 80 exceeds the extra, so both are merged into 70 and
          // the extra becomes 0.
          if (extrahurt > 0 && extrahurt >= hpreduce_288) {
            extrahurt = extrahurt - hpreduce_288;
          } else if (extrahurt > 0) {
            hpdelta = hpdelta + extrahurt - hpreduce_288;
            extrahurt = 0;
          } else {
            hpdelta = hpdelta - hpreduce_288;
          }
        }
      }

      // 13: hit points; the real change is read back below.
      const double oldhp = presence.attr(target, AttrType::HP);
      hurteff::paused(presence, [&] { target->update_hp(oldhp - hpdelta - extrahurt); });

      // 14: labels.
      const int businesstype = aicontext(layer_).get_businesstype();
      if (businesstype != CANNON_KING && !param.is_ignorehitlabel && hpdelta != 0 &&
          (hpdelta > 0 || !ignore_positive)) {
        // An alternate label above 0 replaces the one that follows from the hit type.
        const double label = param.alternatehitlabel > 0 ? param.alternatehitlabel : param.hittype;
        hurteff::paused(presence, [&] { layer_.g_hitlabel().execute(label, -hpdelta, target); });
      }
      if (extrahurt != 0) {
        const double extralabel = extra.get_hitlabel(source);
        if (extralabel != 0 && (extrahurt > 0 || !ignore_positive)) {
          hurteff::paused(presence,
                          [&] { layer_.g_hitlabel().execute(extralabel, -extrahurt, target); });
        }
      }

      // 15: bookkeeping.
      const double hpnow = presence.attr(target, AttrType::HP);
      // The loss that took place, which differs from the amount asked for if update_hp limits it:
      // from 100 hit points to 0 counts as 100 even for a hurt of 150.
      realhpdelta = oldhp - hpnow;
      const double stattype = param.hurttype < 0 ? PHYSICAL_HURT_TYPE : param.hurttype;
      if (realhpdelta > 0 || !ignore_positive) {
        hurteff::paused(presence, [&] {
          layer_.g_stathelper().append_hurt(statsource, stattype, realhpdelta, target);
        });
      }
      hurteff::paused(presence, [&] { target->on_hpdelta(-realhpdelta); });
      // Must follow the labels, or the extra hurt would be shown twice. From here on
      // reboundandabsorb and the caller see the whole amount in `param`.
      hpdelta = hpdelta + extrahurt;
      if (!param.is_skiprebound) reboundandabsorb(source, target, param);
      if (realhpdelta > 0 && is_onetimehurt(param.casterid, param.innereffect)) {
        // Stored before the handler of effect 287 runs, so the handler finds the current loss in
        // the tag.
        target->set_tag(keys::lastonetimehurt, realhpdelta);
        if (hurteff::has(layer_, target, eEFFECT_287)) hurteff::on_onetimehurt(layer_, target);
      }
    }
  }

  // 16-18: energy for the hit points lost.
  if (is_simu) return result(HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, hpdelta);
  gain_energy_onhit(source, target, realhpdelta);
  return result(HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, hpdelta);
}

// Turns the loss into a percentage of maximum hit points and multiplies it by the target's on-hit
// rate: 50 lost of 200 is 25, which at a rate of 0.4 gives 10 before the effects add to it.
void HurtHelper::gain_energy_onhit(Character* source, Character* target, double realhpdelta) {
  EffectHelper& effects = layer_.g_effecthelper();
  const double hptop = effects.presence().attr(target, AttrType::HPTop);
  double energyadd = realhpdelta / hptop * 100;
  if (energyadd > kMaxEnergyAdd) energyadd = kMaxEnergyAdd;
  // Below 0 gains nothing, and so does nothing lost of a maximum of 0
  // (0 / 0); a loss above 0 against a maximum of 0 is infinite and gains 99.
  if (!(energyadd >= 0)) energyadd = 0;
  if (target->has_tag(keys::energyskill)) return;
  const double onhit = target->get_data(CD_ENERGYADD_ONHIT).as_number(0);
  double energydelta = onhit * energyadd;
  energydelta =
      energydelta + effects.get_eff<eEFFECT_BEHIT_GAIN_ENERGY_ADD>().check_do(target, energydelta);
  // The source's effect is asked with the target's addition already included, so swapping the two
  // questions could change the sum.
  energydelta =
      energydelta + effects.get_eff<eEFFECT_HIT_GAIN_ENERGY_ADD>().check_do(source, energydelta);
  const double energy = target->get_attr(AttrType::Energy);
  hurteff::paused(effects.presence(), [&] { target->update_energy(energy + energydelta); });
}

}  // namespace battleai
