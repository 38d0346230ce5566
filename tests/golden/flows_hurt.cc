// Golden flows of the hurt pipeline: the typical physical hit drawn normal,
// critical with hit executions of conditions 3 and 4, missed and dodged, a
// heal on a friend, and a lethal hit that enters the dead action with its
// follow-ups.
// The fighting parameters and fighters are those of the typical hit (see
// support/hurt_rig.h); every stage is the layer's own.
#include "golden/golden.h"
#include "golden/hurt_flow.h"

namespace battleai::testing::golden {
namespace {

struct HurtFlow : TypicalHitFlow {
  using TypicalHitFlow::TypicalHitFlow;

  // Hurt `hurtid` on the target, its hit points back at 20000 first.
  double hit(double hurtid = 20001) {
    target->state.attrs[AttrType::HP] = 20000;
    return TypicalHitFlow::hit(hurtid, target);
  }
};

BATTLEAI_GOLDEN_FLOW(hurt_normal_hit) {
  HurtFlow hurt(flow);
  flow.step("the typical hit, drawn 50: normal");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(hurt.hit(), NORMAL_HIT);
}

// The same hit on a host that offers effect presence: the effect questions
// outside the fighters' sets are not asked; the hit is the same.
BATTLEAI_GOLDEN_FLOW(hurt_normal_hit_presence) {
  HurtFlow hurt(flow);
  flow.host.aieffectcaster.offer_presence = true;
  flow.step("the typical hit, drawn 50: normal, with effect presence");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(hurt.hit(), NORMAL_HIT);
  EXPECT_EQ(hurt.target->state.attrs[AttrType::HP], 18905);
}

// A hit through effects that answer: the attacker's crit addition (104, a
// general check) and its hurt by distance (217), the target's shield
// transfer (265) and a talent list on each; with effect presence the other
// questions are not asked and the hit is the same.
void EffectsHit(GoldenFlow& flow, bool presence) {
  HurtFlow hurt(flow);
  flow.host.aieffectcaster.offer_presence = presence;
  flow.host.aieffectcaster.set_special(hurt.attacker, 104, 5);
  flow.host.aieffectcaster.set_answer("check_do_217", hurt.attacker, Value(10.0));
  flow.host.aieffectcaster.set_answer("check_do_265", hurt.target, Value(100.0));
  hurt.attacker->state.talents = {{90001, 1}};
  hurt.target->state.talents = {{90002, 1}};
  flow.step(presence ? "drawn 60, three effects answering, with effect presence"
                     : "drawn 60, three effects answering");
  flow.host.aicontext.script_randomnumber({60});
  EXPECT_EQ(hurt.hit(), NORMAL_HIT);
  EXPECT_EQ(hurt.target->state.attrs[AttrType::HP], 18973);
}
BATTLEAI_GOLDEN_FLOW(hurt_effects_hit) {
  EffectsHit(flow, false);
}
BATTLEAI_GOLDEN_FLOW(hurt_effects_hit_presence) {
  EffectsHit(flow, true);
}

BATTLEAI_GOLDEN_FLOW(hurt_critical_hit_execs) {
  HurtFlow hurt(flow);
  HurtSpec pick3;
  pick3.id = 20002;
  pick3.hitexeccondition = 3;
  pick3.hitexecparam = 50;
  pick3.hitexec1 = 50002;
  pick3.hitexec2 = 50003;
  pick3.morehitexecs = {30001};
  AddHurt(flow.host, pick3);
  HurtSpec pick4 = pick3;
  pick4.id = 20003;
  pick4.hitexeccondition = 4;
  pick4.hitexecparam = 1;
  AddHurt(flow.host, pick4);
  // 50003 cools down on the target: when picked it is dropped and drawn again.
  flow.host.aieffectcaster.state.innerexec_incd.insert({2, 50003});

  flow.step("condition 3, drawn 20: critical; exec draw 10 < 50; pick 50003 cooling, then 30001");
  flow.host.aicontext.script_randomnumber({20, 10});
  flow.host.aicontext.script_within_range({1, 1});
  EXPECT_EQ(hurt.hit(20002), CRITICAL_HIT);
  flow.step("condition 4, drawn 20: critical; exec draw 100 <= 100 + (10 - 60) * 1 fails");
  flow.host.aicontext.script_randomnumber({20, 100});
  EXPECT_EQ(hurt.hit(20003), CRITICAL_HIT);
  flow.step("condition 4 at target level 10, drawn 0: critical; exec draw 100 runs; pick 50002");
  hurt.target->state.attrs[AttrType::Lv] = 10;
  flow.host.aicontext.script_randomnumber({0, 100});
  flow.host.aicontext.script_within_range({0});
  EXPECT_EQ(hurt.hit(20003), CRITICAL_HIT);
}

BATTLEAI_GOLDEN_FLOW(hurt_miss_and_dodge) {
  HurtFlow hurt(flow);
  flow.step("drawn 4: missed");
  flow.host.aicontext.script_randomnumber({4});
  EXPECT_EQ(hurt.hit(), 0);
  flow.step("drawn 10: dodged");
  flow.host.aicontext.script_randomnumber({10});
  EXPECT_EQ(hurt.hit(), 0);
}

BATTLEAI_GOLDEN_FLOW(hurt_heal) {
  HurtFlow hurt(flow);
  HurtSpec heal;
  heal.id = 20002;
  heal.type = HEALING_HURT_TYPE;
  AddHurt(flow.host, heal);
  TestCharacter& ally = flow.host.add_character(3, kOur);
  flow.host.link_teams();
  SetAttrs(ally, {{AttrType::Lv, 60}, {AttrType::HPTop, 20000}, {AttrType::HP, 10000}});
  flow.step("a heal on a friend at 10000 of 20000 hit points, drawn 50: normal");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(
      flow.layer->g_hurthelper().executehurt(hurt.attacker, nullptr, 20002, 1001, 10, &ally, 0),
      NORMAL_HIT);
  EXPECT_EQ(ally.state.attrs[AttrType::HP], 10000 + 1460);
}

BATTLEAI_GOLDEN_FLOW(hurt_lethal_hit) {
  HurtFlow hurt(flow);
  HurtSpec lethal;
  lethal.id = 20002;
  lethal.hitdeadexecids = {50002};
  AddHurt(flow.host, lethal);
  flow.step("a normal hit on 1000 hit points, death kind drawn 10 < dtrate 30: deadtype 2");
  hurt.target->state.attrs[AttrType::HP] = 1000;
  flow.host.aicontext.script_randomnumber({50, 10});
  EXPECT_EQ(flow.layer->g_hurthelper().executehurt(hurt.attacker, nullptr, 20002, 1001, 10,
                                                   hurt.target, 0),
            NORMAL_HIT);
  EXPECT_EQ(hurt.target->state.currentaction, DEAD_ACTION2);
}

}  // namespace
}  // namespace battleai::testing::golden
