// The engine's host services.
#include "services.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/hurt/hurtenums.h"
#include "battleai/layer.h"
#include "battleai/platform.h"
#include "battleai/targets/targethelper.h"

namespace battleai::engine {

// --- EngineContext

std::optional<std::string> EngineContext::get_string_from_file(const std::string& path) {
  // Hands the optional on as it is: an unreadable file is an empty answer here, while read_file in
  // source.cc turns the same result into a ScenarioError.
  return read_regular_file(path);
}

// Null counts as not in the battle. The fighting() test is the one World::summon applies to a
// summoner.
bool EngineContext::is_characterinbattlefield(Character* c) {
  return c != nullptr && as_engine(c)->fighting();
}

// The living of a side's current cluster are its roster's.
TeamAliveInfo EngineContext::get_team_alive_info(int side, double cluster) {
  TeamAliveInfo info;
  // For the cluster a side is currently fighting with, the size of the roster's living list saves
  // the walk over all characters below. Code that takes a character out must therefore keep the
  // roster current, as put_to_sleep does through roster_changed, or the two ways of counting drift
  // apart.
  if ((side == kOur || side == kEnemy) && cluster == w_->current_cluster(side)) {
    info.alive_count = static_cast<double>(w_->roster(side).living.size());
    return info;
  }
  for (const auto& c : w_->characters) {
    if (c->get_teamside() == side && c->clusternum() == cluster && !c->out()) info.alive_count += 1;
  }
  return info;
}

// Looks the list up with find, so asking for an unknown type, side and cluster gives an empty list
// and creates no entry. The bool is not read.
CharacterList EngineContext::get_teamlist(int listtype, int side, double cluster, bool) {
  const auto it =
      w_->teamlists.find({static_cast<double>(listtype), static_cast<double>(side), cluster});
  if (it == w_->teamlists.end()) return {};
  // The answer is built from a copy held in the member, so a join or removal in teamlists while
  // the caller walks its list does not disturb it. The next call that finds a list overwrites the
  // member.
  list_ = it->second;
  return list_;
}

void EngineContext::add_character_to_cluster(int listtype, int side, double cluster, Character* c,
                                             bool) {
  // The index operator creates the list at its first join, so no list has to be set up beforehand.
  std::vector<Character*>& list =
      w_->teamlists[{static_cast<double>(listtype), static_cast<double>(side), cluster}];
  // Room for every character there may be, so that joins do not grow it.
  if (list.capacity() < w_->list_room) list.reserve(w_->list_room);
  // A second join of the same character is ignored. Without this it would stand in the list twice;
  // as it is, the list keeps one entry per character in order of joining.
  for (Character* each : list) {
    if (each == c) return;
  }
  list.push_back(c);
}

void EngineContext::remove_character_from_cluster(int listtype, int side, double cluster,
                                                  Character* c, bool) {
  const auto it =
      w_->teamlists.find({static_cast<double>(listtype), static_cast<double>(side), cluster});
  if (it == w_->teamlists.end()) return;
  // The others keep their order, and an emptied list stays in the map with its reserved room for
  // later joins.
  std::erase(it->second, c);
}

void EngineContext::execute_exec(double execid, double skillid, double skill_level,
                                 Character* source, Projectile* projectile, Character* target,
                                 double, std::optional<bool>, std::optional<double> markid) {
  const double sourcemyid = source != nullptr ? source->get_myid() : 0;
  const double targetmyid = target != nullptr ? target->get_myid() : 0;
  // The event goes out before the exec runs, so it precedes whatever events the exec itself
  // causes. A missing source or target is recorded as id 0.
  w_->emit(EventKind::kExec, sourcemyid, targetmyid, execid, skillid, skill_level, 2);
  w_->execute(execid, skillid, skill_level, source, projectile, target, markid);
}

void EngineContext::schedule_execute(double execid, double skillid, double skill_level,
                                     Character* source, Projectile*, Character* target, double,
                                     bool, double waitticks) {
  // Unlike execute_exec, this emits no event and drops the projectile: the world gets only the
  // numbers, the two characters and the wait.
  w_->schedule(execid, skillid, skill_level, source, target, waitticks);
}

void EngineContext::Callback::character_did_cast_ultra_skill(double myid, double, int,
                                                             double resulttype) {
  EngineCharacter* c = w_->character(myid);
  if (c == nullptr) return;
  c->stats.ultras += 1;
  // The callback's arguments do not include the skill, so it is read from the character's action
  // attributes, which must still hold the cast when this is called.
  const double skillid = c->actionatt[ActionAttType::SKILL_ID];
  w_->emit(EventKind::kUltra, myid, 0, skillid, resulttype, 0, 0);
}

// --- EngineActionController

void EngineActionController::enter_idleaction(Character* c, double ticks, Character*) {
  w_->enter_action(as_engine(c), IDLE_ACTION, ticks);
}

void EngineActionController::enter_moveaction(Character* c) {
  // Moves and turns are entered with a length of 1, while idle and out-of-control actions take
  // their caller's ticks.
  w_->enter_action(as_engine(c), MOVE_ACTION, 1);
}

void EngineActionController::enter_turnaction(Character* c) {
  EngineCharacter* e = as_engine(c);
  w_->enter_action(e, TURN_ACTION, 1);
  // Flipped after the action is entered, so enter_action still sees the old direction.
  e->direction = -e->direction;
}

void EngineActionController::outofcontrolaction_enter(Character* c, double ticks, int action,
                                                      Character*) {
  // The action number is the caller's, so this one entry serves every out-of-control action; the
  // causer is not read.
  w_->enter_action(as_engine(c), action, ticks);
}

// Only x decides the facing. A character at x 100 with its target at 60 has dx -40 and faces -1.
// At equal x the direction stays as it was, so it never becomes 0, which awake_summon would
// multiply into a summon's offset.
void EngineActionController::forceturntotarget(Character* c, Character* target) {
  if (c == nullptr || target == nullptr) return;
  EngineCharacter* e = as_engine(c);
  const double dx = as_engine(target)->attrs[AttrType::X] - e->attrs[AttrType::X];
  if (dx > 0) e->direction = 1;
  if (dx < 0) e->direction = -1;
}

void EngineActionController::attackaction_enter(Character* c, double seqindex, double skillid,
                                                double level, bool is_resetcd, double tickoffset,
                                                bool is_ultra) {
  // The engine has no attack entry of its own: the layer's runs whatever
  // is_attackaction_enter_bylayer says. Only an attack that started (the
  // layer's on_startcastskill) is an action entered.
  EngineCharacter* e = as_engine(c);
  // The counter is taken before the call because impl_enter's outcome is only visible through it.
  // If it is 4 before and still 4 after, no attack started and no event is emitted.
  const double starts = e->attack_starts;
  w_->layer->g_actionhelper().attackaction().impl_enter(w_->to_layer(c), seqindex, skillid, level,
                                                        is_resetcd, tickoffset, is_ultra, false);
  if (e->attack_starts != starts)
    w_->emit(EventKind::kAction, e->myid_, 0, skillid, e->totaltick, 0, e->action);
}

// Differs from attackaction_enter only in the last argument to impl_enter, true here. A forced
// entry is still checked through attack_starts, so it too emits its event only when an attack
// began.
void EngineActionController::attackaction_force_enter(Character* c, double seqindex, double skillid,
                                                      double level, bool is_resetcd,
                                                      double tickoffset, bool is_ultra) {
  EngineCharacter* e = as_engine(c);
  const double starts = e->attack_starts;
  w_->layer->g_actionhelper().attackaction().impl_enter(w_->to_layer(c), seqindex, skillid, level,
                                                        is_resetcd, tickoffset, is_ultra, true);
  if (e->attack_starts != starts)
    w_->emit(EventKind::kAction, e->myid_, 0, skillid, e->totaltick, 0, e->action);
}

namespace {

// The tags of a skill kind's state.
constexpr std::array<Key, 14> kAttackStateTags = {keys::energyskill,
                                                  keys::energyskillfirstround,
                                                  keys::repeatskill,
                                                  keys::repeatskillfirstround,
                                                  keys::repeatskillfirstbasicround,
                                                  keys::repeatskillinterrupt,
                                                  keys::repeatskillnointerrupt,
                                                  keys::extendrepeatoncrit,
                                                  keys::repeatattacking,
                                                  keys::ultraskill,
                                                  keys::nointerruptbyultra,
                                                  keys::attacknobrokenwhenenter,
                                                  keys::attacknotinterrupt,
                                                  keys::nocdattack};

}  // namespace

// Leaving an attack ends the state its skill kind put on the character.
void EngineActionController::attackaction_exit(Character* c) {
  EngineCharacter* e = as_engine(c);
  e->accu = {};
  // The whole list is erased whatever kind of skill was running, so the exit need not know which
  // it was. A new tag that should end with the attack has to be added to kAttackStateTags, or it
  // stays on the character afterwards.
  for (const Key& tag : kAttackStateTags)
    e->tags.erase(tag);
}

double EngineActionController::distance_to_character(Character* a, Character* b) {
  // A missing character gives distance 0, which a caller cannot tell from two characters on the
  // same spot.
  if (a == nullptr || b == nullptr) return 0;
  const EngineCharacter* p = as_engine(a);
  const EngineCharacter* q = as_engine(b);
  const double dx = q->attrs[AttrType::X] - p->attrs[AttrType::X];
  const double dy = q->attrs[AttrType::Y] - p->attrs[AttrType::Y];
  // Straight-line distance over both axes: 30 apart in x and 40 in y gives 50.
  return std::sqrt(dx * dx + dy * dy);
}

CharacterList EngineActionController::search_target_by_skill(double skillid, Character* skillcaster,
                                                             Character* source, Character* target,
                                                             bool) {
  return w_->search_by_skill(skillid, skillcaster, source, target);
}

// --- EngineSkillController

// The alternate charge replaces the record's.
double EngineSkillController::calculate_accu_skill_length(double skillid, double nextaltaccutick) {
  // A fractional charge is cut to whole ticks, and zero or a negative one adds nothing: a release
  // length of 20 with a charge of 7.9 gives 27.
  return w_->release_length(skillid) + (nextaltaccutick > 0 ? std::floor(nextaltaccutick) : 0);
}

double EngineSkillController::get_repeatskillmaxrepeattick(Character*, double skillid) {
  // The repeat budget is the basic tick count of the cast parameters
  // (position 2 of [_, basic, ready, type]).
  const SkillRecord* skill = w_->skill(skillid);
  // An unknown skill, or cast parameters that are not a list, has a budget of 0, as has a list
  // without a number at that position. Positions count from 1.
  if (skill == nullptr || !skill->castparams.is_list()) return 0;
  return skill->castparams.list().num(2).value_or(0);
}

void EngineSkillController::execute_execidintick(double skillid, double skill_level,
                                                 double deltatick, Character* c,
                                                 Character* target) {
  w_->run_attack_execs(skillid, skill_level, deltatick, as_engine(c), target);
}

// --- EngineEffectCaster

const EffectSet* EngineEffectCaster::get_present_effects(Character* c) {
  // Points at the character's own set and not at a copy, so what the caller sees follows later
  // changes to that character's effects.
  return c != nullptr ? &as_engine(c)->present_effects() : nullptr;
}

void EngineEffectCaster::change_special_effect(Character* c, int effect, double param) {
  for (EngineInnerEffect* e : as_engine(c)->effects) {
    // Erased effects can still be in the list and are passed over. Only the first running effect
    // of the number is changed: with param -3 a changevalue of 10 becomes 7, and a second effect
    // of that number keeps its value. With none running, nothing happens.
    if (e->exec.effect == effect && !e->erased) {
      e->changevalue += param;
      return;
    }
  }
}

void EngineEffectCaster::zero_special_effect(Character* c, int effect) {
  // Ends effects by number alone, whichever exec put them on; dispel_innereffect also asks for the
  // exec.
  w_->end_effects_of(as_engine(c), effect);
}

void EngineEffectCaster::dispel_innereffect(Character* target, double execid, int effect) {
  EngineCharacter* t = as_engine(target);
  for (std::size_t i = 0; i < t->effects.size(); ++i) {
    EngineInnerEffect* e = t->effects[i];
    if (e->exec.effect == effect && e->exec.execid == execid && !e->erased) {
      w_->end_innereffect(e);
      // The loop's increment wraps this largest value round to 0, so the scan resumes at the first
      // element. It comes to an end because an ended effect is either erased or gone from the list
      // and is not matched again.
      i = static_cast<std::size_t>(-1);  // the list changed: start again
    }
  }
}

double EngineEffectCaster::innereffect_apply_hpchange(Character* source, Projectile*,
                                                      Character* target, double, double, int attr,
                                                      double change, double, double, InnerEffect*) {
  // Only HP needs the source and the world's own handling; every other attribute is a plain
  // addition on the target.
  if (attr != AttrType::HP) return innereffect_apply_nonehpchange(target, attr, change);
  return w_->apply_hpchange(source, target, change);
}

double EngineEffectCaster::innereffect_apply_nonehpchange(Character* target, int attr,
                                                          double value) {
  const double before = target->get_attr(attr);
  target->set_attr(attr, before + value);
  // Read back so that the result is the change that took hold, not the one asked for. Should
  // set_attr hold a value at 100, adding 30 to 90 returns 10.
  const double after = target->get_attr(attr);
  return after - before;
}

Value EngineEffectCaster::check_do_266(Character* c) {
  // The negative answer is an empty Value, not a false one.
  return w_->stunned(as_engine(c)) ? Value(true) : Value();
}

// --- Summons, labels, statistics

void EngineSummonController::init_summonpool(SummonCaster* caster, Character*, double,
                                             int pooltype) {
  // The cast needs a caster made by the engine; World::summon passes those from its own store.
  if (caster != nullptr) static_cast<EngineSummonCaster*>(caster)->pooltype = pooltype;
}

// A group's maximum less its living summons of the character (0 at
// least); an exec without a group has no limit of its own (99).
double EngineSummonController::get_group_summon_available_count(double, Character* character,
                                                                double execid) {
  const SummonExecRecord* record = w_->layer->g_datahelper().get_summonexecdata(execid);
  const std::optional<SummonGroup> group = record != nullptr ? record->conf_group() : std::nullopt;
  if (!group || !(group->id > 0) || character == nullptr) return 99;
  // The count covers every caster of this summoner with the group's id, not just one. A maximum of
  // 3 with 1 living leaves 2, and with 5 living the answer is 0, not -2.
  return std::max(0.0, group->value - w_->group_count(character->get_myid(), group->id));
}

void EngineHitLabel::execute(double labelid, double number, Character* c) {
  // A label without a character is still reported, under id 0.
  w_->emit(EventKind::kLabel, c != nullptr ? c->get_myid() : 0, 0, labelid, number, 0, 0);
}

// Books one HP change on both sides and in the event log. Source and target may each be null; the
// side that is missing is skipped and appears as 0 in the event. The skill is not an argument but
// the world's current_skillid, so that must be set before the change is booked.
void EngineBattleStat::append_hurt(Character* source, double hurttype, double hpdelta,
                                   Character* target) {
  EngineCharacter* s = source != nullptr ? as_engine(source) : nullptr;
  EngineCharacter* t = target != nullptr ? as_engine(target) : nullptr;
  if (hurttype == HEALING_HURT_TYPE) {
    if (s != nullptr) s->stats.heals_given += hpdelta;
    if (s != nullptr) s->stats.tally(w_->current_skillid).heals += hpdelta;
    if (t != nullptr) t->stats.heals_received += hpdelta;
  } else {
    if (s != nullptr) s->stats.hurt_dealt += hpdelta;
    if (s != nullptr) s->stats.add_hurt(w_->current_skillid, hpdelta);
    if (t != nullptr) t->stats.hurt_taken += hpdelta;
    // Kept apart from the source's own tally, so the skill's total in the world also counts hurt
    // that has no source.
    w_->add_skill_hurt(w_->current_skillid, hpdelta);
    // Each positive hurt overwrites the last, so at death killer names the latest source to have
    // hurt the target. A hurt of 0 or one without a source leaves it alone.
    if (t != nullptr && s != nullptr && hpdelta > 0) t->killer = s->myid_;
  }
  w_->emit(EventKind::kStat, s != nullptr ? s->myid_ : 0, t != nullptr ? t->myid_ : 0, hurttype,
           hpdelta, 0, 0);
}

}  // namespace battleai::engine
