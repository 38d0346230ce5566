// The hit round table and the defence formula.
#include <cmath>
#include <initializer_list>

#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/hurt/hurthelper.h"
#include "hurt/fightparams.h"
#include "hurt/hurteffects.h"

namespace battleai {

namespace {

// False for healing as well, so chprob and getoriginalavoidancehurt read the magical attributes
// and parameters for a heal.
bool is_physical(double hurttype) {
  return hurttype == PHYSICAL_HURT_TYPE;
}

// A healing hurt between characters of the same CD_TEAMSIDE.
bool is_friendly_heal(Character* source, Character* target, double hurttype) {
  if (hurttype != HEALING_HURT_TYPE) return false;
  const Value sourceside = source->get_data(CD_TEAMSIDE);
  const Value targetside = target->get_data(CD_TEAMSIDE);
  return sourceside == targetside;
}

// numerator / denominator, except that 0 / 0 is 0: a source without the
// attribute, at level 0, over parameters that leave the denominator 0, gets
// nothing from the term instead of a NaN that no bound would catch (NaN
// passes every clamp, makes every draw critical, and turns a hurt into NaN
// hit points). Any other quotient is the plain division.
double ratio(double numerator, double denominator) {
  if (numerator == 0 && denominator == 0) return 0;
  return numerator / denominator;
}

struct Bounds {
  double low, high;
};

// Effect 275 on the source widens a dodge or critical probability to [0, 100].
Bounds probability_bounds(Layer& layer, Character* source, const FightParams& p,
                         RoundTable::Asks& asks) {
  // The presence test comes first, so the effect is asked only when the source may have one of its
  // numbers. Otherwise the configured p7 and p8 hold.
  if (asks() && hurteff::ignore_fight_param_limit(layer, source) > 0) return {0, 100};
  return {p.p7, p.p8};
}

// The numbers the round table asks about, of the source and of the target.
// No call among its questions can change effects.
constexpr EffectSet numbers_of(std::initializer_list<int> numbers) {
  EffectSet set;
  for (const int n : numbers)
    set.add(n);
  return set;
}
// Must list each effect asked about behind ofsource(). One left out would be skipped whenever the
// source has none of the others, and its bonus would silently be lost. The same rule ties the set
// below to oftarget().
constexpr EffectSet kSourceNumbers =
    numbers_of({eEFFECT_BAHIT_ADD, eEFFECT_MAHIT_ADD, eEFFECT_IGNORE_FIGHT_PARAM_LIMIT,
                eEFFECT_BYPASS_AVOID, eEFFECT_BACRIT_ADD, eEFFECT_MACRIT_ADD});
constexpr EffectSet kTargetNumbers =
    numbers_of({eEFFECT_BAAVOID_ADD, eEFFECT_MAAVOID_ADD, eEFFECT_PHYCRIT_REDUCE_ADD,
                eEFFECT_MAGCRIT_REDUCE_ADD, eEFFECT_PHYCRIT_PROB_REDUCE_ADD,
                eEFFECT_MAGCRIT_PROB_REDUCE_ADD});

}  // namespace

RoundTable::RoundTable(Layer& layer)
    : layer_(layer), params_(std::make_unique<FightParamCache>()) {}

// Defined here, where FightParamCache is a complete type, as the unique_ptr needs in order to
// delete it.
RoundTable::~RoundTable() = default;

// The indices used in this file come in pairs, physical first: 1 and 2 for defence, 3 and 4 for
// miss, 5 and 6 for dodge, 7 and 8 for critical.
const FightParams& RoundTable::params(int index) {
  return params_->get(layer_, index);
}

// A yes only means that one of the numbers may be present; the caller still asks the effect itself
// for its value.
bool RoundTable::Asks::test() const {
  // (Each set a constant of its own test, so that its empty words drop out.)
  EffectPresence& presence = layer_.g_effecthelper().presence();
  return source_ ? presence.may_any(character_, kSourceNumbers)
                 : presence.may_any(character_, kTargetNumbers);
}

// Shares one pair of Asks among the three questions. That holds only while nothing asked in
// between can change effects; a question that could would need Asks of its own.
RoundTable::Probabilities RoundTable::calc_all(Character* source, Character* target,
                                               double hurttype) {
  Asks ofsource(layer_, source, true);
  Asks oftarget(layer_, target, false);
  Probabilities p{};
  p.miss = missprob(source, target, hurttype, ofsource);
  p.escape = escprob(source, target, hurttype, ofsource, oftarget);
  p.critical = chprob(source, target, hurttype, ofsource, oftarget);
  return p;
}

double RoundTable::calc_missprob(Character* source, Character* target, double hurttype) {
  Asks ofsource(layer_, source, true);
  return missprob(source, target, hurttype, ofsource);
}

double RoundTable::calc_escprob(Character* source, Character* target, double hurttype) {
  Asks ofsource(layer_, source, true);
  Asks oftarget(layer_, target, false);
  return escprob(source, target, hurttype, ofsource, oftarget);
}

double RoundTable::calc_chprob(Character* source, Character* target, double hurttype) {
  Asks ofsource(layer_, source, true);
  Asks oftarget(layer_, target, false);
  return chprob(source, target, hurttype, ofsource, oftarget);
}

// Example with p1 = 10, p2 = 20, p3 = 10, p4 = 0, p5 = 0.5, p6 = 1: a hit of 100 at level 10
// against level 12 gives 10 - 2000 / 200 + 2 * 0.5 = 1. More hit lowers the result, a higher
// target level raises it. Healing never misses.
double RoundTable::missprob(Character* source, Character* target, double hurttype,
                            Asks& ofsource) {
  if (hurttype == HEALING_HURT_TYPE) return 0;
  const bool physical = is_physical(hurttype);
  const double hitp1 = source->get_attr(physical ? AttrType::BAHit : AttrType::MAHit);
  const FightParams& p = params(physical ? 3 : 4);
  const double sourcelv = hurteff::attr(layer_, source, AttrType::Lv);
  const double targetlv = hurteff::attr(layer_, target, AttrType::Lv);
  double missprob = p.p1 - ratio(p.p2 * hitp1, hitp1 * p.p6 + p.p3 * sourcelv + p.p4) +
                    (targetlv - sourcelv) * p.p5;
  // Bounded twice: hit_add receives a value already within the bounds, and its result can push the
  // difference out again.
  missprob = clamp_bounds(missprob, p.p7, p.p8);
  missprob = missprob - (ofsource() ? hurteff::hit_add(layer_, physical, source, missprob) : 0);
  return clamp_bounds(missprob, p.p7, p.p8);
}

double RoundTable::escprob(Character* source, Character* target, double hurttype,
                           Asks& ofsource, Asks& oftarget) {
  if (hurttype == HEALING_HURT_TYPE) return 0;
  const bool physical = is_physical(hurttype);
  const double escp2 =
      target->get_attr(physical ? AttrType::BADodge : AttrType::MADodge);
  const FightParams& p = params(physical ? 5 : 6);
  const double targetlv = hurteff::attr(layer_, target, AttrType::Lv);
  const double sourcelv = hurteff::attr(layer_, source, AttrType::Lv);
  double escprob =
      ratio(p.p1 * escp2, escp2 * p.p5 + p.p2 * targetlv + p.p3) + (targetlv - sourcelv) * p.p4;
  // Fetched once and used for both clamps, so a source with effect 275 gets the wide range before
  // and after the target's bonus.
  const Bounds bounds = probability_bounds(layer_, source, p, ofsource);
  escprob = clamp_bounds(escprob, bounds.low, bounds.high);
  escprob = escprob + (oftarget() ? hurteff::avoid_add(layer_, physical, target, escprob) : 0);
  escprob = clamp_bounds(escprob, bounds.low, bounds.high);
  // Comes after the last clamp, so that the probability is 0 even when the lower bound p7 is above
  // it.
  if (ofsource() && hurteff::bypass_avoid(layer_, source) > 0) escprob = 0;
  return escprob;
}

double RoundTable::chprob(Character* source, Character* target, double hurttype,
                          Asks& ofsource, Asks& oftarget) {
  // A heal on the same side skips the target's critical reductions and its resistance; a heal
  // across sides meets them like a hurt.
  const bool friendly = is_friendly_heal(source, target, hurttype);
  const bool physical = is_physical(hurttype);
  double chp1 = source->get_attr(physical ? AttrType::BACrit : AttrType::MACrit);
  if (!friendly) {
    // Asked with the source's full critical value, before the resistance comes off; swapping the
    // two steps would change what the effect is given.
    chp1 = chp1 + (oftarget() ? hurteff::crit_reduce_add(layer_, physical, target, chp1) : 0);
    const double resist =
        target->get_attr(physical ? AttrType::BACritResist : AttrType::MACritResist);
    chp1 = chp1 - resist;
  }
  // Resistance can cancel the attribute but not turn it negative: 50 against a resistance of 80
  // counts as 0, which leaves only the level term when the denominator is not 0.
  if (chp1 < 0) chp1 = 0;
  const FightParams& p = params(physical ? 7 : 8);
  const double sourcelv = hurteff::attr(layer_, source, AttrType::Lv);
  const double targetlv = hurteff::attr(layer_, target, AttrType::Lv);
  // The level term runs the other way from the one in escprob: here a higher source level raises
  // the chance.
  double chprob =
      ratio(p.p1 * chp1, chp1 * p.p5 + p.p2 * sourcelv + p.p3) + (sourcelv - targetlv) * p.p4;
  const Bounds bounds = probability_bounds(layer_, source, p, ofsource);
  chprob = clamp_bounds(chprob, bounds.low, bounds.high);
  // Not clamped until the target's reduction is in. With bounds of 0 to 50, 45 + 20 = 65 and a
  // reduction of -10 give 55, then 50; a clamp in between would give 40.
  chprob = chprob + (ofsource() ? hurteff::crit_add(layer_, physical, source, chprob) : 0);
  if (!friendly) {
    chprob = chprob +
             (oftarget() ? hurteff::crit_prob_reduce_add(layer_, physical, target, chprob) : 0);
  }
  return clamp_bounds(chprob, bounds.low, bounds.high);
}

// Takes the target's defence off a base hurt. Example with p1 = 50 and p2 = 300: a repel of 300
// against a break of 100 at level 10 leaves 200, the rate is 200 / (200 + 500 + 300) = 0.2, and a
// hurt of 157 becomes floor(125.6) = 125.
double HurtHelper::getoriginalavoidancehurt(double hurttype, Character* target, Character* source,
                                            double basehurtvalue) {
  // A negative type returns the base value untouched, without even the rounding down.
  if (hurttype < 0) return basehurtvalue;
  const bool physical = is_physical(hurttype);
  const FightParams& p = roundtable_.params(physical ? 1 : 2);
  const double repel =
      target->get_attr(physical ? AttrType::BARepel : AttrType::MARepel);
  const double brk =
      source->get_attr(physical ? AttrType::BABreak : AttrType::MABreak);
  double basedp = std::floor(repel - brk);
  // Break beyond the target's repel earns nothing extra: the defence stops at 0.
  if (basedp < 0) basedp = 0;
  const double sourcelv = hurteff::attr(layer_, source, AttrType::Lv);
  double avd = ratio(basedp, basedp + sourcelv * p.p1 + p.p2);
  avd = clamp_bounds(avd, p.p7, p.p8);
  // Set after the clamp, so a lower bound above 0 cannot reduce a heal. The heal is still rounded
  // down below.
  if (hurttype == HEALING_HURT_TYPE) avd = 0;
  // Guards against an upper bound p8 above 1, which would turn a positive hurt negative.
  if (avd > 1.0) avd = 1.0;
  return std::floor(basehurtvalue * (1 - avd));
}

}  // namespace battleai
