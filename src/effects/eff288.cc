/*
 * Tallies the hurts that rivals deal to a holder, works out how much of each is absorbed, and
 * deals a tally back as a new hurt. check_do() and on_hurt() both write through tally() and
 * count_attacker(); on_trigger() and get_first_mosthpdelta_attacker() read what they stored, and
 * on_clear_data() drops one group. The group id that on_enter() puts in the inner data decides
 * which tally an inner effect feeds. Attackers are sorted at each count, so readers need no sort
 * of their own.
 */
#include "effects/eff288.h"

#include <cmath>
#include <utility>
#include <vector>

#include "battleai/actions/actionhelper.h"
#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/host/hurtparam.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/skills/skillhelper.h"
#include "common/services.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

using Attackers = std::vector<std::pair<double, double>>;  // (myid, largest hurt)

constexpr double kRateScale = 10000;

// Partition of attackers[lo..hi] (positions from 1) around the hurt at hi:
// larger hurts to the front. Ties keep the order this partition gives them.
std::size_t partition(Attackers& attackers, std::size_t lo, std::size_t hi) {
  auto hurt = [&](std::size_t pos) { return attackers[pos - 1].second; };
  const double pivot = hurt(hi);
  std::size_t i = lo - 1;
  std::size_t j = hi + 1;
  while (true) {
    ++i;
    // Both scans stop at a hurt equal to the pivot, so ties get swapped: two attackers with equal
    // hurts change places at each sort. Another sorting method could make
    // strongest_living_attacker() choose differently.
    while (i < hi && hurt(i) > pivot)
      ++i;
    --j;
    while (j > lo && hurt(j) < pivot)
      --j;
    if (j < i) return j;
    std::swap(attackers[i - 1], attackers[j - 1]);
  }
}

void quicksort(Attackers& attackers, std::size_t lo, std::size_t hi) {
  if (hi <= lo) return;
  // The position lies in lo to hi - 1, because the first round swaps and j has moved below hi
  // before the scans cross. Both ranges are therefore shorter than this one and the recursion
  // ends.
  const std::size_t p = partition(attackers, lo, hi);
  quicksort(attackers, lo, p);
  quicksort(attackers, p + 1, hi);
}

// Counts a hurt of `hpdelta` by the attacker of `attackermyid`.
void count_attacker(HurtTally& tally, double attackermyid, double hpdelta) {
  // Strictly larger only: of two attackers with equal hurts, the one counted first stays the
  // leader.
  if (tally.mosthpdelta < hpdelta) {
    tally.mosthpdelta = hpdelta;
    tally.mosthpdelta_attacker = attackermyid;
  }
  Attackers& attackers = tally.attackers;
  bool found = false;
  for (auto& [myid, hurt] : attackers) {
    if (myid != attackermyid) continue;
    if (hpdelta > hurt) hurt = hpdelta;
    found = true;
    break;
  }
  if (!found) attackers.emplace_back(attackermyid, hpdelta);
  if (attackers.size() > 1) quicksort(attackers, 1, attackers.size());
}

double group_of(InnerEffect* innereffect) {
  // An inner effect whose record has no targetattribute has no mid and falls into group 0.
  return innereffect->get_innerdata(keys::mid).as_number(0);
}

void set_optional(InnerEffect* innereffect, Key key, OptNum value) {
  innereffect->set_innerdata(key, value ? Value(*value) : Value());
}

}  // namespace

bool Eff288::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect)) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  const InnerEffectRecord none{};
  const InnerEffectRecord& r = record != nullptr ? *record : none;
  set_optional(innereffect, keys::mid, r.targetattribute);
  set_optional(innereffect, keys::label, r.label);
  innereffect->set_changevalue(default_changevalue(innereffect, r));
  return true;
}

// Creates the table and the tally on first use; find_tally() looks one up without adding an entry.
HurtTally& Eff288::tally(double myid, double mid) {
  auto& all = layer_.g_cachehelper().cache().eff288;
  if (!all) all.emplace();
  return (*all)[myid][mid];
}

const HurtTally* Eff288::find_tally(double myid, double mid) {
  auto& all = layer_.g_cachehelper().cache().eff288;
  if (!all) return nullptr;
  const auto groups = all->find(myid);
  if (groups == all->end()) return nullptr;
  const auto found = groups->second.find(mid);
  return found == groups->second.end() ? nullptr : &found->second;
}

bool Eff288::counts(Character* character, Character* attacker) {
  if (attacker == nullptr) return false;
  const int side = character->get_teamside();
  const int attackerside = attacker->get_teamside();
  return side != attackerside;
}

double Eff288::check_do(Character* character, Character* attacker, double hpdelta) {
  if (!counts(character, attacker)) return 0;
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  if (innereffects.empty()) return 0;
  const double myid = character->get_myid();
  const double attackermyid = attacker->get_myid();
  double absorbed = 0;
  for (InnerEffect* innereffect : innereffects) {
    const double mid = group_of(innereffect);
    const double rate = innereffect->get_changevalue() / kRateScale;
    HurtTally& t = tally(myid, mid);
    t.allhpdelta += hpdelta;
    count_attacker(t, attackermyid, hpdelta);
    // Each inner effect takes its rate from the whole hurt, not from what the others left, and the
    // sum is floored at each step: a hurt of 1002 with two change values of 2500 gives 250, then
    // floor(250 + 250.5) = 500. check_do_simu() must round in the same way to give the same
    // answer.
    if (rate > 0) absorbed = std::floor(absorbed + hpdelta * rate);
    t.hpdeltareduce += absorbed;
  }
  return absorbed;
}

