// The attack action: entry, per-tick update, forced end of charging and the
// exits. Ultra casting is in ultracasting.cc.
#include "battleai/actions/attackaction.h"

#include <cmath>

#include "actions/attackkeys.h"
#include "battleai/actions/actionhelper.h"
#include "battleai/actions/thinactions.h"
#include "battleai/bridges/markhelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/layer.h"
#include "battleai/skills/skillhelper.h"
#include "battleai/targets/searchtype.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/owneffects.h"

namespace battleai {

namespace {

using namespace attackkeys;

// Runs one attack of a character from entry to exit, driven by its local tick. impl_enter leaves
// the old action, stores skill, level, start tick and length on the character, and tags it as an
// energy or repeat skill where that applies. update then executes the skill at its offset from the
// start tick, and the round methods or end_of_time start another round, an ending or the next
// action. The running state lives in the character's attributes, values and tags, not in the
// action object, so entry must fill them before the first update and exit must clear the ending
// tags. The endings of repeat skills are kept in the battle cache.
constexpr double kRepeatEndingType = 2;  // repeat type of an ending exec in `exe`
constexpr std::size_t kExeGroup = 4;     // exec id, -, lazy tick, repeat type

// The real search type of the skill (conf 12, floored before decoding).
inline double realsearchtype_of(const SkillRecord& skill) {
  return get_realsearchtype(std::floor(skill.searchtype.value_or(0))).realtype;
}

// The length of one further release of an accumulate, energy or repeat
// skill after its first round.
double release_length(Layer& layer, double skillid) {
  return layer.g_skillhelper().calculate_accumulate_skill_release_length(skillid);
}

// Effect 251 changes the attack speed of every attack entered.
double attackspeed_change(Layer& layer, const OwnEffects& own, Character* character) {
  // A result of 0 also means "leave the attack alone": scaled_total then changes neither the
  // length nor the stored attack speed.
  if (!own.may(eEFFECT_CHANGE_ATTACK_SPEED)) return 0;
  return layer.g_effecthelper().get_eff<eEFFECT_CHANGE_ATTACK_SPEED>().check_do(character, 100);
}

}  // namespace

void AttackAction::enter(Character* character, double seqindex, double skillid, double level,
                         bool is_resetcd, double tickoffset, bool is_ultra) {
  aiactioncontroller(layer_).attackaction_enter(character, seqindex, skillid, level, is_resetcd,
                                                tickoffset, is_ultra);
}

void AttackAction::force_enter(Character* character, double seqindex, double skillid, double level,
                               bool is_resetcd, double tickoffset, bool is_ultra) {
  aiactioncontroller(layer_).attackaction_force_enter(character, seqindex, skillid, level,
                                                      is_resetcd, tickoffset, is_ultra);
}

// Refusals come first, before anything of the old action is touched. After that the order matters:
// the old action is left and cleaned up, then the new action is named, then skill data, ticks and
// tags are written, so that cleanup cannot wipe what belongs to the new attack.
void AttackAction::impl_enter(Character* character, double seqindex, double skillid, double level,
                              bool is_resetcd, double tickoffset, bool is_ultra,
                              bool is_force_enter) {
  (void)is_resetcd;
  // A running attack is replaced only by a forced entry, an ultra, or over
  // an attack that skipped its cool-down.
  if (character->get_currentaction() == ATTACK_ACTION) {
    // This refusal holds for forced entries and ultras too. The tag is set at entry and dropped by
    // update after the first executed tick, so it protects an attack only until it has really
    // begun.
    if (character->has_tag(keys::attacknobrokenwhenenter)) return;
    if (!is_force_enter) {
      if (is_ultra && character->has_tag(keys::nointerruptbyultra)) return;
      const double interval = character->get_attr(AttrType::AInterval);
      // Written before the last refusal below, so a plain attack that is turned away still sets
      // the cool-down. An interval of 0 or less becomes 2.
      character->set_actionatt(ActionAttType::SKILL_ACTION_CD, interval > 0 ? interval : 2);
      if (!is_ultra && !character->has_tag(keys::nocdattack)) return;
    } else {
      // Left for exit(), which consumes the tag and then does not schedule the removal of the
      // follow-skill effects.
      character->add_tag(keys::exitattackbyforceattack);
    }
  }

  AiContext& context = aicontext(layer_);
  if (!context.get_is_fighting()) context.set_is_fighting(true);

  ActionHelper& actions = layer_.g_actionhelper();
  actions.exit_action(character);
  actions.cleanup(character, false);

  if (is_force_enter) {
    // Must be read before set_currentaction and set_starttick below, but after the exit and
    // cleanup, so the values are those which the exit left behind.
    const double oldaction = character->get_currentaction();
    const double oldtotaltick = character->get_totaltick();
    const double oldtick = character->get_localtick();
    character->set_actionatt(ActionAttType::OLD_ACTION, oldaction);
    character->set_actionatt(ActionAttType::OLD_TOTAL_TICK, oldtotaltick);
    character->set_actionatt(ActionAttType::OLD_TICK, oldtick);
  }

  character->set_currentaction(ATTACK_ACTION);
  const double myid = character->get_myid();
  character->set_val(keys::actioncausermyid, myid);

  // The questions about the character's own effects go through its presence
  // set from here on.
  const OwnEffects own(layer_, character);
  // Forced entries and a negative index leave the position in the skill sequence as it was; the
  // dead skill, for one, enters forced with -1.
  if (seqindex > -1 && !is_force_enter) {
    if (own.has(eEFFECT_OTHER_SKLIST)) {
      character->set_skillseqindex2(seqindex);
    } else {
      character->set_skillseqindex(seqindex);
    }
  }

  character->set_actionatt(ActionAttType::SKILL_ID, skillid);
  character->set_actionatt(ActionAttType::SKILL_LV, level);
  // Cleared so that a countdown left from an earlier attack does not run on in update().
  character->set_actionatt(ActionAttType::YINGZHI, 0);

  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid);
  // The character already counts as attacking here, so it has to be sent to idle rather than just
  // left: without a skill there would be no length to end the action.
  if (skill == nullptr) {
    idle_one(character);
    return;
  }

