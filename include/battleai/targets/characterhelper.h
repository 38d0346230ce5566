// CharacterHelper (g_characterhelper): character predicates that target
// search and the action code share: hit-point ratio, cannon and team tests,
// the sex enumeration, findability by skill, the all-rivals-dead test, and
// the target lock.
#pragma once

#include <optional>

#include "battleai/datadefs/teamside.h"
#include "battleai/host/objects.h"

namespace battleai {

class Layer;

// Sexes, compared with a character's data CD_SEX.
enum SexType : int {
  MALE = 0,
  FEMALE = 1,
  TRANSSEXUAL = 2,
};

class CharacterHelper {
 public:
  using sextype = SexType;

  explicit CharacterHelper(Layer& layer) : layer_(layer) {}
  CharacterHelper(const CharacterHelper&) = delete;
  CharacterHelper& operator=(const CharacterHelper&) = delete;

  // HP / HPTop; 0 when HPTop is 0 or less.
  double gethpratio(Character* a_character);
  // The layer keeps no friend lists of its own: nil (an empty list) for
  // every character.
  CharacterList getcurrentfriendlist(Character* a_character);
  // A cannon is a character of kind (CD_K) 100.
  bool is_cannon(Character* character);
  static bool is_enemyteam(int teamside) { return teamside == kEnemy; }
  static bool is_ourteam(int teamside) { return teamside == kOur; }
  // Whether `attacker` may find the character with skill `skillid` thrown as
  // `projectile`: only a single-target skill carried by a projectile can be
  // kept from a character under effect 297.
  bool canbeattackbyskill(Character* character, Character* attacker, std::optional<double> skillid,
                          Projectile* projectile);
  // True when the rival side has nobody alive in its current cluster.
  bool is_rivalteam_alldead_for_checkultra(Character* character);
  // The target lock (locktarget.h).
  Character* locktarget(Character* character, bool is_judgeby297 = false);

 private:
  Layer& layer_;
};

}  // namespace battleai
