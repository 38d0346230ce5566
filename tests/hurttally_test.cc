// Hurt tallies 288, 289 and 301: counting rivals' hurts with the absorbed
// share, the attackers' order, the strongest living attacker and search
// type 67, paying a tally back, and clearing one group.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "battleai/context/datacachehelper.h"
#include "battleai/targets/searchparams.h"
#include "battleai/targets/targethelper.h"
#include "effects/effects.h"
#include "hurt/standins.h"
#include "support/hurt_target_rig.h"
#include "support/innereffect_record.h"

namespace battleai::testing {
namespace {

// Feeds hurts to effect 288 on one holder and checks what its tallies keep, who ranks as the
// strongest attacker and what is paid back. A hurt goes in through check_do or on_hurt, which
// write to the layer's battle cache; the attacker search and the paying effects read it from
// there. A test must therefore add an inner effect with add_tally before the first hurt, and clear
// both the cache and the holder's inner effects to start afresh.
class TallyTest : public ::testing::Test {
 protected:
  TallyTest()
      : holder(*rig.target),
        a(*rig.attacker),
        b(rig.host.add_character(3, kOur)),
        d(rig.host.add_character(4, kOur)),
        mate(rig.host.add_character(5, kEnemy)) {}

  Eff288& eff288() { return rig.layer->g_effecthelper().get_eff<Eff288>(); }

  // An inner effect 288 on the holder: rate `changevalue` / 10000, group `mid`.
  TestInnerEffect& add_tally(double changevalue, double mid) {
    TestInnerEffect& ie = rig.host.add_innereffect(holder, eEFFECT_288);
    // Rate and group are set directly here, whereas on_enter would derive them from the effect's
    // record.
    ie.state.changevalue = changevalue;
    ie.state.innerdata["mid"] = Value(mid);
    return ie;
  }

  // The optional stays empty until a hurt is first counted. The outer key is the holder's myid,
  // the inner key the group.
  std::optional<NumberMap<NumberMap<HurtTally>>>& tallies() {
    return rig.layer->g_cachehelper().cache().eff288;
  }
  // Needs an existing tally: dereferencing an empty optional is undefined, and at() throws on a
  // missing key. Ask has_tally first where the tally may be absent.
  const HurtTally& tally(double mid) { return tallies()->at(2).at(mid); }
  // The checks run left to right, so the optional and the holder's entry are known to exist before
  // they are read.
  bool has_tally(double mid) {
    return tallies() && tallies()->count(2) > 0 && tallies()->at(2).count(mid) > 0;
  }

