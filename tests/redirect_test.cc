// Hurt redirection: shares among friends, fatal-hurt transfers, rebound and
// absorb netted, resist and rebound, the one-time test, and the rules that
// end chains of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/hurt_target_rig.h"

namespace battleai::testing {
namespace {

// The rig's target (myid 2) and friends 3, 4, ... on the enemy side, each
// with 1000 hit points.
class ShareRig : public TargetRig {
 public:
  explicit ShareRig(int friends) {
    for (int i = 0; i < friends; ++i) {
      TestCharacter& f = host.add_character(3 + i, kEnemy);
      SetAttrs(f, {{AttrType::HPTop, 1000}, {AttrType::HP, 1000}, {AttrType::Lv, 60}});
      f.state.direction = -1;
      mates.push_back(&f);
    }
    host.link_teams();
    share = &host.add_innereffect(*target, eEFFECT_SHARE_HURT);
  }
  // `c` holds a share effect valid now.
  void sharing(TestCharacter* c) {
    host.aieffectcaster.set_innereffect_answer("eff180_get_firstvalid_eff", c, share);
  }
  // `c` holds effect 180 itself and shares on.
  void shares_on(TestCharacter* c) { c->state.effects.insert(eEFFECT_SHARE_HURT); }

  std::vector<TestCharacter*> mates;
  TestInnerEffect* share = nullptr;
};

TEST(ShareTest, EqualPartsTheTargetKeepsTheRemainder) {
  const struct {
    const char* name;
    double amount;
    int sharers;
    double kept;
    std::vector<double> parts;
  } cases[] = {
      {"100 over two", 100, 2, 34, {33, 33}},
      {"2 over three", 2, 3, 1, {1, 0, 0}},
      {"1 is never shared", 1, 2, 1, {0, 0}},
      {"7 over one", 7, 1, 4, {3}},
  };
  for (const auto& c : cases) {
    ShareRig rig(c.sharers);
    for (TestCharacter* m : rig.mates)
      rig.sharing(m);
    HurtParam p = TargetRig::param(c.amount);
    EXPECT_EQ(rig.hit(p).amount, c.kept) << c.name;
    EXPECT_EQ(20000 - rig.hp(rig.target), c.kept) << c.name;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      EXPECT_EQ(1000 - rig.hp(rig.mates[i]), c.parts[i]) << c.name << " friend " << i;
    }
  }
}

TEST(ShareTest, ShareTargetsAreLivingFriendsWithAValidShare) {
  ShareRig rig(3);
  rig.sharing(rig.target);    // the target itself: never a share target
  rig.sharing(rig.mates[0]);  // valid
  rig.mates[1]->state.currentaction = DEAD_ACTION1;
  rig.sharing(rig.mates[1]);  // dead
  // mates[2] holds no valid share effect
  EXPECT_EQ(rig.hit(TargetRig::param(100)).amount, 50);
  EXPECT_EQ(rig.hp(rig.mates[0]), 950);
  EXPECT_EQ(rig.hp(rig.mates[1]), 1000);
  EXPECT_EQ(rig.hp(rig.mates[2]), 1000);
  EXPECT_EQ(rig.calls("eff180_trigger"),
            std::vector<std::string>{"aieffectcaster.eff180_trigger(char 3)"});
}

// A shared part is raw: the friend's mitigation is skipped.
TEST(ShareTest, PartsAreRawHurts) {
  ShareRig rig(1);
  rig.sharing(rig.mates[0]);
  rig.special(rig.mates[0], eEFFECT_PHY_HARM_DOWN, -40);
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.hp(rig.mates[0]), 950);
  EXPECT_EQ(rig.count("(char 3, 117,"), 0u);
}

TEST(ShareTest, SimulationWorksThePartOutAndDealsNothing) {
  ShareRig rig(2);
  for (TestCharacter* m : rig.mates)
    rig.sharing(m);
  HurtParam p = TargetRig::param(100);
  p.is_simu = true;
  EXPECT_EQ(rig.hit(p).amount, 34);
  EXPECT_EQ(rig.count("eff180_trigger"), 0u);
  EXPECT_EQ(rig.hp(rig.mates[0]), 1000);
}

TEST(ShareTest, AFriendKilledByItsShareDies) {
  ShareRig rig(1);
  rig.sharing(rig.mates[0]);
  rig.mates[0]->state.attrs[AttrType::HP] = 30;
  rig.host.aicontext.script_randomnumber({99});  // the death kind: not below dtrate 30
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.mates[0]->state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(rig.mates[0]->state.data[CD_KILLER], Value(static_cast<Character*>(rig.attacker)));
}

