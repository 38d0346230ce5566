// Character predicates shared by target search and the action code.
#include "battleai/targets/characterhelper.h"

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "battleai/targets/locktarget.h"
#include "common/services.h"
#include "effects/effects.h"

namespace battleai {

// The early return avoids a division by 0. HP 150 of 600 gives 0.25; the result is not clamped to
// 1.
double CharacterHelper::gethpratio(Character* a_character) {
  const double hptop = a_character->get_attr(AttrType::HPTop);
  if (hptop <= 0) return 0;
  return a_character->get_attr(AttrType::HP) / hptop;
}

// The list is empty for every character.
CharacterList CharacterHelper::getcurrentfriendlist(Character* a_character) {
  (void)a_character;
  return {};
}

bool CharacterHelper::is_cannon(Character* character) {
  return character->get_data(CD_K).as_number() == 100;
}

// True unless all conditions for effect 297 hold: a projectile, a skill whose `t` is 1, a known
// attacker, and the effect on the character. Only then does the effect decide.
bool CharacterHelper::canbeattackbyskill(Character* character, Character* attacker,
                                         std::optional<double> skillid, Projectile* projectile) {
  if (!skillid.has_value() || projectile == nullptr) return true;
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(*skillid);
  if (skill == nullptr || skill->t != 1.0) return true;
  if (attacker == nullptr || !character->has_effect(eEFFECT_297)) return true;
  return layer_.g_effecthelper().get_eff<Eff297>().is_findable(character, attacker);
}

// Looks only at the rival side's current cluster, so rivals in another cluster do not count.
bool CharacterHelper::is_rivalteam_alldead_for_checkultra(Character* character) {
  AiContext& context = aicontext(layer_);
  const int rivalside = rival_teamside(character->get_teamside());
  const double cluster = context.get_current_team_clusternum(rivalside);
  return context.get_team_alive_info(rivalside, cluster).alive_count <= 0;
}

// The qualified name is needed to reach the free function, which this method's own name would
// otherwise hide.
Character* CharacterHelper::locktarget(Character* character, bool is_judgeby297) {
  return battleai::locktarget(layer_, character, is_judgeby297);
}

}  // namespace battleai