  // Must stay the first member: members are initialised in declaration order, and the references
  // below are bound to characters taken from the rig.
  TargetRig rig;
  TestCharacter& holder;  // myid 2, enemy side
  TestCharacter& a;       // myid 1, our side
  TestCharacter& b;       // myid 3
  TestCharacter& d;       // myid 4
  TestCharacter& mate;    // myid 5, the holder's side
};

TEST_F(TallyTest, AbsorbsAShareAndCountsEveryInnerEffect) {
  struct Effect {
    double changevalue, mid;
    bool temp_invalid = false;
  };
  struct Group {
    // Each inner effect adds the whole hurt to its group's allhpdelta, and the total absorbed so
    // far, not just its own share, to hpdeltareduce. Rates 0.1 and 0.2 on a hurt of 100 reach
    // totals of 10 and 30: one shared group gets 200 and 10 + 30 = 40, while two groups get 10 and
    // 30.
    double mid, allhpdelta, hpdeltareduce;
  };
  struct Case {
    const char* name;
    std::vector<Effect> effects;
    bool from_mate;
    double hurt;
    double absorbed;
    std::vector<Group> groups;
  };
  // Every rate applies to the full hurt, so 0.1 and 0.2 of 100 absorb 10 + 20 = 30, not 10 + 18.
  // The total is floored after each inner effect: 0.3333 of 10 gives 3, then 3 + 3.333 gives 6,
  // which leaves 3 + 6 = 9 in the group.
  const Case cases[] = {
      {"a hurt from the holder's side counts nothing", {{2500, 5}}, true, 99, 0, {}},
      {"rate 0.25 of 99", {{2500, 5}}, false, 99, 24, {{5, 99, 24}}},
      {"rates 0.1 and 0.2 in one group", {{1000, 5}, {2000, 5}}, false, 100, 30, {{5, 200, 40}}},
      {"rates 0.1 and 0.2 in two groups",
       {{1000, 5}, {2000, 6}},
       false,
       100,
       30,
       {{5, 100, 10}, {6, 100, 30}}},
      {"rate 0 absorbs nothing and still counts", {{0, 5}}, false, 80, 0, {{5, 80, 0}}},
      {"a suspended inner effect counts too", {{2500, 5, true}}, false, 99, 24, {{5, 99, 24}}},
      {"each step is floored", {{3333, 5}, {3333, 5}}, false, 10, 6, {{5, 20, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool simu : {true, false}) {
      // Tallies live in the cache and rates on the holder, so both must go, or the previous round
      // would add to this one's numbers.
      rig.layer->g_cachehelper().clear_cache();
      holder.state.innereffects.clear();
      for (const Effect& e : c.effects)
        add_tally(e.changevalue, e.mid).state.temp_invalid = e.temp_invalid;
      Character* attacker = c.from_mate ? &mate : &a;
      const double absorbed = simu ? eff288().check_do_simu(&holder, attacker, c.hurt)
                                   : eff288().check_do(&holder, attacker, c.hurt);
      EXPECT_EQ(absorbed, c.absorbed) << (simu ? "simulated" : "");
      // A simulated hurt must give the same absorbed amount as a real one but leave no trace, not
      // even an empty cache entry, so there are no groups to check.
      if (simu) {
        EXPECT_FALSE(tallies().has_value());
        continue;
      }
      for (const Group& g : c.groups) {
        // Stops the test here if the group is missing, since tally() would throw on it.
        ASSERT_TRUE(has_tally(g.mid)) << g.mid;
        EXPECT_EQ(tally(g.mid).allhpdelta, g.allhpdelta) << g.mid;
        EXPECT_EQ(tally(g.mid).hpdeltareduce, g.hpdeltareduce) << g.mid;
      }
      // A hurt from the holder's own side must not even create the cache entry.
      if (c.groups.empty()) {
        EXPECT_FALSE(tallies().has_value());
      }
    }
  }
}

TEST_F(TallyTest, AttackersLargestFirstWithTiesInTheSortsOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<TestCharacter*, double>> hurts;
    std::vector<std::pair<double, double>> attackers;
    double most, most_attacker;
  };
  // Among equal hurts the attacker counted last comes first: three hurts of 50 by 1, 3 and 4 are
  // listed as 4, 3, 1. The most is replaced only by a larger hurt, so it stays with 1. The head of
  // the list and mosthpdelta_attacker can therefore name different characters.
  const Case cases[] = {
      {"A 50, B 80, A 60", {{&a, 50}, {&b, 80}, {&a, 60}}, {{3, 80}, {1, 60}}, 80, 3},
      {"a smaller hurt keeps the larger", {{&a, 80}, {&a, 30}}, {{1, 80}}, 80, 1},
      {"the first of equal largest hurts stays the most",
       {{&a, 50}, {&b, 50}},
       {{3, 50}, {1, 50}},
       50,
       1},
      {"three equal hurts", {{&a, 50}, {&b, 50}, {&d, 50}}, {{4, 50}, {3, 50}, {1, 50}}, 50, 1},
      {"a tie below the top", {{&a, 90}, {&b, 40}, {&d, 40}}, {{1, 90}, {4, 40}, {3, 40}}, 90, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.layer->g_cachehelper().clear_cache();
    holder.state.innereffects.clear();
    // Rate 0 absorbs nothing but still counts, which leaves only the attackers' order to look at.
    add_tally(0, 5);
    for (const auto& [attacker, hurt] : c.hurts)
      eff288().check_do(&holder, attacker, hurt);
    EXPECT_EQ(tally(5).attackers, c.attackers);
    EXPECT_EQ(tally(5).mosthpdelta, c.most);
    EXPECT_EQ(tally(5).mosthpdelta_attacker, c.most_attacker);
  }
}

// Whatever the hurts, the sort ends, keeps every attacker once with its
// largest hurt, and leaves them largest first.
TEST_F(TallyTest, SortEndsAndOrdersAnyHurts) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(288);
  std::vector<TestCharacter*> attackers;
  // Ids 10 to 21 keep clear of 1 to 5, which the fixture's characters use.
  for (double myid = 10; myid < 22; ++myid)
    attackers.push_back(&rig.host.add_character(myid, kOur));
  add_tally(0, 5);
  std::map<double, double> largest;
  for (int i = 0; i < 400; ++i) {
    TestCharacter* attacker = attackers[random() % attackers.size()];
    const double hurt = static_cast<double>(random() % 6) * 10;  // many ties
    eff288().check_do(&holder, attacker, hurt);
    // operator[] makes an entry even when the hurt is 0, so an attacker known only by hurts of 0
    // is expected in the tally's list too.
    double& most = largest[attacker->state.myid];
    most = std::max(most, hurt);
    const auto& list = tally(5).attackers;
    // Checked after every hurt, not only at the end, so that a failure shows at the first hurt
    // that upsets the list.
    ASSERT_EQ(list.size(), largest.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k].second, largest[list[k].first]);
      if (k > 0) {
        EXPECT_GE(list[k - 1].second, list[k].second);
      }
    }
  }
}

TEST_F(TallyTest, HurtAppliedByTheHostCountsTheDifferenceAsAbsorbed) {
  add_tally(2500, 5);
  // The last two arguments are the hurt that landed and the hurt before reduction. The tally takes
  // the 70 as hurt, and the rate applies to the difference of 30.
  eff288().on_hurt(&holder, &a, 70, 100);
  EXPECT_EQ(tally(5).allhpdelta, 70);
  EXPECT_EQ(tally(5).hpdeltareduce, 7);  // floor(30 x 0.25)
  // With equal amounts the difference is 0, so only allhpdelta grows, from 70 to 160.
  eff288().on_hurt(&holder, &b, 90, 90);
  EXPECT_EQ(tally(5).allhpdelta, 160);
  EXPECT_EQ(tally(5).hpdeltareduce, 7);
  EXPECT_EQ(tally(5).attackers, (std::vector<std::pair<double, double>>{{3, 90}, {1, 70}}));
  eff288().on_hurt(&holder, &mate, 500, 1000);
  EXPECT_EQ(tally(5).allhpdelta, 160);
}

TEST_F(TallyTest, StrongestLivingAttackerOfTheFirstGroup) {
  // Group 6 is added before group 5, so an answer from group 5 can only come from the order of
  // ids, not from the order of adding.
  add_tally(0, 6);
  add_tally(0, 5);
  eff288().check_do(&holder, &b, 80);
  // Group 6 only: d's hurt counted in the tally of the first inner effect.
  holder.state.innereffects[eEFFECT_288].pop_back();
  eff288().check_do(&holder, &d, 200);
  // Group 5: B 80. Group 6: D 200, B 80. Groups go by ascending id.
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), &b);
  // Group 5 now has no living attacker, so the search goes on to group 6, where d leads with 200.
  b.state.currentaction = DEAD_ACTION1;
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), &d);
  d.state.currentaction = DEAD_ACTION2;
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), nullptr);
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&a), nullptr);  // no tallies at all
}

