// The catalog of search types: the selectors that the rows of
// searchtypelist.h name, and the search function table generated from the
// rows. Most selectors are one primitive of the target helper over the
// row's candidates; the types with logic of their own have selectors that
// build what they need themselves, in the order their rule asks the host.
#include "targets/searchcatalog.h"

#include <array>
#include <cmath>

#include "battleai/actions/actionhelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/layer.h"
#include "battleai/targets/characterhelper.h"
#include "battleai/targets/targetfuncs.h"
#include "battleai/targets/targethelper.h"
#include "battleai/targets/targettype.h"
#include "targets/scratchlists.h"

namespace battleai {

namespace {

using Lease = ScratchLists::Lease;

// ---------------------------------------------------------------------------
// Selectors over the row's candidates

bool pick_attackable(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                     TargetList& out) {
  for (Character* candidate : candidates) {
    if (helper.is_attackable(candidate, params)) out.push_back(candidate);
  }
  return true;
}

bool pick_lowesthpratio(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                        TargetList& out) {
  return helper.get_lowesthpratiocharacter(candidates, params, out);
}

bool pick_highesthpratio(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                         TargetList& out) {
  return helper.get_characterhighesthpratio(candidates, params, out);
}

bool pick_random(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                 TargetList& out) {
  return helper.get_randomcharacter(candidates, params, out);
}

bool pick_sourcebox(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                    TargetList& out) {
  return helper.get_targetsinrange(candidates, params, params.source, out);
}

bool pick_targetbox(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                    TargetList& out) {
  return helper.get_targetsinrange(candidates, params, params.target, out);
}

bool pick_farthest(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                   TargetList& out) {
  return helper.get_farthestcharacter(candidates, params, out);
}

bool pick_nearest(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                  TargetList& out) {
  return helper.get_nearestcharacter(candidates, params, out);
}

// Every attackable candidate of sex `sex` (data CD_SEX).
bool pick_sex(TargetHelper& helper, SearchParams& params, TargetList& candidates, int sex,
              TargetList& out) {
  for (Character* candidate : candidates) {
    if (!helper.is_attackable(candidate, params)) continue;
    const Value candidate_sex = candidate->get_data(CD_SEX);
    if (candidate_sex.is_number() && candidate_sex.as_number() == sex) out.push_back(candidate);
  }
  return true;
}

bool pick_male(TargetHelper& helper, SearchParams& params, TargetList& candidates,
               TargetList& out) {
  return pick_sex(helper, params, candidates, MALE, out);
}

bool pick_female(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                 TargetList& out) {
  return pick_sex(helper, params, candidates, FEMALE, out);
}

bool pick_sourceboxrandom(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                          TargetList& out) {
  Lease inbox = helper.lists().borrow();
  if (!helper.get_targetsinrange(candidates, params, params.source, *inbox)) return false;
  return helper.get_randomcharacter(*inbox, params, out);
}

// Takes the first entry with the source's myid out of the candidate list
// itself (a given filter list loses it too), then picks at random.
bool pick_randomwithoutsource(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                              TargetList& out) {
  const double source_myid = params.source->get_myid();
  for (auto it = candidates.begin(); it != candidates.end(); ++it) {
    const double myid = (*it)->get_myid();
    if (myid == source_myid) {
      candidates.erase(it);
      break;
    }
  }
  return helper.get_randomcharacter(candidates, params, out);
}

bool pick_summons(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                  TargetList& out) {
  return helper.get_allsummon(candidates, params, out);
}

bool pick_stationarybox(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                        TargetList& out) {
  return helper.get_characterinabsoluterange(candidates, params, params.source, out);
}

bool pick_battlefieldbox(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                         TargetList& out) {
  return helper.get_character_in_battlefield_absolute_range(candidates, params, out);
}

// x1 and x2 are percentages.
bool pick_hprange(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                  TargetList& out) {
  return helper.get_characterinhprange(candidates, params, params.x1 / 100, params.x2 / 100, out);
}

bool pick_labels(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                 TargetList& out) {
  return helper.get_characterhaslabels(candidates, params, params.search_params, out);
}

bool pick_randomdead(TargetHelper& helper, SearchParams&, TargetList& candidates, TargetList& out) {
  return helper.get_randomdeadcharacter(candidates, out);
}

bool pick_dead(TargetHelper& helper, SearchParams&, TargetList& candidates, TargetList& out) {
  return helper.get_deadcharacter(candidates, out);
}

bool pick_combatpower(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                      TargetList& out) {
  return get_highestcombatpowercharacter(helper.layer(), candidates, params, out);
}

// ---------------------------------------------------------------------------
// Selectors with logic of their own

// Type 0: the source alone.
bool own_source(TargetHelper&, SearchParams& params, Candidates, TargetList& out) {
  out.push_back(params.source);
  return true;
}

// Type 1: the named target when present and attackable.
bool target1(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  if (params.target == nullptr || !helper.is_attackable(params.target, params)) return false;
  out.push_back(params.target);
  return true;
}

// Type 12: the source's own summons among the friend candidates; nil for a
// source that is a summon itself.
bool target12(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  Character* source = params.source;
  if (source->is_summon()) return false;
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  const double source_myid = source->get_myid();
  for (Character* candidate : candidates) {
    if (!candidate->is_summon()) continue;
    Character* summoner = candidate->get_summonsource();
    if (summoner == nullptr) continue;
    const double summoner_myid = summoner->get_myid();
    if (summoner_myid != source_myid) continue;
    if (helper.is_attackable(candidate, params)) out.push_back(candidate);
  }
  return true;
}

// Type 15: the skill caster unless it is dead; no can-be-attacked test.
bool target15(TargetHelper&, SearchParams& params, Candidates, TargetList& out) {
  Character* caster = params.skillcaster;
  if (caster == nullptr) return false;
  const int action = caster->get_currentaction();
  if (ActionHelper::is_deadaction(action)) return false;
  out.push_back(caster);
  return true;
}

// Type 26: the host's first-found target of the skill, without a
// can-be-attacked test; else a random rival.
bool target26(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  Character* source = params.source;
  if (source->is_target26foundfirst()) {
    Character* first = source->get_target26firstfoundtarget();
    if (first != nullptr) {
      out.push_back(first);
      return true;
    }
  }
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  return helper.get_randomcharacter(candidates, params, out);
}

// Types 30 to 32 and 45 to 47: the attackable candidate whose own extreme
// over the attribute list beats every earlier one.
template <bool kHighest>
bool own_attrextreme(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  if (!params.search_params) return false;
  const std::span<const double> attrs = *params.search_params;
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  Character* best = nullptr;
  double best_value = 0;
  for (Character* candidate : candidates) {
    if (!helper.is_attackable(candidate, params)) continue;
    const double value = kHighest ? helper.get_largestattrvalue(candidate, attrs)
                                  : helper.get_lowestattrvalue(candidate, attrs);
    if (best == nullptr || (kHighest ? value > best_value : value < best_value)) {
      best = candidate;
      best_value = value;
    }
  }
  if (best == nullptr) return false;
  out.push_back(best);
  return true;
}

// Type 35: the female friends (type 33), then, without a given filter list,
// the female rivals (type 34).
bool target35(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  const bool given = params.filterlist != nullptr;
  helper.call_searchfunc(TargetFriendFemale, params, out);
  if (given) return true;
  helper.call_searchfunc(TargetEnemyFemale, params, out);
  return true;
}

// Type 39: the stationary box over all candidates, the source excluded.
bool target39(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  params.exclude_myid = params.source->get_myid();
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  return helper.get_characterinabsoluterange(candidates, params, params.source, out);
}

// Type 40: the identifier search; nil without search numbers.
bool own_withid(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  if (!params.search_params) return false;
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  return helper.get_character_withid(candidates, params, out);
}

// Type 41: the confirmed current target when attackable, else a random
// rival. No range is tested.
bool target41(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  Character* source = params.source;
  if (source->is_currenttargetconfirmed()) {
    Character* current = source->get_currenttarget();
    if (current != nullptr && helper.is_attackable(current, params)) {
      out.push_back(current);
      return true;
    }
  }
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  return helper.get_randomcharacter(candidates, params, out);
}

// Type 42: the source's attacker (a value the host keeps), else the named
// target, whichever is present and attackable first.
bool target42(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  const Value attacker = params.source->get_val(keys::attacker);
  Character* by_attacker = attacker.as_character();
  if (by_attacker != nullptr && helper.is_attackable(by_attacker, params)) {
    out.push_back(by_attacker);
    return true;
  }
  if (params.target != nullptr && helper.is_attackable(params.target, params)) {
    out.push_back(params.target);
    return true;
  }
  return false;
}

// Type 48: the attackable rival that the simulated hurt would hurt most.
// The best starts at -1 and only a strictly greater value is taken.
bool target48(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  if (!(params.hurt_id > 0)) return false;
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  Character* best = nullptr;
  double best_value = -1;
  for (Character* candidate : candidates) {
    if (!helper.is_attackable(candidate, params)) continue;
    const double value = helper.simucalchurt(params, candidate);
    if (value > best_value) {
      best = candidate;
      best_value = value;
    }
  }
  if (best == nullptr) return false;
  out.push_back(best);
  return true;
}

// Type 50, the traversal: every attackable rival not yet picked since the
// record was last cleared, at most once per interval x1; the record is
// cleared every x2 ticks.
bool target50(TargetHelper& helper, SearchParams& params, Candidates kind, TargetList& out) {
  Character* source = params.source;
  const double start = source->get_data(CD_TRAVERSAL_STARTTICK).as_number(0);
  const double now = source->get_data(CD_LOCALTICK).as_number(0);
  if (start <= 0 || start + params.x2 < now) {
    source->reset_traversal_targetrecord();
    source->set_data(CD_TRAVERSAL_STARTTICK, Value(now));
  }
  const double last = source->get_val(keys::tranversallastpicktick).as_number(0);
  if (last > 0 && now < last + params.x1) return false;
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  for (Character* candidate : candidates) {
    if (!helper.is_attackable(candidate, params)) continue;
    if (source->is_targetlockedbytraversal(candidate)) continue;
    out.push_back(candidate);
    source->pick_traversal_target(candidate, now);
  }
  return true;
}

// Type 51: the summoner of a source that is a summon, when attackable.
bool target51(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  Character* source = params.source;
  if (!source->is_summon()) return false;
  Character* summoner = source->get_summonsource();
  if (summoner == nullptr || !helper.is_attackable(summoner, params)) return false;
  out.push_back(summoner);
  return true;
}

// Type 52: the attackable candidates of a side that carry a mark, with the
// current target as fallback. search_params: mark id, side, fallback flag.
bool target52(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  if (!params.search_params || params.search_params->size() < 3) return false;
  const std::span<const double> settings = *params.search_params;
  const double markid = settings[0];
  const double side = settings[1];
  const double fallback = settings[2];
  Candidates kind = Candidates::none;
  if (side == 0) kind = Candidates::all;
  if (side == 1) kind = Candidates::friends;
  if (side == 2) kind = Candidates::rivals;
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, kind, params, *scratch);
  for (Character* candidate : candidates) {
    if (!candidate->has_mark(markid)) continue;
    if (helper.is_attackable(candidate, params)) out.push_back(candidate);
  }
  if (fallback == 1 && out.empty()) {
    Character* current = params.source->get_currenttarget();
    if (current != nullptr && helper.is_attackable(current, params)) out.push_back(current);
  }
  return true;
}

// Type 53: the skill caster's own summons inside the relative box around
// the skill caster, the skill caster being origin and attacker. Neither the
// filter rules nor a given filter list apply.
bool target53(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  Character* caster = params.skillcaster;
  if (caster == nullptr) return false;
  const double ox = caster->get_attr(AttrType::X);
  const double oy = caster->get_attr(AttrType::Y);
  const Value direction = caster->get_data(CD_DIRECTION);
  const bool growing = direction.is_number() && direction.as_number() == 1;
  const double xlow = growing ? ox + params.x1 : ox - params.x2;
  const double xhigh = growing ? ox + params.x2 : ox - params.x1;
  const double ylow = oy + params.y1;
  const double yhigh = oy + params.y2;
  // The summons list is the host's: copy it before asking the host more.
  Lease summons = helper.lists().borrow();
  const CharacterList hosts = caster->get_summons();
  summons->assign(hosts.begin(), hosts.end());
  for (Character* summon : *summons) {
    if (!summon->canbeattack(caster, params.is_ignore_canbeattack)) continue;
    const double x = summon->get_attr(AttrType::X);
    if (!(xlow <= x && x <= xhigh)) continue;
    const double y = summon->get_attr(AttrType::Y);
    if (ylow <= y && y <= yhigh) out.push_back(summon);
  }
  return true;
}

// Type 67: effect 288's first attacker of the most hurt, else the current
// target without a can-be-attacked test.
bool target67(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  Character* attacker = helper.get_first_mosthpdelta_attacker(params.source);
  if (attacker != nullptr) {
    out.push_back(attacker);
    return true;
  }
  Character* current = params.source->get_currenttarget();
  if (current == nullptr) return false;
  out.push_back(current);
  return true;
}

// ---------------------------------------------------------------------------
// The selectors by the names the rows use

constexpr Selector picks(Selector::Pick pick) {
  Selector selector;
  selector.pick = pick;
  return selector;
}

constexpr Selector owns(Selector::Own own) {
  Selector selector;
  selector.own = own;
  return selector;
}

constexpr Selector stationary(Selector selector) {
  selector.measures_from_stationary = true;
  return selector;
}

constexpr Selector firstfound(Selector selector) {
  selector.keeps_firstfound = true;
  return selector;
}

constexpr Selector kSelect_source = owns(&own_source);
constexpr Selector kSelect_target1 = owns(&target1);
constexpr Selector kSelect_attackable = picks(&pick_attackable);
constexpr Selector kSelect_lowesthpratio = picks(&pick_lowesthpratio);
constexpr Selector kSelect_highesthpratio = picks(&pick_highesthpratio);
constexpr Selector kSelect_random = picks(&pick_random);
constexpr Selector kSelect_sourcebox = picks(&pick_sourcebox);
constexpr Selector kSelect_targetbox = picks(&pick_targetbox);
constexpr Selector kSelect_target12 = owns(&target12);
constexpr Selector kSelect_farthest = picks(&pick_farthest);
constexpr Selector kSelect_target15 = owns(&target15);
constexpr Selector kSelect_nearest = picks(&pick_nearest);
constexpr Selector kSelect_male = picks(&pick_male);
constexpr Selector kSelect_female = picks(&pick_female);
constexpr Selector kSelect_sourceboxrandom = picks(&pick_sourceboxrandom);
constexpr Selector kSelect_randomwithoutsource = picks(&pick_randomwithoutsource);
constexpr Selector kSelect_target26 = firstfound(owns(&target26));
constexpr Selector kSelect_summons = picks(&pick_summons);
constexpr Selector kSelect_attrhighest = owns(&own_attrextreme<true>);
constexpr Selector kSelect_target35 = owns(&target35);
constexpr Selector kSelect_stationarybox = stationary(picks(&pick_stationarybox));
constexpr Selector kSelect_target39 = stationary(owns(&target39));
constexpr Selector kSelect_withid = owns(&own_withid);
constexpr Selector kSelect_target41 = owns(&target41);
constexpr Selector kSelect_target42 = owns(&target42);
constexpr Selector kSelect_battlefieldbox = picks(&pick_battlefieldbox);
constexpr Selector kSelect_attrlowest = owns(&own_attrextreme<false>);
constexpr Selector kSelect_target48 = owns(&target48);
constexpr Selector kSelect_hprange = picks(&pick_hprange);
constexpr Selector kSelect_target50 = owns(&target50);
constexpr Selector kSelect_target51 = owns(&target51);
constexpr Selector kSelect_target52 = owns(&target52);
constexpr Selector kSelect_target53 = owns(&target53);
constexpr Selector kSelect_labels = picks(&pick_labels);
constexpr Selector kSelect_randomdead = picks(&pick_randomdead);
constexpr Selector kSelect_dead = picks(&pick_dead);
constexpr Selector kSelect_combatpower = picks(&pick_combatpower);
constexpr Selector kSelect_target67 = owns(&target67);

// ---------------------------------------------------------------------------
// The rows and the table by real type

constexpr SearchTypeRow kRows[] = {
#define BATTLEAI_SEARCHTYPE(type, name, candidates, selector, single, random) \
  {type, #name, Candidates::candidates, &kSelect_##selector, #single[0] == 'S', #random[0] == 'R'},
#define BATTLEAI_SEARCHTYPE_UNNAMED(type, candidates, selector, single, random) \
  {type, "", Candidates::candidates, &kSelect_##selector, #single[0] == 'S', #random[0] == 'R'},
#include "battleai/targets/searchtypelist.h"
#undef BATTLEAI_SEARCHTYPE
#undef BATTLEAI_SEARCHTYPE_UNNAMED
};

using RowTable = std::array<const SearchTypeRow*, searchtype_detail::kTypeSlots>;

constexpr RowTable make_rowtable() {
  RowTable table{};
  for (const SearchTypeRow& row : kRows)
    table[row.type] = &row;
  return table;
}

constexpr RowTable kRowTable = make_rowtable();

// The rows agree with the flag tables of searchtype.h, which the same list
// generates.
constexpr bool flags_agree() {
  for (const SearchTypeRow& row : kRows) {
    if (row.single != is_singletargettype(row.type)) return false;
    if (row.random != istargettyperandom(row.type)) return false;
  }
  return true;
}
static_assert(flags_agree());

}  // namespace

const SearchTypeRow* find_searchtype(double realtype) {
  const int slot = searchtype_detail::type_slot(realtype);
  return slot >= 0 ? kRowTable[static_cast<std::size_t>(slot)] : nullptr;
}

bool run_searchtype(TargetHelper& helper, const SearchTypeRow& row, SearchParams& params,
                    TargetList& out) {
  const Selector& selector = *row.selector;
  if (selector.own != nullptr) return selector.own(helper, params, row.candidates, out);
  Lease scratch = helper.lists().borrow();
  TargetList& candidates = pick_candidates(helper, row.candidates, params, *scratch);
  return selector.pick(helper, params, candidates, out);
}

TargetList& pick_candidates(TargetHelper& helper, Candidates kind, SearchParams& params,
                            TargetList& scratch) {
  switch (kind) {
    case Candidates::friends:
      return helper.pick_filteredfriendlist(params, scratch);
    case Candidates::rivals:
      return helper.pick_filteredrivallist(params, scratch);
    case Candidates::all:
      return helper.pick_filteredalllist(params, scratch);
    case Candidates::rivalsfriends:
      if (params.filterlist != nullptr) return *params.filterlist;
      scratch.clear();
      helper.get_filteredrivallist(params, scratch);
      helper.get_filteredfriendlist(params, scratch);
      return scratch;
    default:
      return scratch;
  }
}

bool TargetHelper::targetexample(SearchParams& params, TargetList& out) {
  Lease scratch = lists().borrow();
  const TargetList& candidates = pick_filteredalllist(params, *scratch);
  out.insert(out.end(), candidates.begin(), candidates.end());
  return true;
}

bool is_stationarysearchtype(double realtype) {
  const SearchTypeRow* row = find_searchtype(realtype);
  return row != nullptr && row->selector->measures_from_stationary;
}

bool is_firstfoundsearchtype(double realtype) {
  const SearchTypeRow* row = find_searchtype(realtype);
  return row != nullptr && row->selector->keeps_firstfound;
}

}  // namespace battleai
