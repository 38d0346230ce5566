// Target search dispatch: search type decoding, the filter rules, charm
// inversion, the search steps around the search function, and the shared
// target functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/error.h"
#include "battleai/targets/searchtype.h"
#include "battleai/targets/targetfuncs.h"
#include "battleai/targets/targethelper.h"
#include "support/layer_fixture.h"
#include "targets/scratchlists.h"
#include "targets/searchdispatch.h"

namespace battleai::testing {
namespace {

// Checks target search at three levels: the decoding of raw search types, the filter rules that
// thin a side's characters, and the dispatch that wraps a search function. The fixture tests set
// character state straight on the test host and read results back as myids, with 1 and 2 on our
// side and 3 to 5 the rivals. rivals() and friends() run the filter rules alone, while dispatch()
// runs a whole search whose functions come from a small table defined here. Host state outlives a
// loop case, so looping tests reset or overwrite what the case before left.
TEST(SearchTypeDecoding, OffsetsGiveFlagsAndRealType) {
  struct Case {
    double given;
    double realtype;
    bool excludesummon;
    bool ignore_canbeattack;
    bool searchagain;
  };
  // Each offset comes off at most once and leaves its own flags: 12007 is 10000, which ignores
  // attackability, plus 2000, which both excludes summons and asks for a second search, plus type
  // 7. The fraction in 12007.5 has to survive as 7.5 and not be cut to 7.
  const Case cases[] = {
      {7, 7, false, false, false},     {1007, 7, true, false, false},
      {2007, 7, true, false, true},    {10007, 7, false, true, false},
      {12007, 7, true, true, true},    {12007.5, 7.5, true, true, true},
      {3007, 1007, true, false, true},  // 2000 takes away one thousand only
  };
  for (const Case& c : cases) {
    const SearchTypeInfo info = get_realsearchtype(c.given);
    EXPECT_EQ(info.realtype, c.realtype) << c.given;
    EXPECT_EQ(info.is_excludesummon, c.excludesummon) << c.given;
    EXPECT_EQ(info.is_ignore_canbeattack, c.ignore_canbeattack) << c.given;
    EXPECT_EQ(info.is_searchagain_ifexcludesummon, c.searchagain) << c.given;
  }
}

TEST(SearchTypeDecoding, SingleTargetAndRandomTables) {
  std::vector<int> single;
  std::vector<int> random;
  // Sweeps the whole range, so a type added to or dropped from either table changes the list, even
  // one that no single check names.
  for (int type = 0; type < 100; ++type) {
    if (is_targettypeforsingle(type)) single.push_back(type);
    if (istargettyperandom(type)) random.push_back(type);
  }
  EXPECT_EQ(single, (std::vector<int>{0,  1,  3,  4,  6,  7,  14, 16, 17, 18, 19, 20, 21,
                                      22, 23, 24, 25, 26, 30, 31, 32, 41, 42, 45, 46, 47,
                                      48, 50, 51, 56, 57, 58, 62, 63, 64, 65, 66, 67}));
  // Each random type here also stands in the single-target list above, so being random does not
  // take a type out of that group.
  EXPECT_EQ(random, (std::vector<int>{4, 7, 16, 22, 23, 24, 25, 26, 41, 56, 57, 58}));
  EXPECT_TRUE(is_targettypeforsingle(1003));  // decoded first
  // The type is not truncated before the lookup, or 3.5 would pass as type 3.
  EXPECT_FALSE(is_targettypeforsingle(3.5));
  EXPECT_FALSE(is_targettypeforsingle(99));
  // A real type is looked up as it stands, not decoded again.
  EXPECT_FALSE(is_singletargettype(1003));
}

// Search functions standing in for the catalog: type 1 the named target,
// type 7 every filtered rival, type 15 the skill caster.
bool all_rivals(TargetHelper& helper, SearchParams& params, Candidates, TargetList& out) {
  // The lease has to outlive `candidates`, which may refer to the leased list, so the copy into
  // `out` is made before this function returns.
  ScratchLists::Lease scratch = helper.lists().borrow();
  // Goes through the filter rules unless params.filterlist is set, in which case that list comes
  // back as it is.
  const TargetList& candidates = helper.pick_filteredrivallist(params, *scratch);
  out.insert(out.end(), candidates.begin(), candidates.end());
  // True even when nothing was added. The second pass of type 2007 therefore depends on the empty
  // list, not on this value.
  return true;
}

// Applies no filter rule and relies on params.skillcaster being set, as params_by does.
bool skillcaster_alone(TargetHelper&, SearchParams& params, Candidates, TargetList& out) {
  out.push_back(params.skillcaster);
  return true;
}

// Needs params.target, which params_by leaves alone, so a test that uses type 1 has to set it
// first.
bool named_target(TargetHelper&, SearchParams& params, Candidates, TargetList& out) {
  out.push_back(params.target);
  return true;
}

bool source_alone(TargetHelper&, SearchParams& params, Candidates, TargetList& out) {
  out.push_back(params.source);
  return true;
}

// Sets the own function and leaves the other members at their defaults. It is constexpr so that
// the selectors below are compile-time constants.
constexpr Selector owning(Selector::Own own) {
  Selector selector;
  selector.own = own;
  return selector;
}

// These selectors need static storage, because the constexpr table below holds their addresses.
constexpr Selector kSourceAlone = owning(&source_alone);
constexpr Selector kNamedTarget = owning(&named_target);
constexpr Selector kAllRivals = owning(&all_rivals);
constexpr Selector kSkillcasterAlone = owning(&skillcaster_alone);

// The two closing flags agree with the tables tested above: 0, 1 and 7 are single-target types, 15
// is not, and only 7 is random.
constexpr SearchTypeRow kStandIns[] = {
    {0, "", Candidates::searcher, &kSourceAlone, true, false},
    {1, "", Candidates::named, &kNamedTarget, true, false},
    {7, "", Candidates::rivals, &kAllRivals, true, true},
    {15, "", Candidates::searcher, &kSkillcasterAlone, false, false},
};

// Receives the decoded type, so 2007 arrives as 7. A type without a row gives null, and a row
// pointer stays valid because the table is static.
const SearchTypeRow* stand_in_lookup(double realtype) {
  for (const SearchTypeRow& row : kStandIns) {
    if (row.type == realtype) return &row;
  }
  return nullptr;
}

// Source S (1) and friend F (2) on our side, rivals E1 to E3 (3 to 5).
class SearchTest : public RecordLayerFixture {
 protected:
  // The base class is built first, so the host and the layer exist when these initializers run.
  // Characters are added in myid order, which is the order the expected lists below use.
  SearchTest()
      : s(host.add_character(1, kOur)),
        f(host.add_character(2, kOur)),
        e1(host.add_character(3, kEnemy)),
        e2(host.add_character(4, kEnemy)),
        e3(host.add_character(5, kEnemy)),
        helper(layer->g_targethelper()) {
    // Comes after all five characters are added, so the teams it links are complete. A character
    // built later by hand, like the dueller below, needs its rivals filled in by the test.
    host.link_teams();
    // The first skill, 1001, is the normal skill, which the effect 248 cases depend on.
    s.state.skills = {{1001, 1}};
    f.state.skills = {{1001, 1}};
  }

