// hurttarget: the entry checks and the mitigation stage of one sized hurt
// on one target; the application stage follows (apply.cc). The order of
// the steps is the behaviour: each step sees the amount the previous ones
// left, and asks its effect with that amount. The amount lives in
// param.hpdelta and is written there at every step.
#include <cmath>

#include "battleai/actions/actiontype.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/targets/characterhelper.h"
#include "common/services.h"
#include "hurt/hurteffects.h"
#include "hurt/layereffects.h"
#include "hurt/scratch.h"

namespace battleai {

namespace {

constexpr int kNoBlock = -1;

// The effect that blocks hurts of element `hurtprop`, or kNoBlock.
int get_repleffectforproperty(double hurtprop) {
  if (hurtprop == kHurtLei) return eEFFECT_HURT_PROPERTY_REPL_LEI;
  if (hurtprop == kHurtGuang) return eEFFECT_HURT_PROPERTY_REPL_GUANG;
  if (hurtprop == kHurtHuo) return eEFFECT_HURT_PROPERTY_REPL_HUO;
  if (hurtprop == kHurtShui) return eEFFECT_HURT_PROPERTY_REPL_SHUI;
  if (hurtprop == kHurtAn) return eEFFECT_HURT_PROPERTY_REPL_AN;
  if (hurtprop == kHurtDu) return eEFFECT_HURT_PROPERTY_REPL_DU;
  return kNoBlock;
}

HurtResult result(int hitresult, int blockresult, HurtParam& param) {
  return HurtResult{hitresult, blockresult, param.hpdelta};
}

// A repel step: the repel comes off the amount; an amount left at 0 or
// less ends the hurt, bypassed when the repel was positive and covered it.
std::optional<HurtResult> repel(double repelled, HurtParam& param) {
  const bool bypassed = repelled > 0 && param.hpdelta <= repelled;
  param.hpdelta = param.hpdelta - repelled;
  if (param.hpdelta > 0) return std::nullopt;
  return result(bypassed ? HitResult::HIT_BYPASS : HitResult::HIT_NOHURT, HitResult::HIT_UNBLOCKED,
                param);
}

}  // namespace

HurtResult HurtHelper::run_hurttarget(Character* source, Character* target, HurtParam& param) {
  ai_assert(source != nullptr && target != nullptr, "hurttarget needs a source and a target");
  EffectHelper& effects = layer_.g_effecthelper();
  // 1-2: nothing to do, asking nothing.
  if (param.hpdelta == 0) return result(HitResult::HIT_NOHURT, HitResult::HIT_UNBLOCKED, param);
  if (!param.inithpdelta) param.inithpdelta = param.hpdelta;
  EffectPresence::Questions ofsource(effects.presence(), source);
  EffectPresence::Questions oftarget(effects.presence(), target);

  // 3: shield transfer.
  const double transferred = oftarget.may<eEFFECT_SHIELD_TRANSFER_HURT>()
                                 ? effects.get_eff<eEFFECT_SHIELD_TRANSFER_HURT>().check_do(
                                       target, param.hpdelta, param.is_simu)
                                 : 0;
  if (transferred != 0) {
    param.hpdelta = param.hpdelta - transferred;
    if (param.hpdelta <= 0) {
      param.hpdelta = 0;
      return result(HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, param);
    }
  }
  // 4: sacrifice, only for a record that says it is not a received sacrifice.
  if (param.is_fromsacrificerecv.has_value() && !*param.is_fromsacrificerecv &&
      (ofsource.may<eEFFECT_SACRIFICE_HURT_SEND>() ||
       oftarget.may<eEFFECT_SACRIFICE_HURT_SEND>())) {
    const double kept =
        effects.get_eff<eEFFECT_SACRIFICE_HURT_SEND>().check_do(source, target, param);
    param.hpdelta = kept;
    if (param.hpdelta == 0) return result(HitResult::HIT_NOHURT, HitResult::HIT_UNBLOCKED, param);
  }
  // 5: an activated fatal-hurt transfer carries every hurt of this source.
  // (The tick is read only for the question.)
  auto& fataltrans = effects.get_eff<eEFFECT_FATAL_HURT_TRANS>();
  if ((oftarget.may<eEFFECT_FATAL_HURT_TRANS>() || ofsource.may<eEFFECT_FATAL_HURT_TRANS>()) &&
      fataltrans.may_activate(target, source)) {
    const double tick = aicontext(layer_).get_currenttick();
    if (fataltrans.has_activated_eff(target, tick, source) &&
        hurteff::paused(layer_, [&] { return transferhurt(source, target, param); })) {
      if (param.is_simu) param.hpdelta = 0;
      return result(HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, param);
    }
  }
  // 6: the attacker, for rivals that are no cannons, outside simulations.
  const Value sourceside = source->get_data(CD_TEAMSIDE);
  const Value targetside = target->get_data(CD_TEAMSIDE);
  if (sourceside != targetside && !layer_.g_characterhelper().is_cannon(source) && !param.is_simu) {
    target->set_data(CD_ATTACKER, source);
  }
  // 7-9: mark reduction, added hurt, the amount before avoidance.
  if (param.markid > 0 && oftarget.may<eEFFECT_HURT_DOWN_FROM_MARK>()) {
    const double reduced = effects.get_eff<eEFFECT_HURT_DOWN_FROM_MARK>().check_do(
        target, param.markid, param.hpdelta);
    param.hpdelta = param.hpdelta - reduced;
    if (param.hpdelta < 0) param.hpdelta = 0;
  }
  param.hpdelta =
      param.hpdelta + (ofsource.may<eEFFECT_ADD_HURT>()
                           ? effects.get_eff<eEFFECT_ADD_HURT>().check_do(source, param.hpdelta)
                           : 0);
  param.hpdelta_beforeavoidhurt = param.hpdelta;

  // 10: mitigation unless raw, then application.
  if (!param.is_rawhurt) {
    if (const std::optional<HurtResult> stop = mitigate(source, target, param)) return *stop;
  }
  return apply_hurt(source, target, param);
}

std::optional<HurtResult> HurtHelper::mitigate(Character* source, Character* target,
                                               HurtParam& param) {
  EffectHelper& effects = layer_.g_effecthelper();
  const bool physical = param.hurttype == PHYSICAL_HURT_TYPE;
  const bool magical = param.hurttype == MAGICAL_HURT_TYPE;
  double& hpdelta = param.hpdelta;
  // The questions of steps 1-20, about each character.
  EffectPresence::Questions ofsource(effects.presence(), source);
  EffectPresence::Questions oftarget(effects.presence(), target);

  // 1-2: element bonus, avoidance.
  hpdelta = hpdelta + (ofsource.may<eEFFECT_CAUSE_ADD_PROPERTY_HURT>()
                           ? effects.get_eff<eEFFECT_CAUSE_ADD_PROPERTY_HURT>().check_do(
                                 source, param.hurtprop, hpdelta, param.is_simu)
                           : 0);
  hpdelta = getoriginalavoidancehurt(param.hurttype, target, source, hpdelta);

  // 3: the target faces the attacker: other directions, and standing ahead
  // of the attacker or level with it.
  bool facing = false;
  const double sourcedir = source->get_data(CD_DIRECTION).as_number();
  const double targetdir = target->get_data(CD_DIRECTION).as_number();
  if (sourcedir != targetdir) {
    const double targetx = target->get_attr(AttrType::X);
    const double sourcex = source->get_attr(AttrType::X);
    facing = (targetx - sourcex) * sourcedir >= 0;
  }

  // 4-8: reductions by type and facing, the element's addition.
  double prophurtadd = 0;
  if (!param.is_fromeffect && oftarget.may<eEFFECT_PROP_HURT_ADD>()) {
    prophurtadd =
        effects.get_eff<eEFFECT_PROP_HURT_ADD>().check_do(target, param.hurtprop, hpdelta);
  }
  if (physical) {
    hpdelta = hpdelta + (oftarget.may<eEFFECT_PHY_HARM_DOWN>()
                             ? effects.get_eff<eEFFECT_PHY_HARM_DOWN>().check_do(target, hpdelta)
                             : 0);
    if (facing) {
      hpdelta =
          hpdelta + (oftarget.may<eEFFECT_PHY_HARM_FACE_DOWN>()
                         ? effects.get_eff<eEFFECT_PHY_HARM_FACE_DOWN>().check_do(target, hpdelta)
                         : 0);
    }
  } else if (magical) {
    hpdelta = hpdelta + (oftarget.may<eEFFECT_MAG_HARM_DOWN>()
                             ? effects.get_eff<eEFFECT_MAG_HARM_DOWN>().check_do(target, hpdelta)
                             : 0);
    if (facing) {
      hpdelta =
          hpdelta + (oftarget.may<eEFFECT_MAG_HARM_FACE_DOWN>()
                         ? effects.get_eff<eEFFECT_MAG_HARM_FACE_DOWN>().check_do(target, hpdelta)
                         : 0);
    }
  }
  hpdelta = hpdelta + prophurtadd;
  if (facing) {
    hpdelta =
        hpdelta + (oftarget.may<eEFFECT_ALL_HARM_FACE_DOWN>()
                       ? effects.get_eff<eEFFECT_ALL_HARM_FACE_DOWN>().check_do(target, hpdelta)
                       : 0);
  }
  if (hpdelta < 0) hpdelta = 0;

  // 9: a summon deals its record's share of the hurt.
  if (!param.is_fromeffect && source->is_summon()) {
    const double propid = source->get_data(CD_SUMMON_PROP_ID).as_number(0);
    if (propid > 0) {
      const SummonPropRecord* prop = layer_.g_datahelper().get_summonpropdata(propid);
      if (prop != nullptr && prop->hurtpercent) hpdelta = hpdelta * *prop->hurtpercent / 100;
    }
    if (source->get_fakesummontype() == 0) {
      hpdelta =
          hpdelta + (oftarget.may<eEFFECT_SUMMON_HARM_ADD>()
                         ? effects.get_eff<eEFFECT_SUMMON_HARM_ADD>().check_do(target, hpdelta)
                         : 0);
    }
  }
  // 10: effect 149 replaces the amount.
  if (oftarget.may<eEFFECT_HURT_ADD>() && hurteff::has(layer_, target, eEFFECT_HURT_ADD)) {
    hpdelta = effects.get_eff<eEFFECT_HURT_ADD>().check_do(target, hpdelta);
  }

  // 11-13: lower limit, endurance, the sphere. (HPTop is read only for the
  // questions, here and at step 19.)
  double lowlimit = 0;
  if (oftarget.may<eEFFECT_ONLY_HURT_ABOVE_CONDITION>()) {
    const double hptop = hurteff::attr(layer_, target, AttrType::HPTop);
    lowlimit = effects.get_eff<eEFFECT_ONLY_HURT_ABOVE_CONDITION>().check_do(target, hptop);
  }
  if (lowlimit > 0 && hpdelta < lowlimit) {
    return result(HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, param);
  }
  if ((physical || magical) && oftarget.may<eEFFECT_ENDURE_HURT_BY_CONDITION>()) {
    const double hptop2 = hurteff::attr(layer_, target, AttrType::HPTop);
    const double endure =
        effects.get_eff<eEFFECT_ENDURE_HURT_BY_CONDITION>().check_do(target, hptop2);
    if (endure > 0 && hpdelta < endure) {
      if (!param.is_simu) effects.get_eff<eEFFECT_ENDURE_HURT_BY_CONDITION>().trigger(target);
      return result(HitResult::HIT_NOHURT, HitResult::HIT_UNBLOCKED, param);
    }
  }
  if ((ofsource.may<eEFFECT_LINKEN_SPHERE>() || oftarget.may<eEFFECT_LINKEN_SPHERE>()) &&
      effects.get_eff<eEFFECT_LINKEN_SPHERE>().trigger(source, target, param.is_simu)) {
    return result(HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, param);
  }

  // 14-16: repels by type, the repel shield, the repel of all hurt.
  double repelled = 0;
  if (physical && oftarget.may<eEFFECT_BAREPEL_ADD>()) {
    repelled = effects.get_eff<eEFFECT_BAREPEL_ADD>().check_do(target, hpdelta, param.is_simu);
  } else if (magical && oftarget.may<eEFFECT_MAREPEL_ADD>()) {
    repelled = effects.get_eff<eEFFECT_MAREPEL_ADD>().check_do(target, hpdelta, param.is_simu);
  }
  if (std::optional<HurtResult> stop = repel(repelled, param)) return stop;
  if ((physical || magical) && oftarget.may<eEFFECT_312>() &&
      hurteff::has(layer_, target, eEFFECT_312)) {
    const double shielded =
        hurteff::repel_shield(layer_, target, param.hurttype, hpdelta, param.is_simu);
    if (std::optional<HurtResult> stop = repel(shielded, param)) return stop;
  }
  const double repelledall =
      oftarget.may<eEFFECT_ALL_REPEL>()
          ? effects.get_eff<eEFFECT_ALL_REPEL>().check_do(target, hpdelta, param.is_simu)
          : 0;
  if (std::optional<HurtResult> stop = repel(repelledall, param)) return stop;

  // 17-18: reduction by type, the absorb shield.
  double reduce = 0;
  if (physical && oftarget.may<eEFFECT_BAREDUCE_ADD>()) {
    reduce = effects.get_eff<eEFFECT_BAREDUCE_ADD>().check_do(target, hpdelta);
  } else if (magical && oftarget.may<eEFFECT_MAREDUCE_ADD>()) {
    reduce = effects.get_eff<eEFFECT_MAREDUCE_ADD>().check_do(target, hpdelta);
  }
  if (reduce > 0) {
    if (hpdelta <= reduce) return result(HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, param);
    hpdelta = hpdelta - reduce;
  }
  if (oftarget.may<eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD>() &&
      hurteff::has(layer_, target, eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD)) {
    const double absorbed = hurteff::absorb_shield(layer_, target, hpdelta, param.is_simu);
    if (hpdelta <= absorbed) return result(HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, param);
    hpdelta = hpdelta - absorbed;
  }

  // 19: upper limit, unless the skill ignores it.
  // (Nor is the skill's ignore list, when the limit can only be 0.)
  double highlimit = 0;
  if (oftarget.may<eEFFECT_HURT_LIMIT>()) {
    const double hptop3 = hurteff::attr(layer_, target, AttrType::HPTop);
    highlimit = effects.get_eff<eEFFECT_HURT_LIMIT>().check_do(target, hptop3);
    if (param.skillid > 0 &&
        layer_.g_datahelper().is_skill_ignoreeffect(param.skillid, eEFFECT_HURT_LIMIT)) {
      highlimit = 0;
    }
  }
  if (highlimit > 0 && highlimit < hpdelta) hpdelta = highlimit;

  // 20: blocks, the first that applies.
  bool blocked = false;
  const int blocker = get_repleffectforproperty(param.hurtprop);
  if (blocker != kNoBlock) blocked = effects.get_generalcheck(blocker).check_do(target, 0) > 0;
  if (!blocked && oftarget.may<eEFFECT_SHIELD_BYCOUNT_ALL_HURT>()) {
    auto& allshield = effects.get_eff<eEFFECT_SHIELD_BYCOUNT_ALL_HURT>();
    blocked = allshield.check_do(target) > 0;
    if (blocked && !param.is_simu) allshield.change(target, 1);
  }
  if (!blocked && param.hurttype >= 0 && param.hurttype != HEALING_HURT_TYPE) {
    if (physical ? oftarget.may<eEFFECT_SHIELD_BYCOUNT_PHYSICS>()
                 : oftarget.may<eEFFECT_SHIELD_BYCOUNT_MAGIC>()) {
      auto& typeshield = physical ? effects.get_eff<eEFFECT_SHIELD_BYCOUNT_PHYSICS>()
                                  : effects.get_eff<eEFFECT_SHIELD_BYCOUNT_MAGIC>();
      blocked = typeshield.check_do(target) > 0;
      if (blocked && !param.is_simu) typeshield.change(target, 1);
    }
    if (!blocked && oftarget.may<eEFFECT_SHIELD_BYCOUNT_BOTHPHMA>()) {
      auto& bothshield = effects.get_eff<eEFFECT_SHIELD_BYCOUNT_BOTHPHMA>();
      blocked = bothshield.check_do(target) > 0;
      if (blocked && !param.is_simu) bothshield.change(target, 1);
    }
  }
  if (blocked) {
    hpdelta = 0;
    return result(HitResult::HIT_HASHURT, HitResult::HIT_BLOCKED, param);
  }

  // 21-22: talents, hit stun.
  if (!param.is_simu) checkandexecutetalent(source, target, TalentTrigger::HIT);
  if (param.hurtid > 0 && !param.is_simu) {
    const HurtRecord* record = scratch_->hurtrecord(layer_, param.hurtid);
    if (record != nullptr) {
      const double hitstunp = record->hitstunp.value_or(0);
      source->set_actionatt(ActionAttType::YINGZHI, hitstunp);
      const double totaltick = source->get_data(CD_TOTALTICK).as_number(0);
      source->set_data(CD_TOTALTICK, totaltick + hitstunp);
    }
  }
  // 23: a summon takes its share of the hurt.
  if (!param.is_fromeffect && target->is_summon()) {
    const double rate = target->get_summon_beattackrate();
    hpdelta = hpdelta * rate / 100;
  }
  return std::nullopt;
}

}  // namespace battleai
