// TargetHelper: search dispatch, filter rules and candidate lists.
#include "battleai/targets/targethelper.h"

#include <string>

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/targets/characterhelper.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/scratchlists.h"
#include "targets/searchdispatch.h"

namespace battleai {

namespace {

// The get_fakesummontype answer that makes passes_later_rules drop a summon even when the search
// lets summons in, unless effect 297 has decided first. is_leftoutsummon tests for type 0 instead.
constexpr int kFakeSummonNeverFound = 3;

// Whether `excluded` is present and has the myid of `character`.
bool is_samecharacter(Character* excluded, Character* character) {
  // No excluded character means nobody is excluded, so callers can pass an optional one without
  // testing it.
  if (excluded == nullptr) return false;
  const double myid = excluded->get_myid();
  // Identity goes by myid, not by pointer: two objects with the same myid count as the same
  // character.
  return myid == character->get_myid();
}

// Finding nothing has two forms, a false answer or a true answer with an empty list, and the
// second run in dispatch_search has to start on either.
bool is_empty_result(bool found, const TargetList& out) {
  return !found || out.empty();
}

// The decoded type comes first and the requested one in parentheses. call_searchfunc has only one
// number and passes it twice, so type 100000 reads "targettype:100000(100000) is not supported".
[[noreturn]] void fail_unsupported(double realtype, double search_type) {
  throw AssertionError("targettype:" + shortest_decimal(realtype) + "(" +
                       shortest_decimal(search_type) + ") is not supported");
}

// A character forced to attack itself (effect 248) finds only itself with
// its normal skill, whether it searches or casts. Effect 248 answers 0 for
// an absent character.
bool is_forcedtoself(Layer& layer, Character* character, const SearchParams& params) {
  // This check has to stay ahead of get_data: a null character gets 0 from the effect and leaves
  // here, before it would be dereferenced.
  if (layer.g_effecthelper().get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(character, 0) <= 0) {
    return false;
  }
  const Value normalskill = character->get_data(CD_NORMAL_SKILL_ID);
  // A search without a skill id, or a character whose normal skill is not a number, is not forced.
  return params.skill_id && normalskill.is_number() && *params.skill_id == normalskill.as_number();
}

}  // namespace

// Works in a fixed order: decode the type into params, find the row, answer the rows that need no
// candidates, run the row, and perhaps run it again. It changes params as it goes, so a caller
// that keeps them sees the decoded fields, a cleared filter list after a duel, and the summon flag
// as the last run used it.
bool dispatch_search(TargetHelper& helper, SearchParams& params, SearchTypeLookup lookup,
                     TargetList& out) {
  // run_searchtype only appends, so leftovers of an earlier search have to go here. When the type
  // is unsupported and the call throws, the list stays empty.
  out.clear();
  Layer& layer = helper.layer();
  const SearchTypeInfo info = get_realsearchtype(params.search_type);
  // The decoded fields are copied into params because passes_filter receives params and not info.
  params.realsearchinfo = info;
  params.realsearchtype = info.realtype;
  params.is_excludesummon = info.is_excludesummon;
  params.is_ignore_canbeattack = info.is_ignore_canbeattack;

  // The excluded character also becomes the HP floor: passes_later_rules then keeps only
  // candidates with a strictly higher ratio. Without an excluded character, a limit already in
  // params stays as it is.
  if (params.is_hpratiohtexcludecharacter && params.exclude_character != nullptr) {
    params.hplowerlimitcharacter = params.exclude_character;
  }
  if (params.skill_id && *params.skill_id > 0) {
    const SkillRecord* skill = layer.g_datahelper().get_skilldata(*params.skill_id);
    // The flag is only raised here, not lowered, so a true value set by the caller survives. It
    // decides whether effect 297 replaces the duel and summon rules in passes_later_rules.
    if (skill != nullptr && skill->t == 1) params.skill_is_single_target = true;
  }

  const SearchTypeRow* row = lookup(info.realtype);
  // The lookup comes before the forced-self rule, so an unsupported type throws even when the
  // source is forced to attack itself.
  if (row == nullptr) fail_unsupported(info.realtype, params.search_type);

  // The searcher itself and the skill caster need no candidates.
  if (row->candidates == Candidates::searcher) return run_searchtype(helper, *row, params, out);

  // Effect 248 on the source first, then on the skill caster.
  for (Character* forced : {params.source, params.skillcaster}) {
    // The first match ends the search with exactly one target, without the filter rules. If both
    // characters are forced, the source is the answer.
    if (is_forcedtoself(layer, forced, params)) {
      out.push_back(forced);
      return true;
    }
  }

  // The named target needs no candidates either, and no duel rule.
  if (row->candidates == Candidates::named) return run_searchtype(helper, *row, params, out);

  // In a duel only the filter rules know the duel target.
  if (params.source->is_induel()) params.filterlist = nullptr;

  // The filter rules read is_excludesummon from params during this run, so for a type that leaves
  // summons out, a side made up of summons alone can give an empty result.
  const bool found = run_searchtype(helper, *row, params, out);
  // The second run needs all three: the type asks for it, summons are still being left out, and
  // nothing was found. For example, if the only rivals are two summons, the first run drops both
  // and the second may find them.
  if (info.is_searchagain_ifexcludesummon && params.is_excludesummon &&
      is_empty_result(found, out)) {
    // The flag must go off before the second run, or passes_filter would drop the same summons
    // again.
    params.is_excludesummon = false;
    // The first run may have answered false whatever it appended, so the list is emptied to hold
    // the second run's finds alone.
    out.clear();
    return run_searchtype(helper, *row, params, out);
  }
  return found;
}

TargetHelper::TargetHelper(Layer& layer)
    : layer_(layer), lists_(std::make_unique<ScratchLists>()) {}
// Defined here, where scratchlists.h is included, because unique_ptr needs the complete
// ScratchLists type to delete it.
TargetHelper::~TargetHelper() = default;

void TargetHelper::make_room(std::size_t characters) {
  lists_->make_room(characters);
}

bool TargetHelper::search(SearchParams& params, TargetList& out) {
  return dispatch_search(*this, params, &find_searchtype, out);
}

// Skips the steps of dispatch_search: out is not cleared, the type's flags are not decoded into
// params, and the forced-self rule, the duel rule for the filter list and the second run do not
// happen. The caller must have params ready and must expect finds to be added to what out already
// holds.
bool TargetHelper::call_searchfunc(double realtype, SearchParams& params, TargetList& out) {
  const SearchTypeRow* row = find_searchtype(realtype);
  if (row == nullptr) fail_unsupported(realtype, realtype);
  return run_searchtype(*this, *row, params, out);
}

double TargetHelper::hurtpipeline_simulation(Layer& layer, const SearchParams& params,
                                             Character* a_character) {
  return layer.g_hurthelper().simucalchurt(params, a_character);
}

Character* TargetHelper::effect288_attacker(Layer& layer, Character* character) {
  return layer.g_effecthelper().get_eff<Eff288>().get_first_mosthpdelta_attacker(character);
}

// Gathers the separate arguments into a local SearchParams, so the changes made by
// dispatch_search, such as dropping the filter list in a duel, do not reach the caller. The filter
// list is kept as a pointer, not copied, and must stay alive for the whole call.
bool TargetHelper::search_with(Character* skillcaster, Character* source, Character* target,
                               Projectile* projectile, double search_type, double x1, double x2,
                               double y1, double y2, double z1, double z2,
                               std::optional<std::span<const double>> search_params,
                               bool is_usingskill, std::optional<double> skill_id,
                               double skill_level, double hurt_id, TargetList* filter_list,
                               Character* exclude_character, bool is_hpratiohtexcludecharacter,
                               TargetList& out) {
  SearchParams params;
  params.skillcaster = skillcaster;
  params.source = source;
  params.target = target;
  params.projectile = projectile;
  params.search_type = search_type;
  params.x1 = x1;
  params.x2 = x2;
  params.y1 = y1;
  params.y2 = y2;
  params.z1 = z1;
  params.z2 = z2;
  params.search_params = search_params;
  params.is_usingskill = is_usingskill;
  params.skill_id = skill_id;
  params.skill_level = skill_level;
  params.hurt_id = hurt_id;
  params.filterlist = filter_list;
  params.exclude_character = exclude_character;
  params.is_hpratiohtexcludecharacter = is_hpratiohtexcludecharacter;
  return search(params, out);
}

bool TargetHelper::search_with_ctx(const SearchContext& ctx, TargetList& out) {
  SearchParams params = to_searchparams(ctx);
  return search(params, out);
}

CharacterList TargetHelper::search_by_skill(double skill_id, Character* skill_caster,
                                            Character* source, Character* target,
                                            bool is_usingskill) {
  return aiactioncontroller(layer_).search_target_by_skill(skill_id, skill_caster, source, target,
                                                           is_usingskill);
}

namespace {

// The rules after the source's findability (passes_filter), apart: a side's
// dead fail before them, in the caller's loop.
[[gnu::noinline]] bool passes_later_rules(Layer& layer, Character* character,
                                          const SearchParams& params,
                                          Character* an_exclude_character) {
  // passes_filter has already asked this about the source; a character with this tag must also be
  // findable to the skill caster.
  if (character->has_tag(keys::misseff263withorigin) &&
      !character->is_findabletoattacker(params.skillcaster, params.is_ignore_canbeattack)) {
    return false;
  }
  if (params.skillcaster != nullptr && !character->is_findabletoskillcaster(params.skillcaster)) {
    return false;
  }
  if (params.hplowerlimitcharacter != nullptr) {
    CharacterHelper& characters = layer.g_characterhelper();
    const double ratio = characters.gethpratio(character);
    // An equal ratio is dropped too: with a limit of 0.5, a candidate at 0.5 goes and one at 0.6
    // stays. The limit character therefore drops itself.
    if (ratio <= characters.gethpratio(params.hplowerlimitcharacter)) return false;
  }
  // The two exclusions have different origins: this one comes from the list builders, which pass
  // the source when charm swaps the sides, and the next one from the search request.
  if (is_samecharacter(an_exclude_character, character)) return false;
  if (is_samecharacter(params.exclude_character, character)) return false;
  // Effect 297 decides alone for single-target skills: the duel and the
  // never-found summon rules do not apply to such a character.
  if (character->has_effect(eEFFECT_297) && params.skill_is_single_target) {
    // Returning here skips only the rules below. The exclusions and the HP limit above have
    // already been applied.
    return layer.g_effecthelper().get_eff<Eff297>().is_findable(character, params.source);
  }
  if (params.source->is_induel()) {
    // In a duel only the duel target can be found; in a duel without a
    // known opponent nobody can (the target lock agrees).
    const double myid = character->get_myid();
    Character* duel_target = params.source->get_duel_target();
    if (duel_target == nullptr || duel_target->get_myid() != myid) return false;
  }
  if (character->is_summon() && character->get_fakesummontype() == kFakeSummonNeverFound) {
    return false;
  }
  return true;
}

// Whether a search that leaves summons out drops `character` as one.
[[gnu::noinline]] bool is_leftoutsummon(Character* character) {
  if (character->has_tag(keys::fakesummoneff_summon)) return true;
  // A summon of type 0 is left out unless it has the notsummon tag. That tag does not help a
  // character that also has the summon tag, which the line above has already settled.
  return character->is_summon() && character->get_fakesummontype() == 0 &&
         !character->has_tag(keys::fakesummoneff_notsummon);
}

}  // namespace

// The first rule that applies decides; a character that no rule drops is
// kept.
inline bool TargetHelper::passes_filter(Character* character, const SearchParams& params,
                                        Character* an_exclude_character) {
  if (params.is_excludesummon && is_leftoutsummon(character)) return false;
  if (!character->is_findabletoattacker(params.source, params.is_ignore_canbeattack)) return false;
  return passes_later_rules(layer_, character, params, an_exclude_character);
}

void TargetHelper::get_filteredoriginlist(CharacterList characterlist, const SearchParams& params,
                                          Character* an_exclude_character, TargetList& out) {
  // The rules call the host: copy its list first.
  const CharacterCopy candidates(*lists_, characterlist);
  // Kept characters stay in the host's order. That order matters later, since push_preferred lets
  // the first of equal scores win.
  for (Character* character : candidates) {
    if (passes_filter(character, params, an_exclude_character)) out.push_back(character);
  }
}

// A charmed character searching on its own behalf turns on its own side.
// A charmed summon searching for another skill caster does not.
bool TargetHelper::is_charminverted(const SearchParams& params) {
  Character* source = params.source;
  if (params.skillcaster == nullptr) return false;
  const double myid = source->get_myid();
  // Compared by myid, so only a source that is its own skill caster can be inverted.
  if (myid != params.skillcaster->get_myid()) return false;
  return source->has_effect(eEFFECT_TAUNT_EXTRA) || source->has_tag(keys::summonincharm253);
}

// Normally filters the friend list with no extra exclusion. Under charm the rivals take the
// friends' place. Example: with friends A and B, rival C and a charmed source A, the friend
// candidates are C, then A.
void TargetHelper::get_filteredfriendlist(const SearchParams& params, TargetList& out) {
  Character* source = params.source;
  if (!is_charminverted(params)) {
    get_filteredoriginlist(source->get_currentfriendlist(), params, nullptr, out);
    return;
  }
  // The source is excluded from the filtered list so that the push below adds it exactly once.
  // That push does not go through the filter rules.
  get_filteredoriginlist(source->get_currentrivallist(), params, source, out);
  out.push_back(source);
}

void TargetHelper::get_filteredrivallist(const SearchParams& params, TargetList& out) {
  Character* source = params.source;
  if (!is_charminverted(params)) {
    get_filteredoriginlist(source->get_currentrivallist(), params, nullptr, out);
    return;
  }
  // Under charm the source's own friends become its rivals, and the source is excluded so that it
  // does not find itself among them. In the example of get_filteredfriendlist this leaves B.
  get_filteredoriginlist(source->get_currentfriendlist(), params, source, out);
}

TargetList& TargetHelper::pick_filteredfriendlist(SearchParams& params, TargetList& scratch) {
  // A given filter list comes back as it is, without the filter rules and with scratch untouched.
  // The result may therefore be the caller's own list, and changing it changes that list.
  if (params.filterlist != nullptr) return *params.filterlist;
  scratch.clear();
  get_filteredfriendlist(params, scratch);
  return scratch;
}

TargetList& TargetHelper::pick_filteredrivallist(SearchParams& params, TargetList& scratch) {
  if (params.filterlist != nullptr) return *params.filterlist;
  scratch.clear();
  get_filteredrivallist(params, scratch);
  return scratch;
}

TargetList& TargetHelper::pick_filteredalllist(SearchParams& params, TargetList& scratch) {
  if (params.filterlist != nullptr) return *params.filterlist;
  // Cleared once, ahead of both calls: each of them only appends, so friends stay in front of
  // rivals.
  scratch.clear();
  get_filteredfriendlist(params, scratch);
  get_filteredrivallist(params, scratch);
  return scratch;
}

bool TargetHelper::is_skilltargetforsingle(const SkillRecord* skilldata) const {
  // The same test by which dispatch_search sets skill_is_single_target; a missing record counts as
  // not single.
  return skilldata != nullptr && skilldata->t == 1;
}

bool TargetHelper::is_target297findabletosearcher(Character* character, Character* searcher,
                                                  double realtype) {
  // Effect 297 has a say only for single-target types, so the other types pass without asking it.
  if (!is_singletargettype(realtype)) return true;
  return layer_.g_effecthelper().get_eff<Eff297>().is_findable(character, searcher);
}

}  // namespace battleai