// Two sharers that share onto each other: every part is at most half of
// the amount it came from and 1 is never shared further, so the chain ends
// and the whole hurt is dealt.
TEST(ShareTest, SharersSharingOntoEachOtherEnd) {
  ShareRig rig(1);
  TestCharacter* a = rig.target;
  TestCharacter* b = rig.mates[0];
  rig.sharing(a);
  rig.sharing(b);
  rig.shares_on(b);
  b->state.attrs[AttrType::HP] = 1000;
  EXPECT_EQ(rig.hit(TargetRig::param(100)).amount, 50);
  // a keeps 50, 13, 3, 1; b keeps 25, 6, 2.
  EXPECT_EQ(20000 - rig.hp(a), 67);
  EXPECT_EQ(1000 - rig.hp(b), 33);
  EXPECT_EQ(rig.count("eff180_trigger"), 6u);
}

class ReboundRig : public TargetRig {
 public:
  ReboundRig() {
    attacker->state.attrs[AttrType::HP] = 10000;
    target->state.attrs[AttrType::HP] = 10000;
  }
};

TEST(ReboundTest, ReboundAgainstAbsorbIsNetted) {
  const struct {
    const char* name;
    double hurttype;
    double rebound;  // effect 135 or 136 on the target
    double hpadd1;   // the source's absorb attribute
    bool bloodsuck;  // effect 177 on the source
    double sourcehp;
    std::vector<std::string> labels;
  } cases[] = {
      // Absorb 100 x 0.5 = 50 (the rate 50 x 100 / 600 clamped to p8 0.5).
      {"rebound 30 against absorb 50",
       0,
       30,
       100,
       false,
       10020,
       {"aihitlabel.execute(100002, 20, char 1)"}},
      {"rebound alone", 0, 30, 0, false, 9970, {}},
      {"absorb alone", 0, 0, 100, false, 10050, {"aihitlabel.execute(100002, 50, char 1)"}},
      {"magical without 177 absorbs nothing", 1, 0, 100, false, 10000, {}},
      {"magical with 177", 1, 0, 100, true, 10050, {"aihitlabel.execute(100002, 50, char 1)"}},
      {"typeless: neither rebound by type nor absorb", -1, 30, 100, true, 10000, {}},
  };
  for (const auto& c : cases) {
    ReboundRig rig;
    rig.special(rig.target, c.hurttype == 1 ? eEFFECT_REBOUND_MA_HURT : eEFFECT_REBOUND_BA_HURT,
                c.rebound);
    rig.attacker->state.attrs[AttrType::HPAdd1] = c.hpadd1;
    if (c.bloodsuck) rig.special(rig.attacker, eEFFECT_MAG_BLOOD_SUCK, 1);
    rig.hit(TargetRig::param(100, c.hurttype));
    EXPECT_EQ(rig.hp(rig.attacker), c.sourcehp) << c.name;
    EXPECT_EQ(rig.hp(rig.target), 9900) << c.name;
    std::vector<std::string> labels;
    for (const std::string& e : rig.calls("char 1)")) {
      if (e.starts_with("aihitlabel.execute(100002,") ||  // gains
          e.starts_with("aihitlabel.execute(100003,"))
        labels.push_back(e);
    }
    EXPECT_EQ(labels, c.labels) << c.name;
  }
}

TEST(ReboundTest, ReboundCreditsTheTargetAndIsNotReboundAgain) {
  ReboundRig rig;
  rig.special(rig.target, eEFFECT_REBOUND_BA_HURT, 30);
  rig.special(rig.attacker, eEFFECT_REBOUND_BA_HURT, 30);  // a rebounder too: never asked
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.hp(rig.attacker), 9970);
  EXPECT_EQ(rig.count("(char 1, 135,"), 0u);
  EXPECT_EQ(rig.count("aibattlestat.append_hurt(char 2, 0, 30, char 1)"), 1u);
  EXPECT_EQ(rig.count("aihitlabel.execute(100000, -30, char 1)"), 1u);
}

