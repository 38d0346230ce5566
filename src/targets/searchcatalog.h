// The search function table, generated from the catalog of search types
// (battleai/targets/searchtypelist.h). A row holds the type's candidate list
// and its selector; running a row builds the candidates (unless the
// selector builds its own) and lets the selector choose among them.
#pragma once

#include "battleai/targets/searchparams.h"

namespace battleai {

class TargetHelper;

// Where a search type's candidates come from (the candidates column).
enum class Candidates {
  searcher,       // none; answered before the forced-self rule
  named,          // none; answered before the duel rule
  none,           // no candidate list
  friends,        // the friend candidates (or the given filter list)
  rivals,         // the rival candidates (or the given filter list)
  all,            // friends followed by rivals (or the given filter list)
  rivalsfriends,  // rivals followed by friends (or the given filter list)
  byside,         // friends, rivals or all by a number of the search
  castersummons,  // the skill caster's own summons, unfiltered
};

// A selector either chooses among candidates that the row built before it
// runs (`pick`), or builds what it needs itself from the row's candidates
// column (`own`); exactly one of the two is set. Both append what they find
// to `out` and answer false for nil.
struct Selector {
  using Pick = bool (*)(TargetHelper& helper, SearchParams& params, TargetList& candidates,
                        TargetList& out);
  using Own = bool (*)(TargetHelper& helper, SearchParams& params, Candidates candidates,
                       TargetList& out);
  Pick pick = nullptr;
  Own own = nullptr;
  // The selector measures from the stationary position that skill
  // execution records before each search.
  bool measures_from_stationary = false;
  // The selector keeps to the host's first-found target of the skill.
  bool keeps_firstfound = false;
};

struct SearchTypeRow {
  int type = 0;
  const char* name = "";  // empty for a type without a TargetType name
  Candidates candidates = Candidates::none;
  const Selector* selector = nullptr;
  bool single = false;
  bool random = false;
};

// The row of a real search type, or nullptr when the type has no search
// function (every type that is not a whole number with a row).
const SearchTypeRow* find_searchtype(double realtype);

// Runs the search function of `row`: clears nothing, appends to `out`.
bool run_searchtype(TargetHelper& helper, const SearchTypeRow& row, SearchParams& params,
                    TargetList& out);

// Appends the candidates of `kind` to `scratch` and answers the list to
// choose from: the given filter list itself when the search has one, else
// `scratch`. Kinds without a candidate list answer `scratch`, left empty.
TargetList& pick_candidates(TargetHelper& helper, Candidates kind, SearchParams& params,
                            TargetList& scratch);

}  // namespace battleai