TEST_F(TallyTest, StrongestLivingAttackerWalksTheListPastTheDeadAndTheGone) {
  add_tally(0, 5);
  eff288().check_do(&holder, &a, 50);
  eff288().check_do(&holder, &b, 80);
  eff288().check_do(&holder, &d, 60);
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), &b);
  b.state.currentaction = DEAD_ACTION1;
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), &d);
  // Tallies keep attackers by myid, so one that can no longer be found among the characters is
  // passed over like a dead one.
  rig.host.aicontext.state.characters.erase(4);  // d is gone
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), &a);
}

TEST_F(TallyTest, SearchType67AsksTheTallies) {
  TargetHelper& targets = rig.layer->g_targethelper();
  // Each call starts with new parameters and an empty list, so no result carries over from an
  // earlier search.
  auto search = [&] {
    SearchParams params;
    params.skillcaster = &holder;
    params.source = &holder;
    params.search_type = 67;
    TargetList out;
    targets.search(params, out);
    return out;
  };
  holder.state.currenttarget = &mate;
  EXPECT_EQ(search(), TargetList{&mate});  // no tally: the current target
  add_tally(0, 5);
  eff288().check_do(&holder, &a, 50);
  eff288().check_do(&holder, &b, 80);
  EXPECT_EQ(search(), TargetList{&b});
  b.state.currentaction = DEAD_ACTION1;
  // The tally still ranks b first with 80; the search skips it because it is dead, and does not
  // fall back to the current target while a living attacker remains.
  EXPECT_EQ(search(), TargetList{&a});
}