  // The source is S whoever the skill caster is, so passing F gives a search where the two differ.
  // The search type stays at its default until the test sets it.
  SearchParams params_by(TestCharacter& skillcaster) {
    SearchParams params;
    params.skillcaster = &skillcaster;
    params.source = &s;
    return params;
  }

  // A fresh state for `c`, keeping its identity and its lists.
  static void reset(TestCharacter& c) {
    CharacterState fresh;
    fresh.myid = c.state.myid;
    fresh.teamside = c.state.teamside;
    fresh.skills = c.state.skills;
    // The lists are carried over because link_teams is not run again; without them the character
    // would have nobody to search among.
    fresh.friends = c.state.friends;
    fresh.rivals = c.state.rivals;
    // Assigned in place, so pointers to `c` in other characters' lists stay valid. Whatever was
    // not copied, such as tags and effects, is back at its default.
    c.state = fresh;
  }

  // Asks the host for each myid, so it can add entries to the log; a test that compares the whole
  // log has to allow for that.
  static std::vector<double> myids(const TargetList& list) {
    std::vector<double> ids;
    for (Character* c : list)
      ids.push_back(c->get_myid());
    return ids;
  }

  std::vector<double> rivals(const SearchParams& params) {
    TargetList out;
    helper.get_filteredrivallist(params, out);
    return myids(out);
  }