  const double localtick = character->get_localtick();
  // The attack begins at the next tick. At local tick 100 without offset the start is 101, and
  // tick 101 executes offset 0; with a tickoffset of 3 the start is 98, and tick 101 executes
  // offset 3, skipping what lies before it.
  character->set_starttick(localtick + 1 - tickoffset);
  SkillHelper& skills = layer_.g_skillhelper();
  double total = skills.calculate_skill_length(skillid);

  const bool energy = is_energyskill(*skill);
  const bool repeat = is_repeatskill(*skill);
  if (is_accumulateskill(*skill)) {
    // A stored next charge length of 0 or more becomes the current one and decides the total.
    // Otherwise a current value left from an earlier cast is reset to -1, and the ordinary skill
    // length stands.
    const double next = character->get_nextalternateaccumaxtick(skillid);
    if (next >= 0) {
      character->set_currentalternateaccumaxtick(skillid, next);
      total = skills.calculate_accu_skill_length(skillid, next);
    } else if (character->get_currentalternateaccumaxtick(skillid) >= 0) {
      character->set_currentalternateaccumaxtick(skillid, -1);
    }
  } else if (repeat) {
    total = skills.calculate_repeat_skill_first_round_tick_length(skillid);
    const double budget = skills.get_repeatskillmaxrepeattick(character, skillid);
    character->set_val(keys::currentrepeatskillmaxrepeattick, budget);
    // Type 1 gets the no-interrupt tag, which makes update ignore the host's request to stop.
    if (repeatparams_of(*skill).repeattype == 1) {
      character->add_tag(keys::extendrepeatoncrit);
      character->add_tag(keys::repeatskillnointerrupt);
    }
  } else if (energy) {
    total = skills.calculate_energy_skill_first_round_tick_length(skillid);
  }
  // Scaling applies to this first length alone; the lengths that end_of_time and start_ending set
  // later are taken unscaled.
  character->set_totaltick(scaled_total(character, total, own));

  if (is_ultra) character->add_tag(keys::ultraskill);
  if (skill->interruptbyultra == 0) character->add_tag(keys::nointerruptbyultra);
  if (skill->breakwhenenter == 0) character->add_tag(keys::attacknobrokenwhenenter);

  if (energy) {
    character->set_val(keys::currentenergyskillid, skillid);
    character->set_val(keys::currentenergyskilltick, 0.0);
    character->add_tag(keys::energyskill);
    character->add_tag(keys::energyskillfirstround);
  } else if (repeat) {
    character->set_val(keys::currentrepeatskillid, skillid);
    character->set_val(keys::currentrepeatskilltick, 0.0);
    character->add_tag(keys::repeatskill);
    character->add_tag(keys::repeatskillfirstround);
    character->add_tag(keys::repeatskillfirstbasicround);
    context.add_event_listener(kEventCastUltra, character);
  }

