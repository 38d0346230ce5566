// The hurt helper's own state and the entries that hand a stage to a
// stand-in when a test has set one.
#include "battleai/hurt/hurthelper.h"

#include "hurt/scratch.h"

namespace battleai {

HurtHelper::HurtHelper(Layer& layer)
    : layer_(layer), roundtable_(layer), scratch_(std::make_unique<Scratch>()) {}

// Defaulted here, where scratch.h is included, because destroying the owned Scratch needs its
// complete type.
HurtHelper::~HurtHelper() = default;

internal::HurtStandIns& internal::HurtHelperAccess::standins(HurtHelper& hurt) {
  return hurt.scratch_->standins;
}

void HurtHelper::make_room(std::size_t characters) {
  scratch_->characters.make_room(characters);
}

// A reference to the running counts, not a snapshot: clear_guard_stats resets what a caller still
// holding it sees.
const HurtGuardStats& HurtHelper::guard_stats() const {
  return scratch_->stats;
}

void HurtHelper::clear_guard_stats() {
  scratch_->stats = HurtGuardStats{};
}

HurtResult HurtHelper::hurttarget(Character* source, Character* target, HurtParam& param) {
  const Scratch::Entry entry(*scratch_);
  if (scratch_->standins.hurttarget) return scratch_->standins.hurttarget(source, target, param);
  return run_hurttarget(source, target, param);
}

double HurtHelper::healtarget(Character* source, Character* target, double originhealvalue,
                              double hitlabel, double skillid, bool is_simu, double markid) {
  const Scratch::Entry entry(*scratch_);
  if (scratch_->standins.healtarget) {
    return scratch_->standins.healtarget(source, target, originhealvalue, hitlabel, skillid,
                                         is_simu, markid);
  }
  // Returns the sized heal, not the hit points gained: 50 with HPAdd3 at 20 and nothing else
  // altering it gives 60, even if update_hp adds less.
  return run_healtarget(source, target, originhealvalue, hitlabel, skillid, is_simu, markid);
}

void HurtHelper::characterdeadbyhurt(Character* target, Character* source, double skillid,
                                     double skill_level, double hurtid, double innereffid,
                                     const InnerEffectRecord* innereffdata) {
  const Scratch::Entry entry(*scratch_);
  if (scratch_->standins.characterdeadbyhurt) {
    scratch_->standins.characterdeadbyhurt(target, source, skillid, skill_level, hurtid, innereffid,
                                           innereffdata);
    return;
  }
  run_characterdeadbyhurt(target, source, skillid, skill_level, hurtid, innereffid, innereffdata);
}

}  // namespace battleai
