// TargetHelper: target search dispatch, the candidate lists and the target
// list primitives.
//
// A search decodes its search type, builds the candidate lists from the
// host's friend and rival lists through the filter rules, and hands the
// search parameter record to the search function of the real type (the
// catalog of search types, searchtypelist.h). Results go into a list the
// caller owns; the answer false means "nothing" (nil), which callers treat
// like an empty list.
//
// Host lists are copied into scratch lists before any loop that calls the
// host; the lists the primitives take are the layer's own.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "battleai/host/objects.h"
#include "battleai/targets/searchparams.h"
#include "battleai/targets/searchtype.h"

namespace battleai {

class Layer;
class ScratchLists;
struct SkillRecord;

class TargetHelper {
 public:
  explicit TargetHelper(Layer& layer);
  ~TargetHelper();
  TargetHelper(const TargetHelper&) = delete;
  TargetHelper& operator=(const TargetHelper&) = delete;

  Layer& layer() const { return layer_; }
  // Scratch lists for search functions and for callers of the search.
  ScratchLists& lists() { return *lists_; }
  // Scratch lists hold `characters` characters without allocating.
  void make_room(std::size_t characters);

  // Decodes an encoded search type (flags as offsets; not floored).
  SearchTypeInfo get_realsearchtype(double search_type) const {
    return battleai::get_realsearchtype(search_type);
  }

  // The main entry. Clears `out`, fills it with the characters found in
  // candidate order and answers true, or answers false for nil. Writes the
  // derived keys into `params`. A real type without a search function
  // raises AssertionError "targettype:<real>(<given>) is not supported".
  bool search(SearchParams& params, TargetList& out);
  // The search function of real type `realtype` alone, without the steps
  // of `search` around it (the derived keys must be in `params` already).
  // Appends to `out`. A type without a search function raises
  // AssertionError like `search`.
  bool call_searchfunc(double realtype, SearchParams& params, TargetList& out);
  // The example search function: the all candidate list unchanged (the
  // given filter list, else the filtered friends followed by the filtered
  // rivals). No search type uses it.
  bool targetexample(SearchParams& params, TargetList& out);
  // `search` of a fresh record holding each argument under its own key
  // (`filter_list` under `filterlist`).
  bool search_with(Character* skillcaster, Character* source, Character* target,
                   Projectile* projectile, double search_type, double x1, double x2, double y1,
                   double y2, double z1, double z2,
                   std::optional<std::span<const double>> search_params, bool is_usingskill,
                   std::optional<double> skill_id, double skill_level, double hurt_id,
                   TargetList* filter_list, Character* exclude_character,
                   bool is_hpratiohtexcludecharacter, TargetList& out);
  // `search` of a fresh record built from the host's positional context.
  bool search_with_ctx(const SearchContext& ctx, TargetList& out);
  // The host's targets of a skill, unchanged (a span the host keeps until
  // the running hook returns).
  CharacterList search_by_skill(double skill_id, Character* skill_caster, Character* source,
                                Character* target, bool is_usingskill);

  // Appends to `out` the characters of `characterlist` that pass the filter
  // rules of the search, in their order; `an_exclude_character` is never
  // kept.
  void get_filteredoriginlist(CharacterList characterlist, const SearchParams& params,
                              Character* an_exclude_character, TargetList& out);
  // Appends the filtered friend or rival list of the source to `out`; a
  // charmed searcher looking on its own behalf sees the sides swapped.
  void get_filteredfriendlist(const SearchParams& params, TargetList& out);
  void get_filteredrivallist(const SearchParams& params, TargetList& out);
  // The candidate list of a search function: the given filter list itself
  // when present (unfiltered; search functions may change it), otherwise
  // `scratch`, cleared and filled with the filtered friends, rivals, or
  // friends followed by rivals.
  TargetList& pick_filteredfriendlist(SearchParams& params, TargetList& scratch);
  TargetList& pick_filteredrivallist(SearchParams& params, TargetList& scratch);
  TargetList& pick_filteredalllist(SearchParams& params, TargetList& scratch);

  // Target list primitives. Each chooses among `characterlist` by one rule
  // and appends what it finds to `out`. The pickers of one character answer
  // false (nil) when nothing qualifies; the filters answer true with the
  // qualifying candidates in order, possibly none. "Attackable" is the
  // candidate's canbeattack with `source` and `is_ignore_canbeattack`.