double Eff288::check_do_simu(Character* character, Character* attacker, double hpdelta) {
  if (!counts(character, attacker)) return 0;
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  double absorbed = 0;
  for (InnerEffect* innereffect : innereffects) {
    const double rate = innereffect->get_changevalue() / kRateScale;
    if (rate > 0) absorbed = std::floor(absorbed + hpdelta * rate);
  }
  return absorbed;
}

// Adds to the same tallies as check_do(), so a hurt passed to both is counted twice.
void Eff288::on_hurt(Character* character, Character* attacker, double hpdelta,
                     double inithpdelta) {
  if (!counts(character, attacker)) return;
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  if (innereffects.empty()) return;
  const double myid = character->get_myid();
  const double attackermyid = attacker->get_myid();
  for (InnerEffect* innereffect : innereffects) {
    const double mid = group_of(innereffect);
    HurtTally& t = tally(myid, mid);
    t.allhpdelta += hpdelta;
    count_attacker(t, attackermyid, hpdelta);
    if (hpdelta < inithpdelta) {
      const double changevalue = innereffect->get_changevalue();
      // With inithpdelta 1000, hpdelta 700 and change value 3000 this adds 300 x 3000 / 10000 =
      // 90.
      t.hpdeltareduce =
          std::floor(t.hpdeltareduce + (inithpdelta - hpdelta) * changevalue / kRateScale);
    }
  }
}

bool Eff288::in_dead_action(Character* character) {
  return ActionHelper::is_deadaction(character->get_currentaction());
}

Character* Eff288::strongest_living_attacker(const HurtTally& t) {
  AiContext& context = aicontext(layer_);
  // The recorded leader is tried first, so among equal largest hurts the earliest one wins,
  // whatever order sorting gave the ties.
  if (t.mosthpdelta_attacker) {
    Character* most = context.get_character_by_myid(*t.mosthpdelta_attacker);
    if (most != nullptr && !in_dead_action(most)) return most;
  }
  // The list runs from the largest hurt down, so the first attacker found who is not in a dead
  // action is the strongest one left.
  for (std::size_t i = 0; i < t.attackers.size(); ++i) {
    Character* attacker = context.get_character_by_myid(t.attackers[i].first);
    if (attacker != nullptr && !in_dead_action(attacker)) return attacker;
  }
  return nullptr;
}

Character* Eff288::get_first_mosthpdelta_attacker(Character* character) {
  const double myid = character->get_myid();
  auto& all = layer_.g_cachehelper().cache().eff288;
  if (!all) all.emplace();
  const auto& groups = (*all)[myid];
  // Groups are not compared with each other: a living attacker whose largest hurt is 100 in group
  // 1 is chosen over one with 900 in group 2.
  for (const auto& [mid, t] : groups) {
    Character* attacker = strongest_living_attacker(t);
    if (attacker != nullptr) return attacker;
  }
  return nullptr;
}

void Eff288::on_clear_data(Character* character, double mid) {
  const double myid = character->get_myid();
  auto& all = layer_.g_cachehelper().cache().eff288;
  if (!all) return;
  const auto groups = all->find(myid);
  // If inner effects of this group are still running, the next counted hurt starts a new tally.
  if (groups != all->end()) groups->second.erase(mid);
}

void Eff288::on_trigger(Character* character, double mid, double hurttype, double ratio,
                        double usetype, double low, double high, double skillid, double skill_level,
                        double triggercasterid, InnerEffect* triggereff, double label,
                        Character* target) {
  const double myid = character->get_myid();
  const HurtTally* t = find_tally(myid, mid);
  // Without a tally nothing is dealt, not even the lower limit.
  if (t == nullptr) return;
  if (in_dead_action(target)) return;
  const double counted = usetype == 1 ? t->allhpdelta : t->hpdeltareduce;
  double hpdelta = std::floor(counted * ratio);
  // The upper limit wins when the limits cross: 4000 counted x 0.5 = 2000 is raised to a low of
  // 2500, then cut to a high of 2200.
  if (hpdelta < low) hpdelta = low;
  if (hpdelta > high) hpdelta = high;

  HurtParam param = make_hurtparam(nullptr, skillid, skill_level, hpdelta, hurttype, 0, NORMAL_HIT,
                                   0, false, triggercasterid);
  param.is_fromeffect = true;
  param.alternatehitlabel = label;
  HurtHelper& hurt = layer_.g_hurthelper();
  const HurtResult result = hurt.hurttarget(character, target, param);
  if (result.blockresult != HitResult::HIT_BLOCKED) {
    target->on_hurt(true, kEffect, result.amount, hurttype, character, triggercasterid);
  }
  // HP is read after on_hurt(), so whatever that call does to the target's HP counts; the check
  // runs for a blocked hurt too.
  if (target->get_attr(AttrType::HP) <= 0) {
    const InnerEffectRecord* record = get_innereffdata(layer_, triggereff);
    hurt.characterdeadbyhurt(target, character, skillid, skill_level, 0, 0, record);
  } else {
    layer_.g_skillhelper().on_releasehpskill(target);
  }
}

}  // namespace battleai