// Effect 113 is asked with the source's hit points; it stands only for
// hurts that are neither physical nor magical.
TEST(ReboundTest, ReboundOfHitPointsForTypelessHurts) {
  for (const double type : {-1.0, 0.0}) {
    ReboundRig rig;
    rig.special(rig.target, eEFFECT_REBOUND_HP, 40);
    rig.hit(TargetRig::param(100, type));
    EXPECT_EQ(rig.count("check_exert_special_effect(char 2, 113, 10000)"), 1u);
    EXPECT_EQ(rig.hp(rig.attacker), type < 0 ? 9960 : 10000) << type;
  }
}

TEST(ReboundTest, HurtReboundEffectTakesTheAmountBeforeAvoidance) {
  ReboundRig rig;
  rig.target->state.attrs[AttrType::BARepel] = 800;  // avoidance takes some of 100
  // 12% of the amount before avoidance (of less, below 12).
  TestInnerEffect& rebound = rig.host.add_innereffect(*rig.target, eEFFECT_283);
  rebound.state.changevalue = 1200;
  rebound.state.innerdata = {{"ct", Value(1)}, {"ht", Value(-1)}};
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.hp(rig.attacker), 10000 - 12);
}

// A zero denominator of the absorb curve gives no rate (then the bounds),
// never an infinite or NaN one.
TEST(ReboundTest, AbsorbCurveWithAZeroDenominator) {
  for (const bool unbounded : {false, true}) {
    ReboundRig rig;
    // -500 x 1 + 5 x 60 + 200 = 0
    rig.attacker->state.attrs[AttrType::HPAdd1] = -500;
    if (unbounded) rig.special(rig.attacker, eEFFECT_IGNORE_FIGHT_PARAM_LIMIT, 1);
    rig.hit(TargetRig::param(100));
    EXPECT_EQ(rig.hp(rig.attacker), 10000) << unbounded;
    EXPECT_EQ(rig.count("aihitlabel.execute(100002"), 0u) << unbounded;
  }
}

TEST(ReboundTest, UnboundedRateIsClampedToOne) {
  ReboundRig rig;
  rig.attacker->state.attrs[AttrType::HPAdd1] = 100;  // 50 x 100 / 600 = 8.3
  rig.special(rig.attacker, eEFFECT_IGNORE_FIGHT_PARAM_LIMIT, 1);
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.hp(rig.attacker), 10100);
}

// A hurt that raised the target's hit points absorbs nothing: the absorb of
// a negative amount would turn into a rebound on the source.
TEST(ReboundTest, NegativeRawHurtReboundsNothing) {
  ReboundRig rig;
  rig.attacker->state.attrs[AttrType::HPAdd1] = 100;
  HurtParam p = TargetRig::param(-100);
  p.is_rawhurt = true;
  rig.hit(p);
  EXPECT_EQ(rig.hp(rig.target), 10100);
  EXPECT_EQ(rig.hp(rig.attacker), 10000);
}

TEST(ReboundTest, RecordThatBypassedHurtTargetIsAnError) {
  ReboundRig rig;
  HurtParam p = TargetRig::param(100);
  try {
    rig.hurt().reboundandabsorb(rig.attacker, rig.target, p);
    ADD_FAILURE() << "no error";
  } catch (const AssertionError& e) {
    EXPECT_STREQ(e.what(), "hpdelta before avoid hurt is nil!");
  }
}

TEST(ReboundTest, SourceKilledByTheReboundDiesByTheTarget) {
  ReboundRig rig;
  rig.attacker->state.attrs[AttrType::HP] = 20;
  rig.special(rig.target, eEFFECT_REBOUND_BA_HURT, 30);
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.attacker->state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(rig.attacker->state.data[CD_KILLER], Value(static_cast<Character*>(rig.target)));
}

// Resist and rebound: the target returns the hurt whole and the source
// hurts itself. Effect 211 is removed before its rebound is dealt, so a
// source that resists too rebounds once onto itself and the chain ends.
TEST(ResistTest, ResistAndReboundEndsOnceTheEffectIsRemoved) {
  ReboundRig rig;
  rig.special(rig.target, eEFFECT_RESIST_N_REBOUND, 40);
  rig.special(rig.attacker, eEFFECT_RESIST_N_REBOUND, 25);
  EXPECT_EQ(rig.hit(TargetRig::param(100)),
            (HurtResult{HitResult::HIT_BYPASS, HitResult::HIT_BLOCKED, 100}));
  EXPECT_EQ(rig.hp(rig.target), 10000);
  EXPECT_EQ(rig.hp(rig.attacker), 10000 - 25);
  EXPECT_EQ(rig.calls("trigger_211"),
            (std::vector<std::string>{"aieffectcaster.trigger_211(char 2, char 1, 1001, 10)",
                                      "aieffectcaster.trigger_211(char 1, char 1, 1001, 10)"}));
}