  // One attackable candidate at random: one draw of
  // get_randomnumber_within_range(n) over the n attackable ones, none when
  // there are none.
  bool get_randomcharacter(const TargetList& characterlist, const SearchParams& params,
                           TargetList& out);
  // The attackable candidate of the highest / lowest hit-point ratio; ties
  // go to the earlier.
  bool get_characterhighesthpratio(const TargetList& characterlist, const SearchParams& params,
                                   TargetList& out);
  bool get_lowesthpratiocharacter(const TargetList& characterlist, const SearchParams& params,
                                  TargetList& out);
  // Attackable candidates in the box x1..x2 ahead of the reference point
  // (mirrored when the origin does not face growing x) and y1..y2 beside it.
  // The reference point is the projectile's position when there is one,
  // else the origin's; the facing is always the origin's CD_DIRECTION (an
  // absent origin counts as not facing growing x). Bounds are not
  // reordered. Nil when both origin and projectile are absent.
  bool get_targetsinrange(const TargetList& characterlist, const SearchParams& params,
                          Character* origin, TargetList& out);
  // The same box around the origin's stationary position (or the
  // projectile), facing by the stationary direction; skips `exclude_myid`.
  // Nil without an origin, or when its stationary direction, x and y are
  // all 0.
  bool get_characterinabsoluterange(const TargetList& characterlist, const SearchParams& params,
                                    Character* origin, TargetList& out);
  // Attackable candidates in the box around the battlefield centre, x
  // mirrored for an enemy-side source; each pair of bounds is put in order.
  bool get_character_in_battlefield_absolute_range(const TargetList& characterlist,
                                                   const SearchParams& params, TargetList& out);
  // The attackable candidate farthest from / nearest to the source; ties go
  // to the earlier.
  bool get_farthestcharacter(const TargetList& characterlist, const SearchParams& params,
                             TargetList& out);
  bool get_nearestcharacter(const TargetList& characterlist, const SearchParams& params,
                            TargetList& out);
  // The attackable candidates that are summons.
  bool get_allsummon(const TargetList& characterlist, const SearchParams& params, TargetList& out);
  // Candidates whose identifier (AttrType ID) `search_params` lists for
  // their side, read as (side, id) pairs: side 0 both, 1 the source's own
  // side, 2 the other side. No can-be-attacked test.
  bool get_character_withid(const TargetList& characterlist, const SearchParams& params,
                            TargetList& out);
  // The largest (from -1) / smallest (from ten million) of the character's
  // attributes listed in `attrs`. Every entry is asked of the host in turn,
  // converted with clamp_cast, also one that names no attribute.
  double get_largestattrvalue(Character* character, std::span<const double> attrs);
  double get_lowestattrvalue(Character* character, std::span<const double> attrs);
  // Attackable candidates whose hit-point ratio lies in [low, high].
  bool get_characterinhprange(const TargetList& characterlist, const SearchParams& params,
                              double low, double high, TargetList& out);
  // Attackable candidates whose character record's label list shares an
  // entry with `labels`; absent labels match nothing.
  bool get_characterhaslabels(const TargetList& characterlist, const SearchParams& params,
                              std::optional<std::span<const double>> labels, TargetList& out);
  // One random / every dead candidate (in a dead action); summons never
  // count; no can-be-attacked test.
  bool get_randomdeadcharacter(const TargetList& characterlist, TargetList& out);
  bool get_deadcharacter(const TargetList& characterlist, TargetList& out);

  // Whether the candidate is attackable by the search's source.
  bool is_attackable(Character* candidate, const SearchParams& params);
  // One draw among `pool` (of n > 0): the candidate at the drawn position.
  Character* draw_one(const TargetList& pool);

  // Whether the real type of `search_type` picks a single target.
  bool is_targettypeforsingle(double search_type) const {
    return battleai::is_targettypeforsingle(search_type);
  }
  // Whether the skill record marks a single-target skill (`t` equal to 1).
  bool is_skilltargetforsingle(const SkillRecord* skilldata) const;
  // For a single-target real type, whether effect 297 lets `searcher` find
  // `character`; true for every other type.
  bool is_target297findabletosearcher(Character* character, Character* searcher, double realtype);

  // The hurt simulation that search type 48 asks for every candidate: the
  // hit-point change that the hurt `hurt_id` of `params` would cause on
  // `a_character` (0 when the hurt record is missing or the hit would be
  // bypassed; negative for a healing hurt). By default the hurt pipeline's
  // simucalchurt; tests install stand-ins.
  using HurtSimulation = double (*)(Layer& layer, const SearchParams& params,
                                    Character* a_character);
  void set_hurtsimulation(HurtSimulation simulation) { hurtsimulation_ = simulation; }
  double simucalchurt(const SearchParams& params, Character* a_character) {
    return hurtsimulation_(layer_, params, a_character);
  }
  // Effect 288's first attacker of the most hurt on `character`, or nullptr
  // (search type 67). By default effect 288's module answers; tests may
  // install stand-ins.
  using MostHurtAttacker = Character* (*)(Layer& layer, Character* character);
  void set_mosthurtattacker(MostHurtAttacker lookup) { mosthurtattacker_ = lookup; }
  Character* get_first_mosthpdelta_attacker(Character* character) {
    return mosthurtattacker_(layer_, character);
  }

  // The test search type, 0 from creation on.
  double g_test_target_type() const { return g_test_target_type_; }
  void set_g_test_target_type(double type) { g_test_target_type_ = type; }

 private:
  bool is_charminverted(const SearchParams& params);
  bool passes_filter(Character* character, const SearchParams& params,
                     Character* an_exclude_character);

  static double hurtpipeline_simulation(Layer& layer, const SearchParams& params,
                                        Character* a_character);
  static Character* effect288_attacker(Layer& layer, Character* character);

  Layer& layer_;
  std::unique_ptr<ScratchLists> lists_;
  HurtSimulation hurtsimulation_ = &hurtpipeline_simulation;
  MostHurtAttacker mosthurtattacker_ = &effect288_attacker;
  double g_test_target_type_ = 0;
};

}  // namespace battleai