  std::vector<double> friends(const SearchParams& params) {
    TargetList out;
    helper.get_filteredfriendlist(params, out);
    return myids(out);
  }

  // Takes `params` by non-const reference because the search writes to it: a duel clears the
  // filter list, for example. Start from fresh params for each independent search.
  std::vector<double> dispatch(SearchParams& params) {
    TargetList out;
    dispatch_search(helper, params, &stand_in_lookup, out);
    return myids(out);
  }

  TestCharacter& s;
  TestCharacter& f;
  TestCharacter& e1;
  TestCharacter& e2;
  TestCharacter& e3;
  TargetHelper& helper;
};

TEST_F(SearchTest, TypeWithoutSearchFunctionAsserts) {
  struct Case {
    double given;
    const char* message;
  };
  // The message gives the decoded type first, then the given one. For 100000 the offsets 10000 and
  // 2000 each come off once, leaving 88000; 13005 leaves 1005, which is not decoded a second time;
  // -2 has no offset to lose.
  const Case cases[] = {
      {68, "targettype:68(68) is not supported"},
      {12007.5, "targettype:7.5(12007.5) is not supported"},
      {13005, "targettype:1005(13005) is not supported"},
      // Plain digits, never an exponent.
      {100000, "targettype:88000(100000) is not supported"},
      {-2, "targettype:-2(-2) is not supported"},
  };
  for (const Case& c : cases) {
    SearchParams params = params_by(s);
    params.search_type = c.given;
    TargetList out;
    try {
      // Runs the real search, not the table above. The next line is reached only if nothing was
      // thrown, and ADD_FAILURE lets the remaining cases run.
      helper.search(params, out);
      ADD_FAILURE() << "no assertion for " << c.given;
    } catch (const AssertionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(SearchTest, SummonExclusionRules) {
  struct Case {
    const char* name;
    bool excludesummon;
    bool is_summon;
    int fakesummontype;
    const char* tag;
    bool kept;
  };
  // The exclusion flag matters in both directions: a tag can turn a summon into a non-summon or
  // the reverse, and fake type 1 is exempt. Fake type 3 is dropped even when the flag is off.
  const Case cases[] = {
      {"plain summon excluded", true, true, 0, nullptr, false},
      {"summon tagged not-summon kept", true, true, 0, "fakesummoneff_notsummon", true},
      {"fake summon of type 1 kept", true, true, 1, nullptr, true},
      {"non-summon tagged summon excluded", true, false, 0, "fakesummoneff_summon", false},
      {"summon kept without the flag", false, true, 0, nullptr, true},
      {"tagged non-summon kept without the flag", false, false, 0, "fakesummoneff_summon", true},
      {"summon of fake type 3 never found", false, true, 3, nullptr, false},
  };
  for (const Case& c : cases) {
    // Without this, a tag from an earlier case would stay on E1 and decide the later ones.
    reset(e1);
    e1.state.is_summon = c.is_summon;
    e1.state.fakesummontype = c.fakesummontype;
    if (c.tag != nullptr) e1.state.tags[c.tag] = 1;
    SearchParams params = params_by(s);
    params.is_excludesummon = c.excludesummon;
    const std::vector<double> found = rivals(params);
    // Rivals come back in the order 3, 4, 5 and E2 and E3 are plain, so the first entry alone
    // tells whether E1 was kept. The empty check guards front().
    const bool kept = !found.empty() && found.front() == 3;
    EXPECT_EQ(kept, c.kept) << c.name;
  }
}

TEST_F(SearchTest, Effect297DecidesAloneForSingleTargetSkills) {
  struct Case {
    const char* name;
    bool single_target;
    double hiding;  // effect 297's change value: 0 own side, 1 other side
    bool never_found_summon;
    bool kept;
  };
  // S duels E2, so the duel rule alone would leave just 4. With a single-target skill, change
  // value 0 keeps E1 before that rule is reached, giving 3 and 4; value 1 drops it.
  const Case cases[] = {
      {"findable: kept despite the duel", true, 0, false, true},
      {"findable summon of fake type 3 kept", true, 0, true, true},
      {"hidden from the other side", true, 1, false, false},
      {"not single-target: the duel rule drops it", false, 0, false, false},
  };
  for (const Case& c : cases) {
    reset(e1);
    e1.state.is_summon = c.never_found_summon;
    // Fake type 3 would normally never be found, as the summon test shows, so keeping it proves
    // that effect 297 is decided ahead of the summon rules.
    e1.state.fakesummontype = c.never_found_summon ? 3 : 0;
    host.add_innereffect(e1, 297).state.changevalue = c.hiding;
    s.state.duel_target = &e2;
    SearchParams params = params_by(s);
    params.skill_is_single_target = c.single_target;
    const std::vector<double> expected =
        c.kept ? std::vector<double>{3, 4} : std::vector<double>{4};
    EXPECT_EQ(rivals(params), expected) << c.name;
  }
}

TEST_F(SearchTest, DuelClearsTheGivenFilterList) {
  // E2 is left out on purpose of the list, so finding it later can only mean the list was not
  // used.
  TargetList filterlist = {&e1, &e3};
  SearchParams params = params_by(s);
  params.search_type = 7;
  params.filterlist = &filterlist;
  EXPECT_EQ(dispatch(params), (std::vector<double>{3, 5}));

  s.state.duel_target = &e2;
  params = params_by(s);
  params.search_type = 7;
  params.filterlist = &filterlist;
  // The list is dropped and the search falls back to all rivals, of whom the duel rule keeps only
  // the opponent, E2.
  EXPECT_EQ(dispatch(params), (std::vector<double>{4}));
  EXPECT_EQ(params.filterlist, nullptr);

  // The named target is returned before the duel rule.
  params = params_by(s);
  params.search_type = 1;
  params.target = &e3;
  params.filterlist = &filterlist;
  EXPECT_EQ(dispatch(params), (std::vector<double>{5}));
  EXPECT_EQ(params.filterlist, &filterlist);
}

// A source in a duel whose opponent the host does not name finds nobody,
// as the target lock locks nobody then.
TEST_F(SearchTest, DuelWithoutOpponentFindsNobody) {
  // Built directly, not through the host, so it belongs to neither linked team and has no opponent
  // set.
  TestCharacter dueller(host.log(), 9, kOur);
  dueller.state.induel = true;
  // Real candidates are supplied so that the empty result comes from the duel rule and not from an
  // empty rival list.
  dueller.state.rivals = {&e1, &e2, &e3};
  SearchParams params = params_by(s);
  params.skillcaster = &dueller;
  params.source = &dueller;
  EXPECT_EQ(rivals(params), (std::vector<double>{}));
}

TEST_F(SearchTest, CandidateListsAreTheGivenListOrTheFilteredSides) {
  // Drops E2 from the filtered sides and later shows that a given list is left unfiltered.
  e2.state.findable = false;
  SearchParams params = params_by(s);
  // One scratch list serves the three calls, so each result is turned into ids before the next
  // call may overwrite it.
  TargetList scratch;
  EXPECT_EQ(myids(helper.pick_filteredfriendlist(params, scratch)), (std::vector<double>{1, 2}));
  EXPECT_EQ(myids(helper.pick_filteredrivallist(params, scratch)), (std::vector<double>{3, 5}));
  // Our side comes first, then the rivals, each in its own filtered order.
  EXPECT_EQ(myids(helper.pick_filteredalllist(params, scratch)), (std::vector<double>{1, 2, 3, 5}));

  // A given list is the candidate list itself, none of the rules applied.
  TargetList given = {&e2, &f};
  params.filterlist = &given;
  for (TargetList* picked : {&helper.pick_filteredfriendlist(params, scratch),
                             &helper.pick_filteredrivallist(params, scratch),
                             &helper.pick_filteredalllist(params, scratch)}) {
    // Compares addresses: the caller gets its own list back, not a copy with equal contents.
    EXPECT_EQ(picked, &given);
  }
  EXPECT_EQ(myids(given), (std::vector<double>{4, 2}));
}

TEST_F(SearchTest, CharmedCasterTurnsOnItsOwnSide) {
  // The effect and the tag each cause the charm alone; the reset at the end of the loop keeps the
  // first from helping the second.
  for (bool by_tag : {false, true}) {
    if (by_tag) {
      s.state.tags["summonincharm253"] = 1;
    } else {
      s.state.effects.insert(253);
    }
    const SearchParams own = params_by(s);
    // The sides swap: the rivals become friends, with the caster itself added last, and its former
    // friends without itself become the rivals.
    EXPECT_EQ(friends(own), (std::vector<double>{3, 4, 5, 1})) << by_tag;
    EXPECT_EQ(rivals(own), (std::vector<double>{2})) << by_tag;

    // Searching on behalf of another caster: no inversion.
    const SearchParams other = params_by(f);
    EXPECT_EQ(friends(other), (std::vector<double>{1, 2})) << by_tag;
    EXPECT_EQ(rivals(other), (std::vector<double>{3, 4, 5})) << by_tag;
    reset(s);
  }
}

TEST_F(SearchTest, Effect248ForcesSelfExceptTypes0And15) {
  enum Forced { kSource, kCaster, kBoth };  // the skill caster is F
  struct Case {
    const char* name;
    double type;
    Forced forced;
    double skill;
    std::vector<double> found;
  };
  // Cases are picked so a wrong rule changes the answer. F forced under type 0 would give 2
  // instead of 1, and S forced under type 15 would give 1 instead of 2. Skill 1002 is not the
  // normal skill, so type 7 finds all rivals.
  const Case cases[] = {
      {"source forced with its normal skill", 7, kSource, 1001, {1}},
      {"another skill searches normally", 7, kSource, 1002, {3, 4, 5}},
      {"skill caster forced", 7, kCaster, 1001, {2}},
      {"both forced: the source first", 7, kBoth, 1001, {1}},
      {"type 1 forced as well", 1, kSource, 1001, {1}},
      {"type 0 finds the source", 0, kCaster, 1001, {1}},
      {"type 15 finds the skill caster", 15, kSource, 1001, {2}},
  };
  for (const Case& c : cases) {
    host.aieffectcaster.state.special.clear();
    // Both conditions are negated so that kBoth passes each of them and marks S as well as F.
    if (c.forced != kCaster) host.aieffectcaster.set_special(&s, 248, 1);
    if (c.forced != kSource) host.aieffectcaster.set_special(&f, 248, 1);
    SearchParams params = params_by(f);
    params.target = &e3;
    params.search_type = c.type;
    params.skill_id = c.skill;
    EXPECT_EQ(dispatch(params), c.found) << c.name;
  }
}

TEST_F(SearchTest, SearchAgainWithSummonsWhenExcludingFindsNothing) {
  // E1 is now the only findable rival and is a summon, so a pass that excludes summons comes back
  // empty.
  e1.state.is_summon = true;
  e2.state.findable = false;
  e3.state.findable = false;
  struct Case {
    double type;
    std::vector<double> found;
    const char* findable_asked;  // how every findability question is put
  };
  // 1007 stops at the empty first pass, while 2007 repeats it with summons allowed and finds 3.
  // 12007 does the same, with the extra 10000 turning up as `true` in the host question.
  const Case cases[] = {
      {1007, {}, "is_findabletoattacker(char 1, false)"},
      {2007, {3}, "is_findabletoattacker(char 1, false)"},
      {12007, {3}, "is_findabletoattacker(char 1, true)"},
  };
  for (const Case& c : cases) {
    SearchParams params = params_by(s);
    params.search_type = c.type;
    host.log().clear();
    EXPECT_EQ(dispatch(params), c.found) << c.type;
    EXPECT_FALSE(calls(c.findable_asked).empty()) << c.type;
    // Equal counts mean that no findability question was put in the other form, in either pass;
    // the check above rules out zero on both sides.
    EXPECT_EQ(calls("is_findabletoattacker").size(), calls(c.findable_asked).size()) << c.type;
  }

  // A first pass that finds somebody is the answer.
  e2.state.findable = true;
  SearchParams params = params_by(s);
  params.search_type = 2007;
  // A second pass would have added the summon E1 and given 3 and 4.
  EXPECT_EQ(dispatch(params), (std::vector<double>{4}));
  EXPECT_TRUE(params.is_excludesummon);
}

TEST_F(SearchTest, HpRatioAboveExcludeCharacter) {
  for (TestCharacter* e : {&e1, &e2, &e3})
    e->state.attrs[AttrType::HPTop] = 100;
  e1.state.attrs[AttrType::HP] = 50;
  e2.state.attrs[AttrType::HP] = 50;
  e3.state.attrs[AttrType::HP] = 80;
  SearchParams params = params_by(s);
  params.search_type = 7;
  params.exclude_character = &e1;
  params.is_hpratiohtexcludecharacter = true;
  // The comparison is strict: E2 has the same ratio as E1, 0.5, and is dropped, while E3 at 0.8
  // stays. E1 is the excluded character itself.
  EXPECT_EQ(dispatch(params), (std::vector<double>{5}));
}

TEST_F(SearchTest, SingleTargetSkillFromTheSkillRecord) {
  add_record(RecordKind::kSkill, 1001, R"({"conf":[1001],"t":1})");
  add_record(RecordKind::kSkill, 1002, R"({"conf":[1002],"t":2})");
  // A record without `t` counts as not single-target, and so does a null record.
  add_record(RecordKind::kSkill, 1003, R"({"conf":[1003]})");
  ConfigDataHelper& data = layer->g_datahelper();
  EXPECT_TRUE(helper.is_skilltargetforsingle(data.get_skilldata(1001)));
  EXPECT_FALSE(helper.is_skilltargetforsingle(data.get_skilldata(1002)));
  EXPECT_FALSE(helper.is_skilltargetforsingle(data.get_skilldata(1003)));
  EXPECT_FALSE(helper.is_skilltargetforsingle(nullptr));

  SearchParams params = params_by(s);
  params.skill_id = 1001;
  TargetList out;
  // The type is left at its default, which finds the source. The search itself fills in
  // skill_is_single_target from the record of skill 1001.
  helper.search(params, out);
  EXPECT_TRUE(params.skill_is_single_target);
  EXPECT_EQ(myids(out), (std::vector<double>{1}));
}

TEST_F(SearchTest, Effect297CountsForSingleTargetTypesOnly) {
  host.add_innereffect(e1, 297).state.changevalue = 1;  // hidden from the other side
  EXPECT_FALSE(helper.is_target297findabletosearcher(&e1, &s, 7));
  // Type 5 is not in the single-target table, so the same hidden E1 counts as findable.
  EXPECT_TRUE(helper.is_target297findabletosearcher(&e1, &s, 5));
  EXPECT_TRUE(helper.is_target297findabletosearcher(&e2, &s, 7));
  // 1007 is a real type here (from 3007), not single-target type 7.
  EXPECT_TRUE(helper.is_target297findabletosearcher(&e1, &s, 1007));
}

// The rules ask the host in their order; a candidate that passes them all
// has been asked every question once.
TEST_F(SearchTest, FilterRulesAskTheHostInOrder) {
  // Makes E1 the duel opponent, so it passes the duel rule and the questions after it are still
  // asked.
  s.state.duel_target = &e1;
  SearchParams params = params_by(f);
  params.is_excludesummon = true;
  params.hplowerlimitcharacter = &e2;
  e2.state.attrs[AttrType::HPTop] = 100;
  e1.state.attrs[AttrType::HPTop] = 100;
  e1.state.attrs[AttrType::HP] = 50;
  params.exclude_character = &e3;
  const TargetList candidates = {&e1};
  host.log().clear();
  TargetList out;
  helper.get_filteredoriginlist(candidates, params, &e2, out);
  // The questions of the rules, leaving out the myid and hit-point reads.
  std::vector<std::string> asked;
  for (const std::string& entry : host.log().entries()) {
    if (entry.find("get_myid") == std::string::npos && entry.find("get_attr") == std::string::npos)
      asked.push_back(entry);
  }
  // Attack and duel questions concern the source, char 1, while the skill caster question names
  // char 2. is_summon is asked near the start and again after the duel, so both reads belong to
  // the order.
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "char 3.has_tag(fakesummoneff_summon)",
                       "char 3.is_summon()",
                       "char 3.is_findabletoattacker(char 1, false)",
                       "char 3.has_tag(misseff263withorigin)",
                       "char 3.is_findabletoskillcaster(char 2)",
                       "char 3.has_effect(297)",
                       "char 1.is_induel()",
                       "char 1.get_duel_target()",
                       "char 3.is_summon()",
                   }));
  EXPECT_EQ(myids(out), (std::vector<double>{3}));
}

TEST_F(SearchTest, ContextPositionsFillTheirKeys) {
  TargetList filterlist = {&e2};
  SearchContext ctx;
  ctx.skillcaster = &f;
  ctx.source = &s;
  ctx.search_type = 2007;
  ctx.x1 = 1;
  ctx.x2 = 2;
  ctx.y1 = 3;
  ctx.y2 = 4;
  ctx.skill_id = 1001;
  ctx.filterlist = &filterlist;
  const SearchParams params = to_searchparams(ctx);
  EXPECT_EQ(params.skillcaster, &f);
  EXPECT_EQ(params.source, &s);
  // The type is carried over undecoded.
  EXPECT_EQ(params.search_type, 2007);
  EXPECT_EQ(params.x1, 1);
  EXPECT_EQ(params.x2, 2);
  // Each y position fills both its y and its z key. The four inputs differ, so a swapped pair
  // would show.
  EXPECT_EQ(params.y1, 3);
  EXPECT_EQ(params.z1, 3);
  EXPECT_EQ(params.y2, 4);
  EXPECT_EQ(params.z2, 4);
  EXPECT_EQ(params.skill_id, 1001);
  EXPECT_EQ(params.filterlist, &filterlist);
}

TEST_F(SearchTest, SearchBySkillIsTheHostsAnswer) {
  // Listed against the side order, so a helper that sorted or filtered the answer would be
  // noticed.
  host.aiactioncontroller.state.search_results[1001] = {&e2, &e1};
  const CharacterList found = helper.search_by_skill(1001, &f, &s, &e3, true);
  ASSERT_EQ(found.size(), 2u);
  // Comparing pointers asks the host nothing, so the log checked below holds just the forwarded
  // call.
  EXPECT_EQ(found[0], &e2);
  EXPECT_EQ(found[1], &e1);
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{
                "aiactioncontroller.search_target_by_skill(1001, char 2, char 1, char 5, true)"}));
}