TEST_F(TallyTest, EnteringStoresTheGroupLabelAndRate) {
  InnerEffectSpec spec;
  spec.effect = 288;
  spec.targetattribute = 5;
  spec.label = 7;
  spec.changevalue = 1000;
  spec.levelup = 100;
  rig.add_record(RecordKind::kEffect, 60288, spec.json());
  TestInnerEffect& ie = rig.host.add_innereffect(holder, eEFFECT_288);
  ie.state.innerexec = {60288, 288, 0};
  ie.state.skill_level = 3;
  rig.host.log().clear();
  EXPECT_TRUE(rig.layer->g_effecthelper().on_enter(288, &ie));
  EXPECT_EQ(ie.state.innerdata["mid"], Value(5));
  EXPECT_EQ(ie.state.innerdata["label"], Value(7));
  // The record's base plus levelup for each skill level: 1000 + 100 x 3 = 1300.
  EXPECT_EQ(ie.state.changevalue, 1300);
  EXPECT_EQ(rig.calls("check_clean_same_type_exec").size(), 1u);
  EXPECT_EQ(rig.calls("set_is_ignorehitlabel(true)").size(), 1u);
  EXPECT_EQ(rig.calls("start_innereffect_cd").size(), 1u);

  // A debuffed inner effect is refused before anything is stored: on_enter returns false and
  // innerdata stays empty.
  TestInnerEffect& debuffed = rig.host.add_innereffect(holder, eEFFECT_288);
  debuffed.state.debuffed = true;
  EXPECT_FALSE(rig.layer->g_effecthelper().on_enter(288, &debuffed));
  EXPECT_TRUE(debuffed.state.innerdata.empty());
}

// Effects 289 and 301 come from the holder: an inner effect on `target`
// whose origin is the holder, from record `execid`.
class PayBackTest : public TallyTest {
 protected:
  // The spec is taken by value, so setting its effect leaves the caller's copy alone. The record
  // is registered under `execid`, so a test that casts repeatedly passes a new id each time.
  TestInnerEffect& cast(int effect, double execid, InnerEffectSpec spec, TestCharacter& target) {
    spec.effect = effect;
    rig.add_record(RecordKind::kEffect, execid, spec.json());
    TestInnerEffect& ie = rig.host.add_innereffect(target, effect);
    ie.state.innerexec = {execid, effect, 0};
    ie.state.origin = &holder;
    ie.state.skill_id = 1005;
    ie.state.skill_level = 2;
    // The extra 0.5 keeps this id apart from the record's, so a check on casterid can tell which
    // of the two was passed on.
    ie.state.parentcaster = &rig.host.add_effectcaster(target, execid + 0.5, execid);
    return ie;
  }
  // `usetype` 1 pays from allhpdelta, 0 from hpdeltareduce. The ratio is stored in
  // ten-thousandths, like the tally's rate.
  static InnerEffectSpec payback(double mid, double usetype, double ratio, double low,
                                 double high) {
    InnerEffectSpec s;
    s.targetattribute = mid;
    s.hurttype = 1;  // physical
    s.changevalue = ratio * 10000;
    s.valuebase = usetype;
    s.limitvallowerbase = low;
    s.limitvalupperbase = high;
    s.label = 100050;
    return s;
  }
};

