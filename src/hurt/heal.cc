// healtarget and gethealvalue: a heal on one character, sized from the
// receiver's side. A heal below 0 (allowed by effect 255) takes hit points
// away and counts as a hurt.
#include <cmath>

#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/bridges/stathelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/targets/characterhelper.h"
#include "hurt/hurteffects.h"
#include "hurt/layereffects.h"

namespace battleai {

double HurtHelper::run_healtarget(Character* source, Character* target, double originhealvalue,
                                  double hitlabel, double /*skillid*/, bool is_simu,
                                  double markid) {
  ai_assert(source != nullptr && target != nullptr, "healtarget needs a source and a target");
  EffectHelper& effects = layer_.g_effecthelper();
  // 1: the attacker, for rivals that are no cannons, outside simulations.
  const int sourceside = source->get_teamside();
  const int targetside = target->get_teamside();
  if (sourceside != targetside && !layer_.g_characterhelper().is_cannon(source) && !is_simu) {
    target->set_data(CD_ATTACKER, source);
  }
  // 2-5: the sphere, nothing to heal, the receiver's side.
  if (effects.get_eff<eEFFECT_LINKEN_SPHERE>().trigger(source, target, is_simu)) return 0;
  if (originhealvalue == 0) return 0;
  double realhealvalue = gethealvalue(target, originhealvalue, markid);
  if (realhealvalue == 0) return 0;
  if (is_simu) return realhealvalue;

  // 6: a loss meets the shield transfer and the hurt tallies.
  if (realhealvalue < 0) {
    realhealvalue = realhealvalue + effects.get_eff<eEFFECT_SHIELD_TRANSFER_HURT>().check_do(
                                        target, -realhealvalue, is_simu);
    if (hurteff::has(layer_, target, eEFFECT_288)) {
      realhealvalue = realhealvalue + hurteff::tally_absorb(layer_, target, source, -realhealvalue);
    }
    if (realhealvalue == 0) return 0;
  }

  // 7-9: talents, label, hit points.
  checkandexecutetalent(source, target, TalentTrigger::BY_HURL);
  if (hitlabel > 0) layer_.g_hitlabel().execute(hitlabel, realhealvalue, target);
  const double before = target->get_attr(AttrType::HP);
  target->update_hp(before + realhealvalue);
  const double now = target->get_attr(AttrType::HP);
  const double hpdelta = now - before;

  // 10-12: statistics by side, the change told, effect 161.
  const int sourceside2 = source->get_teamside();
  const int targetside2 = target->get_teamside();
  if (sourceside2 == targetside2) {
    if (hpdelta > 0) {
      layer_.g_stathelper().append_hurt(source, HEALING_HURT_TYPE, hpdelta, target);
    }
  } else if (hpdelta < 0) {
    layer_.g_stathelper().append_hurt(source, PHYSICAL_HURT_TYPE, -hpdelta, target);
  }
  target->on_hpdelta(hpdelta);
  effects.get_eff<eEFFECT_TRIGGER_ON_HEAL>().trigger(source, target);
  return realhealvalue;
}

double HurtHelper::gethealvalue(Character* character, double originvalue, double markid) {
  EffectHelper& effects = layer_.g_effecthelper();
  const double hpadd3 = character->get_attr(AttrType::HPAdd3);
  double healvalue = originvalue * (1 + hpadd3 / 100);
  // Both effects are asked with the original value.
  healvalue = healvalue + effects.get_eff<eEFFECT_HEALING_DOWN>().check_do(character, originvalue);
  healvalue = healvalue + effects.get_eff<eEFFECT_HEAL_ADD>().check_do(character, originvalue);
  if (character->is_summon()) {
    const double treatrate = character->get_summonproperty_treatrate();
    healvalue = healvalue * treatrate / 100;
  }
  if (effects.get_eff<eEFFECT_ALLOW_NEGTIVE_HEAL>().check_do(character, 0) > 0) {
    if (healvalue < 0 && markid > 0 &&
        hurteff::has(layer_, character, eEFFECT_HURT_DOWN_FROM_MARK)) {
      healvalue = healvalue + effects.get_eff<eEFFECT_HURT_DOWN_FROM_MARK>().check_do(
                                  character, markid, -healvalue);
    }
    return healvalue;
  }
  if (healvalue < 0) return 0;
  return std::floor(healvalue);
}

}  // namespace battleai