TEST(ResistTest, SourceKilledByItsOwnReboundDies) {
  ReboundRig rig;
  rig.attacker->state.attrs[AttrType::HP] = 30;
  rig.special(rig.target, eEFFECT_RESIST_N_REBOUND, 40);
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.attacker->state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(rig.attacker->state.data[CD_KILLER], Value(static_cast<Character*>(rig.attacker)));
}

// A host that keeps answering effect 211 after removing it.
class KeepingResistCaster : public TestAiEffectCaster {
 public:
  using TestAiEffectCaster::TestAiEffectCaster;
  void zero_special_effect(Character* character, int effect) override {
    const double kept = FindOrZero(character, effect);
    TestAiEffectCaster::zero_special_effect(character, effect);
    set_special(character, effect, kept);
  }

 private:
  double FindOrZero(Character* character, int effect) {
    auto it = state.special.find({character->get_myid(), effect});
    return it == state.special.end() ? 0 : it->second;
  }
};

TEST(ResistTest, HostThatKeepsTheEffectCannotResistForEver) {
  TestHost host;
  KeepingResistCaster caster(host.log());
  MapFileReader reader;
  CapturingConsole console;
  reader.files = sample_files(kFolder);
  reader.files[std::string(kFolder) + "_fighting_parameter.txt"] = FightTable::typical().json();
  host.aicontext.state.offers_configdata_json = true;
  BootOptions options;
  options.platform = "SERVER";
  options.mainfilepath = "/srv/battleai/ai/main.lua";
  options.host = host.services();
  options.host.aieffectcaster = &caster;
  options.console = &console;
  options.file_reader = &reader;
  options.configfolder = kFolder;
  std::unique_ptr<Layer> layer = boot(options);
  TestCharacter& a = host.add_character(1, kOur);
  TestCharacter& t = host.add_character(2, kEnemy);
  SetUpTypicalFighters(host, a, t);
  AddHurt(host, HurtSpec{});
  a.state.attrs[AttrType::HP] = 10000;
  caster.set_special(&t, eEFFECT_RESIST_N_REBOUND, 40);
  caster.set_special(&a, eEFFECT_RESIST_N_REBOUND, 5);
  HurtParam p = TargetRig::param(100);
  EXPECT_EQ(layer->g_hurthelper().hurttarget(&a, &t, p).hitresult, HitResult::HIT_BYPASS);
  EXPECT_EQ(host.log().count("aieffectcaster.trigger_211(char 1, char 1, 1001, 10)"), 8u);
  EXPECT_EQ(a.state.attrs[AttrType::HP], 10000);
}

TEST(ResistTest, SimulationResistsWithAmountZero) {
  ReboundRig rig;
  rig.special(rig.target, eEFFECT_RESIST_N_REBOUND, 40);
  HurtParam p = TargetRig::param(100);
  p.is_simu = true;
  EXPECT_EQ(rig.hit(p), (HurtResult{HitResult::HIT_BYPASS, HitResult::HIT_BLOCKED, 0}));
  EXPECT_EQ(rig.count("trigger_211"), 0u);
}

TEST(ResistTest, StatisticsCreditTheResister) {
  ReboundRig rig;
  rig.special(rig.target, eEFFECT_RESIST_N_REBOUND, 40);
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(rig.calls("aibattlestat"),
            std::vector<std::string>{"aibattlestat.append_hurt(char 2, 0, 40, char 1)"});
}

// Fatal-hurt transfers: target A (myid 2) and characters 3, 4 whose
// transfers name each other.
class TransferRig : public TargetRig {
 public:
  TransferRig() {
    for (double id : {3.0, 4.0}) {
      TestCharacter& c = host.add_character(id, kEnemy);
      SetAttrs(c, {{AttrType::HPTop, 1000}, {AttrType::HP, 1000}, {AttrType::Lv, 60}});
      c.state.direction = -1;
      others.push_back(&c);
    }
  }
  // `from` carries every hurt of the attacker to `to`.
  void activated(TestCharacter* from, TestCharacter* to) {
    valid(from, to);
    answer("eff172_has_activated_eff", from, true);
  }
  // `from` holds a transfer valid now whose origin is `to`.
  void valid(TestCharacter* from, TestCharacter* to) {
    TestInnerEffect& ie = host.add_innereffect(*from, eEFFECT_FATAL_HURT_TRANS);
    ie.state.origin = to;
    host.aieffectcaster.set_innereffect_answer("eff172_get_valid_eff", from, &ie);
  }
  std::vector<TestCharacter*> others;
};