TEST_F(PayBackTest, PaysTheCountedHurtOrAbsorptionScaledAndLimited) {
  struct Case {
    const char* name;
    // The scaled amount is raised to `low` first and cut to `high` last. 301 x 0.1 gives 30,
    // raised to 60, then cut to 40. Type 2 also pays from the absorption: 75 x 0.5 is raised to
    // 50, whereas 301 x 0.5 would have paid 150.
    double usetype, ratio, low, high;
    double paid;
  };
  // The tally of group 5: allhpdelta 301, hpdeltareduce 75.
  const Case cases[] = {
      {"all hurt x 0.5 cut to the upper limit", 1, 0.5, 0, 100, 100},
      {"all hurt x 0.2, floored", 1, 0.2, 0, 100, 60},
      {"the absorption", 0, 1, 0, 1000, 75},
      {"raised to the lower limit", 2, 0.5, 50, 1000, 50},
      {"the upper limit is applied last", 1, 0.1, 60, 40, 40},
  };
  add_tally(2500, 5);
  eff288().check_do(&holder, &b, 301);
  ASSERT_EQ(tally(5).hpdeltareduce, 75);
  double execid = 60289;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hit points and log are reset for each case, so the checks see this one payment only.
    a.state.attrs[AttrType::HP] = 20000;
    rig.host.log().clear();
    TestInnerEffect& ie = cast(289, ++execid, payback(5, c.usetype, c.ratio, c.low, c.high), a);
    EXPECT_TRUE(rig.layer->g_effecthelper().on_enter(289, &ie));
    EXPECT_EQ(a.state.attrs[AttrType::HP], 20000 - c.paid);
    // The report names effect 288, whose tally is paid from, although effect 289 does the paying.
    EXPECT_EQ(rig.calls("char 1.on_hurt("),
              std::vector<std::string>{"char 1.on_hurt(true, 288, " + RenderArg(c.paid) +
                                       ", 0, char 2, " + RenderArg(execid) + ")"});
    EXPECT_EQ(rig.calls("on_releasehpskill(char 1)").size(), 1u);
  }
  // Paying back neither counts in the tally nor clears it.
  EXPECT_EQ(tally(5).allhpdelta, 301);
  EXPECT_EQ(tally(5).hpdeltareduce, 75);
  EXPECT_EQ(tally(5).attackers, (std::vector<std::pair<double, double>>{{3, 301}}));
}

// A holder that pays its tally back on itself deals a hurt of its own side:
// the hurt lands, and the tally it was paid from does not count it.
TEST_F(PayBackTest, PayingBackOnTheHolderItselfDoesNotTallyIt) {
  add_tally(2000, 5);
  eff288().check_do(&holder, &b, 200);
  const double hp = holder.state.attrs[AttrType::HP];
  TestInnerEffect& ie = cast(289, 60289, payback(5, 1, 0.5, 0, 1000), holder);
  EXPECT_TRUE(rig.layer->g_effecthelper().on_enter(289, &ie));
  // The full 200 x 0.5 = 100 lands: the holder's own rate of 0.2 absorbs nothing from its own
  // side.
  EXPECT_EQ(holder.state.attrs[AttrType::HP], hp - 100);
  EXPECT_EQ(tally(5).allhpdelta, 200);
  EXPECT_EQ(tally(5).hpdeltareduce, 40);
  EXPECT_EQ(tally(5).attackers, (std::vector<std::pair<double, double>>{{3, 200}}));
}

TEST_F(PayBackTest, TheHurtRecordPassedToHurtOnTarget) {
  add_tally(0, 5);
  eff288().check_do(&holder, &b, 40);
  HurtParam seen;
  Character* source = nullptr;
  internal::hurt_standins(rig.hurt()).hurttarget = [&](Character* s, Character*, HurtParam& p) {
    source = s;
    // Copied, because the record is passed by reference and is checked only after the call has
    // returned.
    seen = p;
    return HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_BLOCKED, p.hpdelta};
  };
  TestInnerEffect& ie = cast(289, 60289, payback(5, 1, 1, 0, 100), a);
  EXPECT_TRUE(rig.layer->g_effecthelper().on_enter(289, &ie));
  EXPECT_EQ(source, &holder);
  EXPECT_EQ(seen.hpdelta, 40);
  // The spec's hurttype 1 arrives in the hurt record as 0.
  EXPECT_EQ(seen.hurttype, 0);
  EXPECT_EQ(seen.hurtprop, 0);
  EXPECT_EQ(seen.hittype, NORMAL_HIT);
  EXPECT_EQ(seen.hurtid, 0);
  EXPECT_EQ(seen.skillid, 1005);
  EXPECT_EQ(seen.skill_level, 2);
  // The record's id, not the caster id with 0.5 added.
  EXPECT_EQ(seen.casterid, 60289);
  EXPECT_FALSE(seen.is_skiprebound);
  EXPECT_TRUE(seen.is_fromeffect);
  EXPECT_EQ(seen.alternatehitlabel, 100050);
  EXPECT_EQ(seen.projectile, nullptr);
  EXPECT_TRUE(rig.calls("on_hurt(").empty());  // blocked: not reported
}

