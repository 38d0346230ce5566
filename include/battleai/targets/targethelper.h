// TargetHelper: Target search dispatch and the target list pickers.
//
// A search decodes its search type, builds the candidate lists from the
// host's friend and rival lists through the filter rules, and hands the
// search parameter record to the search function of the real type. Results
// go into a list the caller owns; the answer false means "nothing" (nil),
// which callers treat like an empty list.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "battleai/host/objects.h"
#include "battleai/targets/searchfuncs.h"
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

  // Decodes an encoded search type (flags as offsets; not floored).
  SearchTypeInfo get_realsearchtype(double search_type) const {
    return battleai::get_realsearchtype(search_type);
  }

  // The main entry. Clears `out`, fills it with the characters found in
  // candidate order and answers true, or answers false for nil. Writes the
  // derived keys into `params`. A real type without a search function
  // raises AssertionError "targettype:<real>(<given>) is not supported".
  bool search(SearchParams& params, TargetList& out);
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

  // Whether the real type of `search_type` picks a single target.
  bool is_targettypeforsingle(double search_type) const {
    return battleai::is_targettypeforsingle(search_type);
  }
  // Whether the skill record marks a single-target skill (`t` equal to 1).
  bool is_skilltargetforsingle(const SkillRecord* skilldata) const;
  // For a single-target real type, whether effect 297 lets `searcher` find
  // `character`; true for every other type.
  bool is_target297findabletosearcher(Character* character, Character* searcher, double realtype);

  // The test search type, 0 from creation on.
  double g_test_target_type() const { return g_test_target_type_; }
  void set_g_test_target_type(double type) { g_test_target_type_ = type; }

 private:
  bool is_charminverted(const SearchParams& params);
  bool passes_filter(Character* character, const SearchParams& params,
                     Character* an_exclude_character);

  Layer& layer_;
  std::unique_ptr<ScratchLists> lists_;
  double g_test_target_type_ = 0;
};

}  // namespace battleai
