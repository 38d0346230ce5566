// Golden flows of hurts through the layer's own hurt on target, heal and
// redirections: a healing hurt on a friend, a lethal hit that enters the
// dead action, a hurt shared among friends, a rebound (alone and netted
// against an absorb), a fatal transfer, a resisted hurt and a restore. Fighting parameters and
// fighters are those of the typical hit (support/hurt_rig.h).
#include "golden/golden.h"
#include "golden/hurt_flow.h"

namespace battleai::testing::golden {
namespace {

// Sends hurts through healing, death, sharing, rebound, transfer, resistance and restoring, on the
// fighters of TypicalHitFlow. ApplyFlow adds friends of the target to that setup. A flow first
// places attributes, special values or inner effect answers on the host, then scripts the random
// draws and calls hit, checking the hit kind it returns. Draws are scripted anew before each hit,
// and hit points are set again where a step needs a known start.
struct ApplyFlow : TypicalHitFlow {
  using TypicalHitFlow::TypicalHitFlow;

  // A friend of the target (enemy side) with 1000 hit points.
  TestCharacter& mate(double myid) {
    TestCharacter& m = flow.host.add_character(myid, kEnemy);
    SetAttrs(m, {{AttrType::HPTop, 1000}, {AttrType::HP, 1000}, {AttrType::Lv, 60}});
    m.state.direction = -1;
    m.state.data[CD_ENERGYADD_ONHIT] = 10.0;
    // Teams are linked after the new character is in the host, so a flow that calls this twice
    // links twice.
    flow.host.link_teams();
    return m;
  }
};

BATTLEAI_GOLDEN_FLOW(hurt_heal_friend) {
  ApplyFlow f(flow);
  TestCharacter& ally = flow.host.add_character(3, kOur);
  // Leaves 5000 points of room below HPTop for the heal.
  SetAttrs(ally, {{AttrType::HPTop, 20000}, {AttrType::HP, 15000}, {AttrType::HPAdd3, 20}});
  flow.host.link_teams();
  HurtSpec heal;
  heal.id = 20005;
  heal.type = 2;
  AddHurt(flow.host, heal);
  flow.step("a healing hurt on a friend with healing bonus 20, drawn 50: normal");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(f.hit(20005, &ally), NORMAL_HIT);
}

BATTLEAI_GOLDEN_FLOW(hurt_lethal_hit_applied) {
  ApplyFlow f(flow);
  HurtSpec lethal;
  lethal.id = 20002;
  lethal.hitdeadexecids = {50002};
  AddHurt(flow.host, lethal);
  flow.step("a normal hit on 1000 hit points, death kind drawn 10 < dtrate 30: deadtype 2");
  // Fewer points than the typical hit takes, which makes it lethal.
  f.target->state.attrs[AttrType::HP] = 1000;
  // The order of the draws matters: 50 decides the hit kind, then 10 the death kind, and 10 < 30
  // leads to DEAD_ACTION2.
  flow.host.aicontext.script_randomnumber({50, 10});
  EXPECT_EQ(f.hit(20002, f.target), NORMAL_HIT);
  EXPECT_EQ(f.target->state.currentaction, DEAD_ACTION2);
}

BATTLEAI_GOLDEN_FLOW(hurt_shared) {
  ApplyFlow f(flow);
  TestCharacter& m3 = f.mate(3);
  TestCharacter& m4 = f.mate(4);
  TestInnerEffect& share = flow.host.add_innereffect(*f.target, eEFFECT_SHARE_HURT);
  for (TestCharacter* m : {&m3, &m4}) {
    // The lookup is answered for the friends, not for the target, and both get the one share
    // effect that sits on the target.
    flow.host.aieffectcaster.set_innereffect_answer("eff180_get_firstvalid_eff", m, &share);
  }
  flow.step("the typical hit, drawn 50, shared with two friends");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(f.hit(20001, f.target), NORMAL_HIT);
}

BATTLEAI_GOLDEN_FLOW(hurt_rebound) {
  ApplyFlow f(flow);
  f.attacker->state.attrs[AttrType::HP] = 10000;
  flow.host.aieffectcaster.set_special(f.target, eEFFECT_REBOUND_BA_HURT, 30);
  flow.step("the typical hit, drawn 50; the target rebounds 30 onto the attacker");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(f.hit(20001, f.target), NORMAL_HIT);
  flow.step("again with the attacker's absorb 100: absorb at 0.5 outweighs the rebound");
  f.target->state.attrs[AttrType::HP] = 20000;
  // 100 x 0.5 = 50 against a rebound of 30. Both hits return NORMAL_HIT, so the difference lies in
  // the attacker's hit points, not in the return value.
  f.attacker->state.attrs[AttrType::HPAdd1] = 100;
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(f.hit(20001, f.target), NORMAL_HIT);
}

BATTLEAI_GOLDEN_FLOW(hurt_transfer_resist_restore) {
  ApplyFlow f(flow);
  TestCharacter& receiver = f.mate(3);
  TestInnerEffect& transfer = flow.host.add_innereffect(*f.target, eEFFECT_FATAL_HURT_TRANS);
  // The origin of the transfer names who takes the hurt. It is a mate with 1000 hit points, few
  // enough to die of it.
  transfer.state.origin = &receiver;
  AiEffectCasterState& effects = flow.host.aieffectcaster.state;
  flow.step("a fatal hit on 500 hit points passed on to the transfer's origin, who dies");
  f.target->state.attrs[AttrType::HP] = 500;
  // The transfer needs two answers: the special value on the target and, below, the inner effect
  // that leads to the receiver.
  flow.host.aieffectcaster.set_special(f.target, eEFFECT_FATAL_HURT_TRANS, 1);
  flow.host.aieffectcaster.set_innereffect_answer("eff172_get_valid_eff", f.target, &transfer);
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(f.hit(20001, f.target), NORMAL_HIT);
  EXPECT_EQ(receiver.state.currentaction, DEAD_ACTION1);
  // Removes both answers; otherwise the transfer could catch the next hits too.
  effects.special.clear();
  effects.innereffect_answers.clear();

  flow.step("the target resists and rebounds 40: the attacker hurts itself");
  f.target->state.attrs[AttrType::HP] = 20000;
  flow.host.aieffectcaster.set_special(f.target, eEFFECT_RESIST_N_REBOUND, 40);
  flow.host.aicontext.script_randomnumber({50});
  // The draw of 50 alone would give NORMAL_HIT; the resistance makes the result 0.
  EXPECT_EQ(f.hit(20001, f.target), 0);

  flow.step("a restore of 300 turns the hurt into a heal");
  // Below full hit points, so that the heal has room to show.
  f.target->state.attrs[AttrType::HP] = 10000;
  flow.host.aieffectcaster.set_special(f.target, eEFFECT_RESTORE_TMP, 300);
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(f.hit(20001, f.target), NORMAL_HIT);
}

}  // namespace
}  // namespace battleai::testing::golden