  layer_.g_markhelper().execute_effect(character, skillid, level, -1, -1, 0, 0, 0, Value());
  character->on_startcastskill(skillid);

  // Opens the target search of type 26 afresh: nothing confirmed yet. end_of_time sets the flag
  // back to false when the round is over.
  if (!is_force_enter && realsearchtype_of(*skill) == 26) {
    character->set_val(keys::flagfirstfound26target, true);
    character->set_val(keys::firstroundconfirm26target, Value());
  }

  actions.did_enter_action(character, own);
}

// Attack speed scales an attack's ticks only when effect 251 changes it; a
// positive total never drops to 0.
double AttackAction::scaled_total(Character* character, double total, const OwnEffects& own) {
  const double change = attackspeed_change(layer_, own, character);
  if (change == 0) return total;
  const double speed = character->get_attackspeed() + change;
  // The sum is stored even when it is not positive; in that case the length stays unscaled.
  character->set_attackspeed(speed);
  if (!(speed > 0)) return total;
  const double scaled = std::floor(total * speed / 100);
  // A total of 25 at speed 50 gives floor(12.5) = 12. A total of 1 at speed 50 would give 0 and is
  // held at 1.
  return total > 0 && scaled <= 0 ? 1 : scaled;
}

void AttackAction::update(Character* character) {
  const double localtick = character->get_localtick();
  double starttick = character->get_starttick();
  double totaltick = character->get_totaltick();
  if (localtick < starttick) return;

  const double yingzhi = character->get_actionatt(ActionAttType::YINGZHI);
  if (yingzhi > 0) character->set_actionatt(ActionAttType::YINGZHI, yingzhi - 1);

  const double skillid = character->get_actionatt(ActionAttType::SKILL_ID);
  const double level = character->get_actionatt(ActionAttType::SKILL_LV);

  // The host asks a repeat skill to stop: past its first basic round and
  // unless it may not be interrupted, it ends now or plays its ending.
  if (character->has_tag(keys::repeatskill) &&
      !character->has_tag(keys::repeatskillfirstbasicround) &&
      !character->has_tag(keys::repeatskillnointerrupt) &&
      character->has_tag(keys::repeatskillinterrupt)) {
    const RepeatSkillEnding& ending = repeatskillending(skillid);
    if (!ending.has_ending) {
      idle_one(character);
      return;
    }
    // Copied before start_ending runs, because the reference points into the battle cache, which
    // host calls may clear.
    const double endingtick = ending.endingtick;
    start_ending(character, localtick, endingtick);
    // Brings the local copies in line with what start_ending stored. The ending thus starts one
    // tick later: ending_step returns at once in this tick, and no ordinary release is executed in
    // it.
    starttick = localtick + 1;
    totaltick = endingtick;
  }

  if (character->has_tag(keys::repeatskillending)) {
    ending_step(character, localtick, starttick, totaltick, skillid, level);
    return;
  }

  Character* target = character->get_currenttarget();
  aiskillcontroller(layer_).execute_execidintick(skillid, level, localtick - starttick, character,
                                                 target);
  character->erase_tag(keys::attacknobrokenwhenenter);

  if (character->has_tag(keys::energyskill)) {
    // When the round reports an end, the character is already in another action or in the ending,
    // so end_of_time must not run on it as well.
    if (energy_round(character, totaltick)) return;
  } else if (character->has_tag(keys::repeatskill)) {
    if (repeat_round(character, localtick, starttick, totaltick)) return;
  }

  // The comparison is strict: with start 101 and total 30, tick 131 still belongs to the round and
  // end_of_time runs at tick 132, after offset 31 was offered for execution.
  if (starttick + totaltick < localtick) end_of_time(character, localtick, skillid);
}

// After its first round an energy skill pays its cost every tick and ends
// when energy runs out or its tick budget is spent. True when it ended.
bool AttackAction::energy_round(Character* character, double totaltick) {
  const double skillid = character->get_val(keys::currentenergyskillid).as_number();
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid);
  if (skill == nullptr) return false;
  double maxticks = totaltick;
  // The first cast parameter is the tick budget; without a list the length of the current round
  // serves instead.
  if (skill->castparams.is_list() && !skill->castparams.list().empty()) {
    maxticks = skill->castparams.list()[0];
  }
  // Neither cost nor count applies until end_of_time drops this tag at the end of the first round.
  if (character->has_tag(keys::energyskillfirstround)) return false;

  const double energy = character->get_attr(AttrType::Energy);
  character->update_energy(energy - skill->energycost.value_or(0));
  const double count = character->get_val(keys::currentenergyskilltick).as_number() + 1;
  character->set_val(keys::currentenergyskilltick, count);
  // Read back after the payment, so the decision rests on what update_energy really left. With a
  // budget of 50 the skill ends when the count reaches 51.
  const double left = character->get_attr(AttrType::Energy);
  if (left <= 0 || maxticks < count) {
    character->add_tag(keys::attacknotinterrupt);
    idle_one(character);
    return true;
  }
  return false;
}

