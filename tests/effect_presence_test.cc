// Effect presence: the set itself, and whole hurts on a host that offers it
// against the same hurts on one that does not. With presence the results
// are the same, the calls are the full ones with only effect questions and
// reads left out (and the sets asked, once per character), and nothing
// that writes, notifies or draws is ever skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battleai/config/configdatahelper.h"
#include "battleai/effects/efftype.h"
#include "battleai/host/effectset.h"
#include "support/hurt_rig.h"

namespace battleai::testing {
namespace {

TEST(EffectSetTest, AddRemoveAndTheRange) {
  EffectSet s;
  EXPECT_TRUE(s.empty());
  for (int n : {101, 164, 165, 228, 229, 500, 100, 501, -5})
    s.add(n);
  for (int n : {101, 164, 165, 228, 229, 500}) {
    EXPECT_TRUE(s.contains(n)) << n;
    EXPECT_TRUE(s.may_hold(n)) << n;
  }
  // Outside the range: never held, always asked.
  for (int n : {100, 501, -5, 0}) {
    EXPECT_FALSE(s.contains(n)) << n;
    EXPECT_TRUE(s.may_hold(n)) << n;
  }
  EXPECT_FALSE(s.contains(102));
  EXPECT_FALSE(s.may_hold(102));
  s.remove(164);
  s.remove(501);  // ignored
  EXPECT_FALSE(s.contains(164));
  EXPECT_TRUE(s.contains(165));
  EXPECT_EQ(EffectSet::all().contains(333), true);
  for (int n : {101, 165, 228, 229, 500})
    s.remove(n);
  EXPECT_TRUE(s.empty());
}

struct Case {
  const char* name;
  double draw;
  std::function<void(TestHost&, TestCharacter& attacker, TestCharacter& target)> setup;
};

struct Outcome {
  double hittype = 0;
  double target_hp = 0;
  double target_energy = 0;
  double attacker_hp = 0;
  std::vector<std::string> calls;
};

Outcome Play(const Case& c, bool presence) {
  TestHost host;
  MapFileReader reader;
  CapturingConsole console;
  std::unique_ptr<Layer> layer = BootHurtLayer(host, console, reader, FightTable::typical());
  TestCharacter& a = host.add_character(1, kOur);
  TestCharacter& t = host.add_character(2, kEnemy);
  SetUpTypicalFighters(host, a, t);
  AddHurt(host, HurtSpec{});
  host.aieffectcaster.offer_presence = presence;
  if (c.setup) c.setup(host, a, t);
  host.aicontext.script_randomnumber({c.draw});
  // The records are fetched before, so that both runs log only the hurt.
  layer->g_datahelper().get_hurtdata(20001);
  layer->g_datahelper().get_skilldata(1001);
  host.log().clear();
  Outcome o;
  o.hittype = layer->g_hurthelper().executehurt(&a, nullptr, 20001, 1001, 10, &t, 0);
  o.target_hp = t.state.attrs[AttrType::HP];
  o.target_energy = t.state.attrs[AttrType::Energy];
  o.attacker_hp = a.state.attrs[AttrType::HP];
  o.calls = host.log().entries();
  return o;
}

// A call a host offering presence may be spared: an effect question or a
// read of a character or the tick.
bool MaySkip(const std::string& call) {
  if (call.rfind("aieffectcaster.", 0) == 0) return true;
  for (const char* read : {".get_attr(", ".has_effect(", ".get_talentlist()"}) {
    if (call.find(read) != std::string::npos) return true;
  }
  return call == "aicontext.get_currenttick()";
}

TEST(EffectPresenceTest, HurtsGiveTheSameResultsWithFewerCalls) {
  const std::vector<Case> cases = {
      {"normal", 50, nullptr},
      {"critical", 20, nullptr},
      {"missed", 2, nullptr},
      {"dodged", 10, nullptr},
      {"effects answering", 60,
       [](TestHost& h, TestCharacter& a, TestCharacter& t) {
         h.aieffectcaster.set_special(&a, 104, 5);
         h.aieffectcaster.set_answer("check_do_217", &a, Value(10.0));
         h.aieffectcaster.set_answer("check_do_265", &t, Value(100.0));
         a.state.talents = {{90001, 1}};
         t.state.talents = {{90002, 1}};
       }},
      {"rebound on the attacker", 50,
       [](TestHost& h, TestCharacter&, TestCharacter& t) {
         h.aieffectcaster.set_special(&t, eEFFECT_REBOUND_BA_HURT, 300);
       }},
      {"a crit on the holder of 282 refused", 50,
       [](TestHost&, TestCharacter&, TestCharacter& t) { t.state.effects.insert(282); }},
      {"a sacrifice and a repel", 50,
       [](TestHost& h, TestCharacter&, TestCharacter& t) {
         h.aieffectcaster.state.sacrifice = [](Character*, Character*, const HurtParam& p) {
           return p.hpdelta - 100;
         };
         h.aieffectcaster.state.repel[{2, eEFFECT_BAREPEL_ADD}] = 50;
         (void)t;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome full = Play(c, false);
    const Outcome spared = Play(c, true);
    EXPECT_EQ(spared.hittype, full.hittype);
    EXPECT_EQ(spared.target_hp, full.target_hp);
    EXPECT_EQ(spared.target_energy, full.target_energy);
    EXPECT_EQ(spared.attacker_hp, full.attacker_hp);
    // The spared calls, the sets aside, are the full ones in order with
    // only effect questions and reads left out.
    std::size_t sets = 0;
    std::size_t at = 0;
    for (const std::string& call : spared.calls) {
      if (call.rfind("aieffectcaster.get_present_effects(", 0) == 0) {
        ++sets;
        continue;
      }
      while (at < full.calls.size() && full.calls[at] != call) {
        EXPECT_TRUE(MaySkip(full.calls[at])) << "skipped: " << full.calls[at];
        ++at;
      }
      ASSERT_LT(at, full.calls.size()) << "not in the full calls: " << call;
      ++at;
    }
    for (; at < full.calls.size(); ++at)
      EXPECT_TRUE(MaySkip(full.calls[at])) << "skipped: " << full.calls[at];
    EXPECT_LE(sets, 2u);  // once per character
    EXPECT_LT(spared.calls.size(), full.calls.size());
  }
}

// The typical hit, drawn normal: the reduced form.
TEST(EffectPresenceTest, TypicalHitMakesAtMostSeventyCalls) {
  const Outcome full = Play({"normal", 50, nullptr}, false);
  const Outcome spared = Play({"normal", 50, nullptr}, true);
  EXPECT_EQ(full.calls.size(), 135u);
  EXPECT_LE(spared.calls.size(), 70u);
}

}  // namespace
}  // namespace battleai::testing
