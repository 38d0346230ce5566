// SkillHelper: repeat-ending executions, skill slots and skill timing.
#include "battleai/skills/skillhelper.h"

#include <cmath>

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/efftype.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "battleai/targets/characterhelper.h"
#include "battleai/targets/searchtype.h"
#include "battleai/targets/targethelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "targets/scratchlists.h"

namespace battleai {

namespace {

constexpr double kRepeatEnding = 2;  // repeat type of a repeat-ending exec

// Skill `exe` groups: exec id, (unused), lazy tick, repeat type.
constexpr std::size_t kExeGroup = 4;

// Skill id at 1-based position `position` of a list, if any.
inline OptNum list_at(const NumList& list, double position) {
  // Position 0 stands for one that cannot be used, because positions count from 1; the list is
  // then not read.
  const std::size_t at = whole_position(position);
  if (at == 0) return std::nullopt;
  return list.num(at);
}

}  // namespace

// The stationary position that absolute-range searches measure from: the
// source's direction, X and Y, or all three 0.
void SkillHelper::record_stationaryposition(Character* source, bool stationary) {
  // All three values are written on every call. For a search that is not stationary the zeros
  // replace what an earlier exec recorded, so an old position cannot linger on the source.
  const double direction = stationary ? source->get_direction() : 0.0;
  source->set_val(keys::stationarydirection, direction);
  const double x = stationary ? source->get_attr(AttrType::X) : 0.0;
  source->set_val(keys::stationaryx, x);
  const double y = stationary ? source->get_attr(AttrType::Y) : 0.0;
  source->set_val(keys::stationaryy, y);
}

// One exec of a skill: record the stationary position, search (locking a
// target when the search finds nothing), run the exec on every target found,
// then gain the exec's energy once.
void SkillHelper::execute_skillexec(double eid, double skill_id, double skill_level, double,
                                    Character* source, Character* target) {
  // An id below 1 ends here, before the source's stationary position is touched or a target is
  // locked.
  if (eid < 1) return;
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skill_id);
  if (skill == nullptr) return;
  TargetHelper& targets = layer_.g_targethelper();
  // A skill without a search type counts as type 0, and a fraction is dropped before the real type
  // is looked up.
  const double realtype =
      targets.get_realsearchtype(std::floor(skill->searchtype.value_or(0))).realtype;

  // This has to come before the search, which may measure from the position recorded here.
  record_stationaryposition(source, is_stationarysearchtype(realtype));

  // The host's list is valid only until the next call into the host: copy it
  // before locking or executing.
  ScratchLists::Lease found = targets.lists().borrow();
  const CharacterList first = targets.search_by_skill(skill_id, source, source, target, true);
  found->assign(first.begin(), first.end());
  // The second search takes the same arguments as the first, so it can only differ through changed
  // state: the locked character must be stored as current target before it runs. When nothing can
  // be locked, the list stays empty and no exec runs.
  if (found->empty()) {
    Character* locked = layer_.g_characterhelper().locktarget(source);
    if (locked != nullptr) {
      source->set_currenttarget(locked);
      const CharacterList again = targets.search_by_skill(skill_id, source, source, target, true);
      found->assign(again.begin(), again.end());
    }
  }

  ExecHelper& execs = layer_.g_exechelper();
  // The targets are settled before the first execution, so what one execution does to the host's
  // list neither adds nor removes a later one.
  for (Character* each : *found) {
    execs.execute(eid, skill_id, skill_level, source, nullptr, each, 0, false, 0.0);
  }
  // The empty test also protects front(). The flag is read after the executions and so includes
  // any change they made to it.
  if (!found->empty() && is_firstfoundsearchtype(realtype)) {
    const Value flag = source->get_val(keys::flagfirstfound26target);
    if (flag.as_bool()) source->set_val(keys::firstroundconfirm26target, found->front());
  }

  // Standing outside the loop, this gives the same energy for three targets as for one, and gives
  // it even when the search found nobody.
  gain_execenergy(eid, skill_id, source);
}

// The energy an exec gives its caster: the hurt record's gain, adjusted by
// effect 197; a normal skill that gains energy renews effect 248.
void SkillHelper::gain_execenergy(double eid, double skill_id, Character* source) {
  // The tag stops the whole method: neither energy is gained nor effect 248 renewed.
  if (source->has_tag(keys::energyskill)) return;
  ConfigDataHelper& data = layer_.g_datahelper();
  double energyid = eid;
  // A projectile takes its energy from the exec that its record names. A record without one yields
  // 0; with no record at all, the projectile's own id goes on to the hurt test below.
  if (is_projectileexec(eid)) {
    if (const ProjectileRecord* projectile = data.get_projectiledata(eid)) {
      energyid = std::floor(projectile->energyexec.value_or(0));
    }
  }
  if (!is_hurtexec(energyid)) return;
  const HurtRecord* hurt = data.get_hurtdata(energyid);
  if (hurt == nullptr) return;

  AiEffectCaster& effects = aieffectcaster(layer_);
  double gain = std::floor(hurt->energygain.value_or(0));
  // The effect is asked only when the record's own gain is not 0, so it cannot give energy to an
  // exec that has none. A record gain of 20.7 is floored to 20, and an answer of 5 makes it 25;
  // the sum is not floored again.
  if (gain != 0)
    gain += effects.check_exert_special_effect(source, eEFFECT_ATTACK_GAIN_ENERGY_ADD, gain);
  const double energy = source->get_attr(AttrType::Energy);
  // The host is given the new total, not the difference: 30 energy and a gain of 25 pass 55. The
  // call is made for a gain of 0 too.
  source->update_energy(energy + gain);

  if (gain <= 0) return;
  const IdLevel normal = source->get_normalskill();
  if (skill_id != normal.id) return;
  // Effect 248 is changed only while its check answers above 0, and only after the energy has been
  // updated.
  const double forced = effects.check_exert_special_effect(source, eEFFECT_FORCE_ATTACK_SELF, 0);
  if (forced > 0) effects.change_special_effect(source, eEFFECT_FORCE_ATTACK_SELF, 1);
}