TEST(TransferTest, CanTransferOnlyAFatalHurt) {
  const struct {
    double hp;
    double eff172;
    bool expected;
    std::size_t asked;
  } cases[] = {{100, 1, true, 1}, {99, 1, true, 1}, {101, 1, false, 0}, {100, 0, false, 1}};
  for (const auto& c : cases) {
    TransferRig rig;
    rig.target->state.attrs[AttrType::HP] = c.hp;
    rig.special(rig.target, eEFFECT_FATAL_HURT_TRANS, c.eff172);
    EXPECT_EQ(rig.hurt().cantransferhurt(rig.target, 100), c.expected) << c.hp;
    EXPECT_EQ(rig.count("(char 2, 172, 0)"), c.asked) << c.hp;
  }
}

TEST(TransferTest, SimulationWouldTransferAndDealsNothing) {
  TransferRig rig;
  rig.valid(rig.target, rig.others[0]);
  HurtParam p = TargetRig::param(100);
  p.is_simu = true;
  EXPECT_TRUE(rig.hurt().transferhurt(rig.attacker, rig.target, p));
  EXPECT_EQ(rig.count("eff172_trigger"), 0u);
  EXPECT_EQ(rig.hp(rig.others[0]), 1000);
}

TEST(TransferTest, NoValidTransferKeepsTheHurt) {
  TransferRig rig;
  HurtParam p = TargetRig::param(100);
  EXPECT_FALSE(rig.hurt().transferhurt(rig.attacker, rig.target, p));
}

// A fatal hurt goes to the transfer's origin whole; the target loses
// nothing, the receiver dies when it has no hit points left.
TEST(TransferTest, FatalHurtIsPassedOn) {
  TransferRig rig;
  TestCharacter* receiver = rig.others[0];
  receiver->state.attrs[AttrType::HP] = 80;
  rig.target->state.attrs[AttrType::HP] = 60;
  rig.special(rig.target, eEFFECT_FATAL_HURT_TRANS, 1);
  rig.valid(rig.target, receiver);
  EXPECT_EQ(rig.hit(TargetRig::param(100)),
            (HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 0}));
  EXPECT_EQ(rig.hp(rig.target), 60);
  EXPECT_EQ(rig.hp(receiver), 0);
  EXPECT_EQ(receiver->state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(rig.count("eff172_trigger(char 2, 1000, char 1, ie "), 1u);
}

TEST(TransferTest, TransferWithoutAReceiverKeepsTheHurt) {
  TransferRig rig;
  rig.valid(rig.target, nullptr);
  rig.answer("eff172_has_activated_eff", rig.target, true);
  EXPECT_EQ(rig.hit(TargetRig::param(100)).amount, 100);
  EXPECT_EQ(rig.hp(rig.target), 20000 - 100);
  EXPECT_EQ(rig.count("eff172_trigger"), 0u);
}

TEST(TransferTest, AReceiverAlreadyDeadIsNotPutToDeathAgain) {
  TransferRig rig;
  TestCharacter* receiver = rig.others[0];
  receiver->state.attrs[AttrType::HP] = 0;
  receiver->state.currentaction = DEAD_ACTION2;
  rig.valid(rig.target, receiver);
  HurtParam p = TargetRig::param(100);
  EXPECT_TRUE(rig.hurt().transferhurt(rig.attacker, rig.target, p));
  EXPECT_EQ(receiver->state.currentaction, DEAD_ACTION2);
  EXPECT_EQ(receiver->state.data.count(CD_KILLER), 0u);
  // The receiver's current action is asked of the character itself.
  EXPECT_EQ(rig.count("char 3.get_currentaction()"), 1u);
  EXPECT_EQ(rig.count("char 3.get_data(9)"), 0u);
}