// A repeat skill counts its ticks; once the budget is spent it ends or
// plays its ending. True when the tick is done.
bool AttackAction::repeat_round(Character* character, double localtick, double starttick,
                                double totaltick) {
  double count = character->get_val(keys::currentrepeatskilltick).as_number();
  // Offsets from the total onwards are not counted. A round of 20 ticks adds 20, for offsets 0 to
  // 19, although the round is left only at offset 21.
  if (localtick - starttick < totaltick) {
    count += 1;
    character->set_val(keys::currentrepeatskilltick, count);
  }
  const double repeatskillid = character->get_val(keys::currentrepeatskillid).as_number();
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(repeatskillid);
  const RepeatParams params = skill ? repeatparams_of(*skill) : RepeatParams();
  const double budget = character->get_val(keys::currentrepeatskillmaxrepeattick).as_number();
  // The ready ticks come on top of the budget: budget 60 and readytick 10 end the repeats when the
  // count reaches 71. If the skill record is not found, the parameters are 0 and the budget stands
  // alone.
  if (budget + params.readytick < count) {
    const RepeatSkillEnding& ending = repeatskillending(repeatskillid);
    if (!ending.has_ending) {
      character->add_tag(keys::attacknotinterrupt);
      idle_one(character);
    } else {
      const double endingtick = ending.endingtick;
      start_ending(character, localtick, endingtick, true);
    }
    return true;
  }
  // For type 2 the skill becomes open to a stop request here: basictick 20 and readytick 10 drop
  // the tag at count 31. Until then update passes the request over.
  if (params.repeattype == 2 && params.basictick + params.readytick < count) {
    character->erase_tag(keys::repeatskillfirstbasicround);
  }
  return false;
}

// The action's time is over: another release of an accumulate, energy or
// repeat skill, or the action selector chooses again.
void AttackAction::end_of_time(Character* character, double localtick, double skillid) {
  if (const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid)) {
    const double realtype = realsearchtype_of(*skill);
    if (realtype == 41) {
      character->set_val(keys::mattackconfirmedtarget, false);
    } else if (realtype == 26) {
      character->set_val(keys::flagfirstfound26target, false);
    }
  }
  if (character->has_tag(keys::repeatattacking)) {
    // Each further release takes 2 from the stored count. A count of 5 gives releases at 3 and at
    // 1; the next step gives -1 and falls through to the choice of a new action.
    const double count = character->get_actionatt(ActionAttType::ACCU_ATTACK_REPEAT) - 2;
    if (count > 0) {
      character->set_starttick(localtick + 1);
      const double length =
          layer_.g_skillhelper().calculate_accumulate_skill_release_length(skillid);
      character->set_totaltick(length);
      character->set_actionatt(ActionAttType::ACCU_ATTACK_REPEAT, count);
      return;
    }
  }
  // An energy skill never reaches the selector from here: rounds follow each other until
  // energy_round ends it. The release length is set once, after the first round, and then stays in
  // force.
  if (character->has_tag(keys::energyskill)) {
    character->set_starttick(localtick + 1);
    if (character->has_tag(keys::energyskillfirstround)) {
      character->erase_tag(keys::energyskillfirstround);
      character->set_totaltick(release_length(layer_, skillid));
    }
    return;
  }
  // Restarts the clock only; the tick count and the budget carry on over the rounds, and
  // repeat_round decides when they are spent.
  if (character->has_tag(keys::repeatskill)) {
    character->set_starttick(localtick + 1);
    character->set_totaltick(release_length(layer_, skillid));
    character->erase_tag(keys::repeatskillfirstround);
    return;
  }
  character->add_tag(keys::attacknotinterrupt);
  layer_.g_actionhelper().action_selector(character);
}