// Runs the skill's repeat-ending execs that fall due exactly at `deltatick`. Several groups may
// share a tick; they run in list order, each with its own search and energy gain.
void SkillHelper::execute_repeatending_execidintick(double skillid, double skilllevel,
                                                    double deltatick, Character* character,
                                                    Character* target) {
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid);
  if (skill == nullptr) return;
  const double attackspeed = character->get_attackspeed();
  // A speed of 0 or less leaves the ticks as configured, and 100 would not change them.
  const bool scaled = attackspeed > 0 && attackspeed != 100;
  const NumList& exe = skill->exe;
  // A trailing group that is incomplete is not read: with 10 numbers the groups at 0 and 4 are
  // visited, and 8 + 4 exceeds 10.
  for (std::size_t group = 0; group + kExeGroup <= exe.size(); group += kExeGroup) {
    if (exe[group + 3] != kRepeatEnding) continue;
    double lazytick = exe[group + 2];
    if (scaled) lazytick = lazytick * attackspeed / 100;
    // Only the lazy tick is floored. A tick of 10 at speed 125 becomes 12.5 and matches 12; a
    // `deltatick` with a fraction matches nothing.
    if (std::floor(lazytick) == deltatick) {
      execute_skillexec(exe[group], skillid, skilllevel, deltatick, character, target);
    }
  }
}

// The index counts from 0, so index 1 reads the second skill. When that position is empty or the
// character lacks the skill, the first skill of the record is returned without asking whether the
// character has it. The result is 0 when there is no record or its list is empty.
double SkillHelper::get_skillid_byindex(Character* character, double skillidindex) {
  const CharacterRecord* record =
      layer_.g_datahelper().get_characterdata(character->get_attr(AttrType::ID));
  if (record == nullptr) return 0;
  const OptNum candidate = list_at(record->sk, skillidindex + 1);
  if (candidate && character->has_skill(*candidate)) return std::floor(*candidate);
  return std::floor(record->sk.num(1).value_or(0));
}

// Answers the slot, 0 to 4, that the skill takes in the character's record, or -1 for none. The
// first match wins, so an id listed twice gets its lowest slot.
int SkillHelper::get_skilltype(Character* character, double skillid) {
  if (skillid <= 0) return -1;
  const CharacterRecord* record =
      layer_.g_datahelper().get_characterdata(character->get_attr(AttrType::ID));
  if (record == nullptr) return -1;
  const double level = character->get_val(keys::juexinglevel).as_number(0);
  const NumList& sk = record->sk;
  if (sk.num(1) == skillid) return 0;
  // Slot 1 has two sources: the second skill, or the entry of `jxj` chosen by level. Level 0, also
  // used when the value is not set, reads position 1, and level 2 reads position 7.
  if (sk.num(2) == skillid || list_at(record->jxj, 3 * level + 1) == skillid) return 1;
  // Slots count from 0 and positions from 1, so slots 2 to 4 read positions 3 to 5.
  for (int slot = 2; slot <= 4; ++slot) {
    if (sk.num(static_cast<std::size_t>(slot) + 1) == skillid) return slot;
  }
  return -1;
}

Value SkillHelper::on_releasehpskill(Character* character) {
  return aicontext(layer_).on_releasehpskill(character);
}

// Like the other skill timings below, this is asked of the host's skill controller on each call;
// nothing is kept here.
double SkillHelper::calculate_exec_length(double execid) {
  return aiskillcontroller(layer_).calculate_exec_length(execid);
}

double SkillHelper::calculate_skill_length(double skillid) {
  return aiskillcontroller(layer_).calculate_skilllength(skillid);
}

double SkillHelper::calculate_accu_skill_length(double skillid, double nextaltaccutick) {
  return aiskillcontroller(layer_).calculate_accu_skill_length(skillid, nextaltaccutick);
}

double SkillHelper::calculate_repeat_skill_first_round_tick_length(double skillid) {
  return aiskillcontroller(layer_).calculate_repeat_skill_first_round_tick_length(skillid);
}

double SkillHelper::calculate_energy_skill_first_round_tick_length(double skillid) {
  return aiskillcontroller(layer_).calculate_energy_skill_first_round_tick_length(skillid);
}

double SkillHelper::get_repeatskillmaxrepeattick(Character* character, double skillid) {
  return aiskillcontroller(layer_).get_repeatskillmaxrepeattick(character, skillid);
}

// The host's controller picks the execs for this tick, whereas execute_repeatending_execidintick
// walks the skill's groups itself.
void SkillHelper::execute_execidintick(double skillid, double skilllevel, double deltatick,
                                       Character* character, Character* target) {
  aiskillcontroller(layer_).execute_execidintick(skillid, skilllevel, deltatick, character, target);
}

double SkillHelper::calculate_accumulate_skill_release_length(double skillid) {
  return aiskillcontroller(layer_).calculate_accumulate_skill_release_length(skillid);
}

bool SkillHelper::is_targetignoresilencebyskillid(Character* character, double skillid) {
  return aiskillcontroller(layer_).is_targetignoresilencebyskillid(character, skillid);
}

}  // namespace battleai