TEST_F(SearchTest, HighestCombatPower) {
  struct Case {
    const char* name;
    double powers[3];
    bool dead_second;
    bool unattackable_third;
    double found;  // 0: nothing
  };
  // A candidate has to beat the best so far strictly, so the first of equals stays and -1 never
  // wins. With powers 50, 90 and 80, the second is dead and the third unattackable, which leaves
  // 50, that is character 3.
  const Case cases[] = {
      {"highest wins", {50, 70, 60}, false, false, 4},
      {"ties go to the earlier", {70, 70, 70}, false, false, 3},
      {"the dead and the unattackable are passed over", {50, 90, 80}, true, true, 3},
      {"a power of -1 is never taken", {-1, -1, -1}, false, false, 0},
  };
  for (const Case& c : cases) {
    TestCharacter* es[] = {&e1, &e2, &e3};
    for (int i = 0; i < 3; ++i) {
      es[i]->state.vals["combatpower"] = c.powers[i];
      // Undoes the death and attackability settings of the case before.
      es[i]->state.currentaction = 0;
      es[i]->state.attackable = true;
    }
    if (c.dead_second) e2.state.currentaction = 15;  // DEAD_ACTION1
    if (c.unattackable_third) e3.state.attackable = false;
    const SearchParams params = params_by(s);
    TargetList out;
    // The return value says whether anybody was found, and `out` stays empty when nobody was.
    const bool found = get_highestcombatpowercharacter(*layer, {&e1, &e2, &e3}, params, out);
    EXPECT_EQ(found, c.found != 0) << c.name;
    EXPECT_EQ(myids(out), c.found != 0 ? std::vector<double>{c.found} : std::vector<double>{})
        << c.name;
  }
}

}  // namespace
}  // namespace battleai::testing
