// Golden flows of the target search.
#include <optional>

#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/targets/targethelper.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

// Our source S (1) and friend F (2) against a summon (3), a rival S cannot
// find (4) and two plain rivals (5, 6); searches through the filter rules.
BATTLEAI_GOLDEN_FLOW(search_with_filters) {
  // The host records from its creation, so whatever the boot asks of it stands in the log ahead of
  // the first step title.
  flow.boot();
  TestHost& host = flow.host;
  TestCharacter& s = host.add_character(1, kOur);
  host.add_character(2, kOur);
  TestCharacter& summon = host.add_character(3, kEnemy);
  TestCharacter& hidden = host.add_character(4, kEnemy);
  TestCharacter& e5 = host.add_character(5, kEnemy);
  TestCharacter& e6 = host.add_character(6, kEnemy);
  host.link_teams();
  summon.state.is_summon = true;
  hidden.state.unfindable_by = {1};
  // With a top of 100 the hit points below read as percentages: 80, 90, 30 and 60. Rival 5 has the
  // lowest, so the ratio alone would admit the other three in the first step; the filters and the
  // explicit exclusion have to thin them out.
  for (TestCharacter* c : {&summon, &hidden, &e5, &e6})
    c->state.attrs[AttrType::HPTop] = 100;
  summon.state.attrs[AttrType::HP] = 80;
  hidden.state.attrs[AttrType::HP] = 90;
  e5.state.attrs[AttrType::HP] = 30;
  e6.state.attrs[AttrType::HP] = 60;
  TargetHelper& targets = flow.layer->g_targethelper();
  // Shared by the three searches and not asserted on: a golden flow compares host calls, so a
  // changed result shows only through the calls it causes.
  TargetList out;

  flow.step("every rival above the hit-point ratio of rival 5, rival 6 excluded");
  targets.search_with(&s, &s, nullptr, nullptr, 5, 0, 0, 0, 0, 0, 0, std::nullopt, true, 1001, 1, 0,
                      nullptr, &e5, true, out);
  flow.step("one rival at random, summons excluded");
  // Scripted before the search, because a random pick has to come out the same on each run for the
  // log to match.
  host.aicontext.script_within_range({1});
  targets.search_with(&s, &s, nullptr, nullptr, 1007, 0, 0, 0, 0, 0, 0, std::nullopt, true, 1001, 1,
                      0, nullptr, nullptr, false, out);
  flow.step("the summons of the rivals, searched again with summons when excluding finds none");
  targets.search_with(&s, &s, nullptr, nullptr, 2028, 0, 0, 0, 0, 0, 0, std::nullopt, true, 1001, 1,
                      0, nullptr, nullptr, false, out);
}

}  // namespace
}  // namespace battleai::testing::golden