// The ending of a repeat skill starts at the next tick; `is_budgetspent`
// notes that the repeats ran out rather than being interrupted.
void AttackAction::start_ending(Character* character, double localtick, double endingtick,
                                bool is_budgetspent) {
  // Dropping this tag keeps repeat_round from counting on, and keeps force_end_accu from starting
  // the ending a second time.
  character->erase_tag(keys::repeatskill);
  character->add_tag(keys::repeatskillending);
  if (is_budgetspent) character->add_tag(keys::repeatskillnotinterruptbeforeending);
  character->set_starttick(localtick + 1);
  character->set_totaltick(endingtick);
}

void AttackAction::ending_step(Character* character, double localtick, double starttick,
                               double totaltick, double skillid, double level) {
  if (localtick < starttick) return;
  Character* target = character->get_currenttarget();
  layer_.g_skillhelper().execute_repeatending_execidintick(skillid, level, localtick - starttick,
                                                           character, target);
  if (starttick + totaltick < localtick) {
    // Only an ending reached through a spent budget counts as an uninterrupted attack; one started
    // by a stop request or by force_end_accu goes to idle without the tag.
    if (character->has_tag(keys::repeatskillnotinterruptbeforeending)) {
      character->add_tag(keys::attacknotinterrupt);
    }
    idle_one(character);
  }
}

bool AttackAction::force_end_accu(Character* character) {
  // Handles a repeat skill that has an ending, which then plays from the next tick. A repeat skill
  // without one, and any other charging skill, is left to the controller.
  if (character->has_tag(keys::repeatskill)) {
    const double skillid = character->get_val(keys::currentrepeatskillid).as_number();
    const RepeatSkillEnding& ending = repeatskillending(skillid);
    if (ending.has_ending) {
      const double endingtick = ending.endingtick;
      const double localtick = character->get_localtick();
      start_ending(character, localtick, endingtick);
      return true;
    }
  }
  return aiactioncontroller(layer_).attackaction_forceendaccu(character);
}

// Worked out once per skill and kept, including the answer "no ending" for an unknown skill. The
// returned reference belongs to the cache, so callers copy what they need before calling further.
const RepeatSkillEnding& AttackAction::repeatskillending(double skillid) {
  BattleCache& cache = layer_.g_cachehelper().cache();
  if (!cache.repeatskillending) cache.repeatskillending.emplace();
  NumberMap<RepeatSkillEnding>& endings = *cache.repeatskillending;
  if (auto it = endings.find(skillid); it != endings.end()) return it->second;

  RepeatSkillEnding ending;
  if (const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid)) {
    SkillHelper& skills = layer_.g_skillhelper();
    const NumList& exe = skill->exe;
    // Only whole groups are read: a list of 10 numbers gives the groups at 0 and 4, and the last
    // two numbers are ignored.
    for (std::size_t group = 0; group + kExeGroup <= exe.size(); group += kExeGroup) {
      const double execid = exe[group];
      if (!(execid > 0) || exe[group + 3] != kRepeatEndingType) continue;
      const double length = skills.calculate_exec_length(execid);
      const double tick = exe[group + 2] + length;
      // The ending lasts until its latest exec is over. Execs with lazy tick 5 and length 20, and
      // lazy tick 12 and length 10, finish at 25 and 22, so the ending tick is 25.
      if (!ending.has_ending || tick > ending.endingtick) ending.endingtick = tick;
      ending.has_ending = true;
    }
  }
  // The cache may have been cleared by a host call above: reach it again.
  BattleCache& now = layer_.g_cachehelper().cache();
  if (!now.repeatskillending) now.repeatskillending.emplace();
  return now.repeatskillending->emplace(skillid, ending).first->second;
}

void AttackAction::idle_one(Character* character) {
  layer_.g_actionhelper().idleaction().enter(character, 1, character);
}

void AttackAction::on_exit(Character* character) {
  aiactioncontroller(layer_).attackaction_exit(character);
  // A leftover ending tag would send the next attack straight into ending_step, and its skill
  // would not be executed.
  character->erase_tag(keys::repeatskillending);
  character->erase_tag(keys::repeatskillnotinterruptbeforeending);
}

void AttackAction::exit(Character* character) {
  on_exit(character);
  if (character->has_tag(keys::exitattackbyforceattack)) {
    character->erase_tag(keys::exitattackbyforceattack);
  } else if (character->get_tag(keys::foskeffcnt) > 0) {
    // Lets the delayed task hold the layer itself instead of this action object.
    Layer& layer = layer_;
    layer_.g_aihelper().add_schedule_task(
        [&layer, character] { aieffectcaster(layer).kill_follow_skill_tick_effect(character); });
  }
}

}  // namespace battleai
