// Target list primitives: one rule each over a candidate list that the
// layer owns. Every host answer is read into a local in the order the rule
// asks it; the candidate lists are the layer's own, so the host calls made
// while scanning them cannot invalidate them.
#include <cmath>
#include <string>

#include "battleai/actions/actionhelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/error.h"
#include "battleai/layer.h"
#include "battleai/targets/characterhelper.h"
#include "battleai/targets/targethelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "targets/scratchlists.h"

namespace battleai {

namespace {

// Where get_largestattrvalue starts. Only a larger value replaces it, so no attributes, or none
// above -1, give -1.
constexpr double kLargestStart = -1;
// The matching start for get_lowestattrvalue: no attributes, or none below this number, give this
// number back.
constexpr double kLowestStart = 10000000;

// A closed range of numbers; a range whose lower end exceeds its upper end
// holds nothing.
struct Range {
  double low = 0;
  double high = 0;
  // Both ends belong to the range. A value that is not a number fails the comparisons and lies
  // outside.
  bool holds(double value) const { return low <= value && value <= high; }
};

// A box in battlefield coordinates.
struct Box {
  Range x;
  Range y;
};

// The box x1..x2 ahead of (ox, oy) when facing growing x, mirrored
// otherwise; y1..y2 beside it either way.
Box facing_box(double ox, double oy, bool faces_growing_x, const SearchParams& params) {
  Box box;
  // With ox 100, x1 10 and x2 30 the box spans 110..130 facing growing x and 70..90 otherwise.
  // Mirroring swaps x1 and x2 so that the lower end stays first; subtracting them in the same
  // order would give an empty range.
  box.x = faces_growing_x ? Range{ox + params.x1, ox + params.x2}
                          : Range{ox - params.x2, ox - params.x1};
  box.y = Range{oy + params.y1, oy + params.y2};
  return box;
}

bool faces_growing_x(const Value& direction) {
  // A direction that is not a number counts as not facing growing x, so facing_box mirrors the
  // box.
  return direction.is_number() && direction.as_number() == 1;
}

// Whether the character stands inside the box: X first, then Y.
bool is_inbox(Character* character, const Box& box) {
  const double x = character->get_attr(AttrType::X);
  // A miss in X settles it, and the host is not asked for Y.
  if (!box.x.holds(x)) return false;
  const double y = character->get_attr(AttrType::Y);
  return box.y.holds(y);
}

struct Point {
  double x = 0;
  double y = 0;
};

Point position_of(Character* character) {
  Point point;
  point.x = character->get_attr(AttrType::X);
  point.y = character->get_attr(AttrType::Y);
  return point;
}

double distance(const Point& a, const Point& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A candidate's distance from the search's source, the candidate's position
// read first.
auto distance_from_source(const SearchParams& params) {
  // The lambda holds params by reference and must not outlive them. It reads the source's position
  // again for each candidate rather than keeping it from the first call.
  return [&params](Character* candidate) {
    const Point at = position_of(candidate);
    const Point source = position_of(params.source);
    return distance(at, source);
  };
}

// Whether `id` is listed for `wanted` (1 own side, 2 other side) in the
// (side, id) pairs; side 0 lists an id for both. A last side without an id
// is ignored.
bool is_listedid(std::span<const double> pairs, int wanted, double id) {
  // Stopping at i + 1 is what drops a last side without an id. Example: pairs 1, 7, 0, 12 with
  // wanted 2 and id 12 skip the first pair for its side and match on the second, whose side 0 fits
  // both.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const double side = pairs[i];
    if (side != 0 && side != wanted) continue;
    // Only the listed id is rounded down: a listed 7.9 matches id 7, while a character id with a
    // fraction matches nothing.
    if (std::floor(pairs[i + 1]) == id) return true;
  }
  return false;
}

// Pushes onto `out` the attackable candidate that `prefers` picks: each
// attackable candidate's score is read in turn, and it becomes the pick when
// prefers(score, best) holds, `best` being the pick's score so far (nullptr
// before the first pick). False when nothing was picked.
template <typename Score, typename Prefers>
bool push_preferred(TargetHelper& helper, const TargetList& characterlist,
                    const SearchParams& params, Score score, Prefers prefers, TargetList& out) {
  Character* best = nullptr;
  double best_score = 0;
  for (Character* candidate : characterlist) {
    // Candidates that cannot be attacked are skipped before their score is read, so they neither
    // win nor set the mark for others.
    if (!helper.is_attackable(candidate, params)) continue;
    const double candidate_score = score(candidate);
    // The null pointer tells prefers that there is no pick yet, so the initial 0 in best_score is
    // never taken for a real score.
    if (prefers(candidate_score, best == nullptr ? nullptr : &best_score)) {
      best = candidate;
      best_score = candidate_score;
    }
  }
  if (best == nullptr) return false;
  out.push_back(best);
  return true;
}

// The first of equal scores stays picked.
bool prefers_higher(double score, const double* best) {
  return best == nullptr || score > *best;
}
bool prefers_lower(double score, const double* best) {
  return best == nullptr || score < *best;
}
// Measured from -1 before the first pick: a distance that is not a number
// is never picked.
bool prefers_farther(double distance, const double* best) {
  // Starting at -1 lets a distance of 0 win the first pick, as when a candidate stands exactly on
  // the source. Later picks need a strictly larger distance, so the first of equals stays.
  return distance > (best == nullptr ? -1 : *best);
}

// Pushes onto `out` every attackable candidate inside `box`.
void push_inbox(TargetHelper& helper, const TargetList& characterlist, const SearchParams& params,
                const Box& box, TargetList& out) {
  for (Character* candidate : characterlist) {
    if (!helper.is_attackable(candidate, params)) continue;
    if (is_inbox(candidate, box)) out.push_back(candidate);
  }
}

// One shared label is enough; an empty list on either side shares nothing.
bool shares_label(std::span<const double> labels, const NumList& own) {
  for (double label : labels) {
    for (double mine : own) {
      if (label == mine) return true;
    }
  }
  return false;
}

}  // namespace

bool TargetHelper::is_attackable(Character* candidate, const SearchParams& params) {
  // The question is put for the source, not for the skill caster, and carries the ignore flag that
  // dispatch_search decoded into params.
  return candidate->canbeattack(params.source, params.is_ignore_canbeattack);
}

// Callers check for an empty pool first, because no position can satisfy the test below when n is
// 0 and the call would throw.
Character* TargetHelper::draw_one(const TargetList& pool) {
  const double n = static_cast<double>(pool.size());
  const double draw = aicontext(layer_).get_randomnumber_within_range(n);
  // The host counts from 0 and the position from 1. In a pool of three, draws 0, 1 and 2 become
  // positions 1, 2 and 3 and pick indexes 0, 1 and 2.
  const double position = draw + 1;
  // Written as a negated whole so that a draw that is not a number fails as well, along with
  // fractions and positions outside 1..n. Without it the cast below could index past the pool.
  if (!(position >= 1 && position <= n && position == std::floor(position))) {
    throw AssertionError("get_randomnumber_within_range(" + shortest_decimal(n) + ") answered " +
                         shortest_decimal(draw));
  }
  return pool[static_cast<std::size_t>(position) - 1];
}

bool TargetHelper::get_randomcharacter(const TargetList& characterlist, const SearchParams& params,
                                       TargetList& out) {
  // The attackable candidates are gathered first, so the draw ranges over them alone and one
  // random number is enough.
  ScratchLists::Lease pool = lists_->borrow();
  for (Character* candidate : characterlist) {
    if (is_attackable(candidate, params)) pool->push_back(candidate);
  }
  // Leaving here also means that no random number is asked for when there is nobody to choose.
  if (pool->empty()) return false;
  out.push_back(draw_one(*pool));
  return true;
}

bool TargetHelper::get_characterhighesthpratio(const TargetList& characterlist,
                                               const SearchParams& params, TargetList& out) {
  CharacterHelper& characters = layer_.g_characterhelper();
  const auto hpratio = [&](Character* candidate) { return characters.gethpratio(candidate); };
  return push_preferred(*this, characterlist, params, hpratio, prefers_higher, out);
}

bool TargetHelper::get_lowesthpratiocharacter(const TargetList& characterlist,
                                              const SearchParams& params, TargetList& out) {
  CharacterHelper& characters = layer_.g_characterhelper();
  const auto hpratio = [&](Character* candidate) { return characters.gethpratio(candidate); };
  return push_preferred(*this, characterlist, params, hpratio, prefers_lower, out);
}

bool TargetHelper::get_targetsinrange(const TargetList& characterlist, const SearchParams& params,
                                      Character* origin, TargetList& out) {
  // The projectile can supply the place and the origin both place and facing; with neither there
  // is nothing to measure from.
  if (origin == nullptr && params.projectile == nullptr) return false;
  Point reference;
  // The projectile's place wins over the origin's, but the facing below is still read from the
  // origin.
  if (params.projectile != nullptr) {
    reference.x = params.projectile->get_currentx();
    reference.y = params.projectile->get_currenty();
  } else {
    reference = position_of(origin);
  }
  const Value direction = origin != nullptr ? origin->get_data(CD_DIRECTION) : Value();
  const Box box = facing_box(reference.x, reference.y, faces_growing_x(direction), params);
  push_inbox(*this, characterlist, params, box, out);
  // True even when the box is empty: false is kept for a missing reference point.
  return true;
}

bool TargetHelper::get_characterinabsoluterange(const TargetList& characterlist,
                                                const SearchParams& params, Character* origin,
                                                TargetList& out) {
  // The stationary position belongs to the origin: without one there is
  // none to measure from, projectile or not.
  if (origin == nullptr) return false;
  const double direction = origin->get_stationary_direction();
  const double stationary_x = origin->get_stationary_x();
  const double stationary_y = origin->get_stationary_y();
  // Three zeros together count as no recorded position. A single zero, such as x 0 with direction
  // 1, is taken as a real value.
  if (direction == 0 && stationary_x == 0 && stationary_y == 0) return false;
  Point reference{stationary_x, stationary_y};
  // A projectile replaces only the place; the box keeps facing the origin's stationary direction.
  if (params.projectile != nullptr) {
    reference.x = params.projectile->get_currentx();
    reference.y = params.projectile->get_currenty();
  }
  const Box box = facing_box(reference.x, reference.y, direction == 1, params);
  for (Character* candidate : characterlist) {
    if (params.exclude_myid) {
      const double myid = candidate->get_myid();
      // The exclusion goes by myid and comes before the attackability question, which is not put
      // for an excluded candidate.
      if (myid == *params.exclude_myid) continue;
    }
    if (!is_attackable(candidate, params)) continue;
    if (is_inbox(candidate, box)) out.push_back(candidate);
  }
  return true;
}

bool TargetHelper::get_character_in_battlefield_absolute_range(const TargetList& characterlist,
                                                               const SearchParams& params,
                                                               TargetList& out) {
  const Value teamside = params.source->get_data(CD_TEAMSIDE);
  // The factor mirrors x for the enemy side. With centre 500, x1 -200 and x2 100, the others get
  // 300..600, while the enemy side gets 700 and 400, put in order below.
  const double factor =
      teamside.is_number() && teamside.as_number() == static_cast<double>(kEnemy) ? -1 : 1;
  AiContext& context = aicontext(layer_);
  const double centre_x = context.get_battlefield_center_x();
  const double max_y = context.get_delta_max_y();
  const double min_y = context.get_delta_min_y();
  // The difference of the two, not their sum.
  const double centre_y = (max_y - min_y) / 2;
  Box box;
  box.x = Range{centre_x + params.x1 * factor, centre_x + params.x2 * factor};
  // The factor is left out on purpose of the y range: y1 and y2 count the same way for both sides.
  box.y = Range{centre_y + params.y1, centre_y + params.y2};
  // A range with its ends reversed holds nothing, so the ends must be put in order before
  // push_inbox tests against them. The factor -1 reverses them whenever x1 is below x2.
  if (box.x.high < box.x.low) std::swap(box.x.low, box.x.high);
  if (box.y.high < box.y.low) std::swap(box.y.low, box.y.high);
  push_inbox(*this, characterlist, params, box, out);
  return true;
}

bool TargetHelper::get_farthestcharacter(const TargetList& characterlist,
                                         const SearchParams& params, TargetList& out) {
  // Answers false, with out unchanged, when no candidate is attackable or no distance is a number.
  return push_preferred(*this, characterlist, params, distance_from_source(params), prefers_farther,
                        out);
}

bool TargetHelper::get_nearestcharacter(const TargetList& characterlist, const SearchParams& params,
                                        TargetList& out) {
  return push_preferred(*this, characterlist, params, distance_from_source(params), prefers_lower,
                        out);
}

bool TargetHelper::get_allsummon(const TargetList& characterlist, const SearchParams& params,
                                 TargetList& out) {
  for (Character* candidate : characterlist) {
    // Asked first, so attackability is read for summons only.
    if (!candidate->is_summon()) continue;
    if (is_attackable(candidate, params)) out.push_back(candidate);
  }
  return true;
}

bool TargetHelper::get_character_withid(const TargetList& characterlist, const SearchParams& params,
                                        TargetList& out) {
  // Without search parameters the pairs are empty and no candidate matches, yet the answer is
  // still true.
  const std::span<const double> pairs =
      params.search_params ? *params.search_params : std::span<const double>();
  for (Character* candidate : characterlist) {
    const double id = candidate->get_attr(AttrType::ID);
    const int side = candidate->get_teamside();
    const int source_side = params.source->get_teamside();
    // Sides are relative to the source: 1 when the candidate shares its team side, 2 otherwise.
    // The same pairs therefore select opposite teams for sources on opposite sides.
    const int wanted = side == source_side ? 1 : 2;
    // The listed side and id decide alone; attackability is not asked here.
    if (is_listedid(pairs, wanted, id)) out.push_back(candidate);
  }
  return true;
}

double TargetHelper::get_largestattrvalue(Character* character, std::span<const double> attrs) {
  double best = kLargestStart;
  for (double attr : attrs) {
    const double value = character->get_attr(clamp_cast<int>(attr));
    if (value > best) best = value;
  }
  return best;
}

double TargetHelper::get_lowestattrvalue(Character* character, std::span<const double> attrs) {
  double best = kLowestStart;
  for (double attr : attrs) {
    const double value = character->get_attr(clamp_cast<int>(attr));
    if (value < best) best = value;
  }
  return best;
}

bool TargetHelper::get_characterinhprange(const TargetList& characterlist,
                                          const SearchParams& params, double low, double high,
                                          TargetList& out) {
  CharacterHelper& characters = layer_.g_characterhelper();
  // Both limits count as inside, and a low above high finds nobody while the answer stays true.
  const Range range{low, high};
  for (Character* candidate : characterlist) {
    if (!is_attackable(candidate, params)) continue;
    const double ratio = characters.gethpratio(candidate);
    if (range.holds(ratio)) out.push_back(candidate);
  }
  return true;
}

bool TargetHelper::get_characterhaslabels(const TargetList& characterlist,
                                          const SearchParams& params,
                                          std::optional<std::span<const double>> labels,
                                          TargetList& out) {
  if (!labels) return true;  // absent labels match nothing
  ConfigDataHelper& data = layer_.g_datahelper();
  for (Character* candidate : characterlist) {
    if (!is_attackable(candidate, params)) continue;
    const double id = candidate->get_attr(AttrType::ID);
    const CharacterRecord* record = data.get_characterdata(id);
    // A candidate whose id has no record is passed over, like one without a matching label.
    if (record != nullptr && shares_label(*labels, record->label)) out.push_back(candidate);
  }
  return true;
}

bool TargetHelper::get_randomdeadcharacter(const TargetList& characterlist, TargetList& out) {
  ScratchLists::Lease dead = lists_->borrow();
  // Borrows the rule of get_deadcharacter, so summons are left out here too. Its answer is ignored
  // because it is always true; the list shows whether anyone was found.
  get_deadcharacter(characterlist, *dead);
  if (dead->empty()) return false;
  out.push_back(draw_one(*dead));
  return true;
}

bool TargetHelper::get_deadcharacter(const TargetList& characterlist, TargetList& out) {
  for (Character* candidate : characterlist) {
    // A summon is never listed, whatever its current action.
    if (candidate->is_summon()) continue;
    const Value action = candidate->get_data(CD_CURRENTACTION);
    // The action falls back to -1 when the data holds no number, so the dead test always gets an
    // integer.
    if (ActionHelper::is_deadaction(clamp_cast<int>(action.as_number(-1)))) {
      out.push_back(candidate);
    }
  }
  return true;
}

}  // namespace battleai