// Transfers onto each other would pass a hurt back and forth for ever: a
// transfer never hands the same hurt back to a character that is already
// passing it on, so the last character of the ring takes it.
TEST(TransferTest, ChainsOfTransfersEnd) {
  const struct {
    const char* name;
    int length;  // characters in the cycle, the target first
    int taker;   // index of the character that takes the hurt (0 the target)
  } cases[] = {
      {"onto itself", 1, 0},
      {"two onto each other", 2, 1},
      {"three in a ring", 3, 2},
  };
  for (const auto& c : cases) {
    TransferRig rig;
    std::vector<TestCharacter*> ring = {rig.target, rig.others[0], rig.others[1]};
    ring.resize(static_cast<std::size_t>(c.length));
    for (std::size_t i = 0; i < ring.size(); ++i)
      rig.activated(ring[i], ring[(i + 1) % ring.size()]);
    EXPECT_EQ(rig.hit(TargetRig::param(100)).hitresult, HitResult::HIT_HASHURT) << c.name;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const double top = i == 0 ? 20000 : 1000;
      EXPECT_EQ(top - rig.hp(ring[i]), static_cast<int>(i) == c.taker ? 100 : 0)
          << c.name << " " << i;
    }
  }
}

// The rule holds for the very hurt passed on, not for hurts made inside
// it. The target passes every hurt to R; R shares with X; X passes every
// hurt to the target. Each part X takes is a new hurt: it goes to the
// target and on to R, which shares it again, halved, until 1 is left, so R
// takes all 100 and X keeps nothing.
TEST(TransferTest, AHurtMadeInsideACarriedOneMayGoToAPasser) {
  TransferRig rig;
  TestCharacter* r = rig.others[0];
  TestCharacter* x = rig.others[1];
  rig.host.link_teams();
  rig.activated(rig.target, r);
  rig.activated(x, rig.target);
  rig.host.add_innereffect(*r, eEFFECT_SHARE_HURT);
  rig.host.aieffectcaster.set_innereffect_answer("eff180_get_firstvalid_eff", x,
                                                 &rig.host.add_innereffect(*x, eEFFECT_SHARE_HURT));
  rig.hit(TargetRig::param(100));
  EXPECT_EQ(1000 - rig.hp(r), 100);
  EXPECT_EQ(1000 - rig.hp(x), 0);
  EXPECT_EQ(rig.hp(rig.target), 20000);
  // Parts of 50, 25, 12, 6, 3 and 1, each passed by X and by the target.
  EXPECT_EQ(rig.count("eff180_trigger(char 4)"), 6u);
  EXPECT_EQ(rig.count("eff172_trigger(char 4,"), 6u);
  EXPECT_EQ(rig.count("eff172_trigger(char 2,"), 7u);
}

TEST(OneTimeTest, Ratios) {
  const struct {
    const char* name;
    double casterid;
    bool with_innereffect;
    bool expected;
  } cases[] = {
      {"no caster", 0, false, false},
      {"hurt 10 over 10: ratio 1", 20011, false, true},
      {"hurt 20 over 10: periodic", 20012, false, false},
      {"hurt without frequency", 20013, false, true},
      {"hurt without a record", 20999, false, true},
      {"effect period 300 over interval 300", 50011, true, true},
      {"effect period 600 over interval 300: periodic", 50012, true, false},
      {"effect without its inner effect", 50012, false, true},
      {"effect without a record", 50999, true, true},
      {"a move exec", 30001, true, true},
  };
  TargetRig rig;
  HurtSpec spec;
  for (const auto& [id, duration, freq] :
       {std::tuple{20011.0, 10.0, 10.0}, {20012.0, 20.0, 10.0}, {20013.0, 20.0, 0.0}}) {
    spec.id = id;
    spec.duration = duration;
    spec.freq = freq;
    rig.add_hurt(spec);
  }
  std::string block = "[301";
  for (int i = 2; i <= 19; ++i)
    block += i == 17 ? ",300" : ",0";
  block += "]";
  for (const auto& [id, period] : {std::pair{50011.0, 300.0}, {50012.0, 600.0}}) {
    rig.add_record(RecordKind::kEffect, id,
                   R"({"conf":[1,0,0,0,0,)" + RenderArg(period) + R"(],"exec":)" + block +
                       R"(,"param":[[]],"tok":[[]]})");
  }
  for (const auto& c : cases) {
    TestInnerEffect& ie = rig.host.add_innereffect(*rig.target, 301);
    ie.state.innerexec = {c.casterid, 301, 0};
    EXPECT_EQ(rig.hurt().is_onetimehurt(c.casterid, c.with_innereffect ? &ie : nullptr), c.expected)
        << c.name;
  }
}

}  // namespace
}  // namespace battleai::testing