TEST_F(PayBackTest, NothingWithoutTheGroupOrOnADeadTarget) {
  add_tally(0, 5);
  eff288().check_do(&holder, &b, 40);
  rig.host.log().clear();
  EXPECT_TRUE(
      rig.layer->g_effecthelper().on_enter(289, &cast(289, 60290, payback(6, 1, 1, 0, 100), a)));
  // Set only after the first cast, so that one fails for its missing group alone. In both cases
  // on_enter still returns true.
  a.state.currentaction = DEAD_ACTION1;
  EXPECT_TRUE(
      rig.layer->g_effecthelper().on_enter(289, &cast(289, 60291, payback(5, 1, 1, 0, 100), a)));
  EXPECT_TRUE(rig.calls("on_hurt(").empty());
  EXPECT_TRUE(rig.calls("update_hp").empty());
}

TEST_F(PayBackTest, ALethalPayBackKillsWithTheInnerEffectsRecord) {
  add_tally(0, 5);
  eff288().check_do(&holder, &b, 500);
  // The payment is 500, within the limit of 1000 and above these 300 hit points, so it kills.
  a.state.attrs[AttrType::HP] = 300;
  struct Death {
    Character* target;
    Character* source;
    double skillid, hurtid, innereffid;
    const InnerEffectRecord* record;
  };
  std::vector<Death> deaths;
  internal::hurt_standins(rig.hurt()).characterdeadbyhurt =
      [&](Character* t, Character* s, double skillid, double, double hurtid, double innereffid,
          const InnerEffectRecord* record) {
        deaths.push_back({t, s, skillid, hurtid, innereffid, record});
      };
  InnerEffectSpec spec = payback(5, 1, 1, 0, 1000);
  spec.hitdeadexecids = {50009};
  EXPECT_TRUE(rig.layer->g_effecthelper().on_enter(289, &cast(289, 60289, spec, a)));
  // Must hold before deaths[0] is read below.
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].target, &a);
  EXPECT_EQ(deaths[0].source, &holder);
  EXPECT_EQ(deaths[0].skillid, 1005);
  EXPECT_EQ(deaths[0].hurtid, 0);
  // The inner effect is identified by the record pointer; both hurtid and innereffid are passed as
  // 0.
  EXPECT_EQ(deaths[0].innereffid, 0);
  ASSERT_NE(deaths[0].record, nullptr);
  EXPECT_EQ(deaths[0].record->ID, 289);
  // Unlike a payment the target survives, a lethal one does not reach on_releasehpskill.
  EXPECT_TRUE(rig.calls("on_releasehpskill").empty());
}

TEST_F(PayBackTest, ClearingOneGroupLeavesTheOthers) {
  add_tally(0, 5);
  add_tally(0, 6);
  // One hurt counts in both groups, so group 6 must still hold its 40 after group 5 is cleared.
  eff288().check_do(&holder, &b, 40);
  InnerEffectSpec spec;
  spec.targetattribute = 5.7;  // floored
  EXPECT_TRUE(rig.layer->g_effecthelper().on_enter(301, &cast(301, 60301, spec, holder)));
  EXPECT_FALSE(has_tally(5));
  EXPECT_TRUE(has_tally(6));
  EXPECT_EQ(tally(6).allhpdelta, 40);
}

TEST_F(PayBackTest, TalliesGoWithTheBattlesCache) {
  add_tally(0, 5);
  eff288().check_do(&holder, &b, 40);
  holder.state.innereffects.clear();  // the effect itself goes: the tally stays
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), &b);
  // Clearing the cache is what ends a tally; removing the inner effect above only stops further
  // counting.
  rig.layer->g_cachehelper().clear_cache();
  EXPECT_EQ(eff288().get_first_mosthpdelta_attacker(&holder), nullptr);
}

}  // namespace
}  // namespace battleai::testing
