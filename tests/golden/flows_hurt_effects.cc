// Golden flows of the layer-run hurt effects inside the hurt pipeline, on
// the typical hit (see support/hurt_rig.h): a target that carries extra
// hurt (291), an absorb shield (273) and a hurt tally (288); a tally paid
// back (289), searched (type 67) and cleared (301); a rebound (283), one-time
// hurts counted (287) and the heal by the last one (286); and the absorb
// shields alone: entering, simulated and real absorbing, expiring.
#include "battleai/datadefs/attrtype.h"
#include "battleai/targets/searchparams.h"
#include "battleai/targets/targethelper.h"
#include "effects/effects.h"
#include "golden/golden.h"
#include "support/hurt_effects_world.h"
#include "support/hurt_rig.h"

namespace battleai::testing::golden {
namespace {

// Puts hurt effects on two fighters and sends hits through them to show how shields, tallies,
// rebounds and counters change the result. EffectHurtFlow boots a layer with the typical fighting
// parameters; enter attaches an effect and runs its on_enter, after which hit and search67 act on
// the state it left. Three flows use it, while the first one sets up the same fighters by hand and
// gets its effects from CarryShieldTallyAndExtraHurt. Effects and hit points carry over between
// the steps of a flow, so the order of the steps matters.
struct EffectHurtFlow {
  explicit EffectHurtFlow(GoldenFlow& flow)
      : flow(flow),
        layer((flow.layer = BootHurtLayer(flow.host, flow.console, reader, FightTable::typical()),
               *flow.layer)),
        attacker(flow.host.add_character(1, kOur)),
        target(flow.host.add_character(2, kEnemy)) {
    SetUpTypicalFighters(flow.host, attacker, target);
    AddHurt(flow.host, HurtSpec{});
  }

  // An inner effect of `spec` on `on`, cast by `origin`, entered.
  TestInnerEffect& enter(InnerEffectSpec spec, TestCharacter& on, TestCharacter& origin) {
    // A new record id for each call, 61001 first, so entering the same spec twice never shares a
    // record.
    ++execid;
    flow.host.aicontext.state.configdata_json[{static_cast<int>(RecordKind::kEffect), execid}] =
        spec.json();
    const int effect = static_cast<int>(spec.effect);
    TestInnerEffect& ie = flow.host.add_innereffect(on, effect);
    ie.state.innerexec = {execid, effect, 0};
    ie.state.origin = &origin;
    ie.state.skill_id = 1001;
    // Level 1 enters every per-level sum in these flows, such as 120 + 10 x 1 = 130.
    ie.state.skill_level = 1;
    // The half keeps the caster id apart from the record id: caster 61001.5 belongs to record
    // 61001. The link must stand before on_enter runs.
    ie.state.parentcaster = &flow.host.add_effectcaster(on, execid + 0.5, execid);
    EXPECT_TRUE(layer.g_effecthelper().on_enter(effect, &ie));
    return ie;
  }
  double hit() {
    return layer.g_hurthelper().executehurt(&attacker, nullptr, 20001, 1001, 10, &target, 0);
  }
  // The target is both the caster and the source of the search. Finding nobody gives null instead
  // of reading an empty list.
  Character* search67() {
    SearchParams params;
    params.skillcaster = &target;
    params.source = &target;
    params.search_type = 67;
    TargetList out;
    layer.g_targethelper().search(params, out);
    return out.empty() ? nullptr : out.front();
  }

  GoldenFlow& flow;
  // Must stay above layer: members are initialized in declaration order, and the initializer of
  // layer passes reader to the boot.
  MapFileReader reader;
  Layer& layer;
  TestCharacter& attacker;
  TestCharacter& target;
  double execid = 61000;
};

BATTLEAI_GOLDEN_FLOW(hurt_shield_tally_extra) {
  MapFileReader reader;
  flow.layer = BootHurtLayer(flow.host, flow.console, reader, FightTable::typical());
  TestCharacter& attacker = flow.host.add_character(1, kOur);
  TestCharacter& target = flow.host.add_character(2, kEnemy);
  SetUpTypicalFighters(flow.host, attacker, target);
  AddHurt(flow.host, HurtSpec{});
  flow.step("291, 273 and 288 enter on the target");
  CarryShieldTallyAndExtraHurt(flow.host, *flow.layer, target, attacker);
  flow.step("the typical hit, drawn 50: 1500 after 291, the shield breaks, the tally takes 165");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(flow.layer->g_hurthelper().executehurt(&attacker, nullptr, 20001, 1001, 10, &target, 0),
            NORMAL_HIT);
  flow.step("again, drawn 50: the broken shield is skipped");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(flow.layer->g_hurthelper().executehurt(&attacker, nullptr, 20001, 1001, 10, &target, 0),
            NORMAL_HIT);
  // The first hit costs 660, which is 825 less the 165 taken by the tally; the second costs 900,
  // as the broken shield no longer absorbs. 18440 are left.
  EXPECT_EQ(target.state.attrs[AttrType::HP], 20000 - 660 - 900);
}

BATTLEAI_GOLDEN_FLOW(hurt_tally_payback) {
  EffectHurtFlow hurt(flow);
  InnerEffectSpec tally;
  tally.effect = 288;
  // In ten-thousandths: 2000 is 20%, and 20% of 1095 is 219.
  tally.changevalue = 2000;
  // The group number; the payback and the clearing below must use the same 5 to reach this tally.
  tally.targetattribute = 5;
  flow.step("288 enters on the target: 20% in group 5");
  hurt.enter(tally, hurt.target, hurt.attacker);
  flow.step("the typical hit, drawn 50: the tally counts 1095 and takes 219");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(hurt.hit(), NORMAL_HIT);
  flow.step("search type 67 for the target: its attacker");
  EXPECT_EQ(hurt.search67(), &hurt.attacker);
  flow.step("the target pays group 5 back on the attacker: half of 1095, cut to 300");
  InnerEffectSpec payback;
  payback.effect = 289;
  payback.targetattribute = 5;
  payback.hurttype = 1;
  payback.changevalue = 5000;
  payback.valuebase = 1;
  // Half of 1095 is 547.5, above this limit, so 300 is paid.
  payback.limitvalupperbase = 300;
  payback.label = 100050;
  // The roles are swapped here: the effect sits on the attacker, and its origin is the target, who
  // holds the tally.
  hurt.enter(payback, hurt.attacker, hurt.target);
  flow.step("301 clears group 5: search type 67 takes the current target");
  InnerEffectSpec clear;
  clear.effect = 301;
  clear.targetattribute = 5;
  hurt.enter(clear, hurt.target, hurt.target);
  // With the tally gone, the search falls back on this field. It finds the same character as
  // before, but by another way.
  hurt.target.state.currenttarget = &hurt.attacker;
  EXPECT_EQ(hurt.search67(), &hurt.attacker);
}

BATTLEAI_GOLDEN_FLOW(hurt_rebound_onetime_heal) {
  EffectHurtFlow hurt(flow);
  InnerEffectSpec rebound;  // 10% of any hurt, before avoidance
  rebound.effect = 283;
  rebound.changevalue = 1000;
  rebound.changetype = 1;
  rebound.valuebase = -1;
  InnerEffectSpec counter;  // execution 40002 every second one-time hurt
  counter.effect = 287;
  // In hundredths: 200 means a count of 2.
  counter.changevalue = 200;
  counter.params = {40002};
  flow.step("283 and 287 enter on the target");
  hurt.enter(rebound, hurt.target, hurt.target);
  hurt.enter(counter, hurt.target, hurt.target);
  flow.step(
      "the typical hit, drawn 50: 146 (10% of 1460) rebound on the attacker; one one-time hurt");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(hurt.hit(), NORMAL_HIT);
  flow.step("again: the second one-time hurt runs 40002");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(hurt.hit(), NORMAL_HIT);
  flow.step("286 enters on the target: half of the last one-time hurt healed");
  InnerEffectSpec heal;
  heal.effect = 286;
  heal.changevalue = 5000;
  // Entered after the hits because it heals from the last one-time hurt, which has to exist by
  // then; 5000 is one half.
  hurt.enter(heal, hurt.target, hurt.target);
}

BATTLEAI_GOLDEN_FLOW(effect_shields_enter_absorb_expire) {
  EffectHurtFlow hurt(flow);
  InnerEffectSpec bytop;  // 273: 1% of HPTop per level 1 + 2, plus 50
  bytop.effect = 273;
  bytop.changetype = AttrType::HPTop;
  bytop.targetattribute = 1;
  bytop.valuebase = 2;
  // In hundredths, so 5000 adds 50. The rate is 1 + 2 x 1 = 3%, and 3% of 20000 is 600, 650 in
  // all.
  bytop.changevalue = 5000;
  // The first place holds the execution for breaking, the last two those for expiry; the spec
  // below keeps the same places.
  bytop.params = {40001, 0, 0, 0, 0, 40006, 40007};
  InnerEffectSpec flat;  // 312: 120 + 10 per level, limited to 100
  flat.effect = 312;
  flat.changevalue = 120;
  flat.levelup = 10;
  flat.limitonoff = 1;
  // In hundredths, unlike the changevalue of this effect: 10000 is a limit of 100, which cuts 130
  // down.
  flat.limitvalupperbase = 10000;
  flat.params = {40011, 0, 0, 0, 0, 40016};
  flow.step("273 enters: 20000 x 3% + 50 = 650; 312 enters: 130 cut to 100");
  TestInnerEffect& shield273 = hurt.enter(bytop, hurt.target, hurt.attacker);
  TestInnerEffect& shield312 = hurt.enter(flat, hurt.target, hurt.attacker);
  flow.step("simulated 700 on 273: 650 absorbed, nothing changes");
  // The last argument asks for a simulation: 650 of the 700 would be absorbed, but the shield
  // keeps its 650, which the expiry step below relies on.
  EXPECT_EQ(
      hurt.layer.g_effecthelper().get_eff<Eff273>().trigger_withparam(&hurt.target, 700, true),
      650);
  flow.step("120 on 312: 100 absorbed, the shield breaks and runs 40011");
  // A real absorb, as the last argument is false: the shield takes 100 of the 120 and has nothing
  // left.
  EXPECT_EQ(hurt.layer.g_effecthelper().get_eff<Eff312>().trigger(&hurt.target, 0, 120, false),
            100);
  flow.step("273 ends with 650 left: expiry executions 40006 and 40007");
  hurt.layer.g_effecthelper().on_exit(273, &shield273);
  flow.step("312 ends broken: nothing");
  // The shield broke earlier, so its expiry execution 40016 does not run.
  hurt.layer.g_effecthelper().on_exit(312, &shield312);
  flow.step("another 273 ends after the battle is decided: nothing");
  TestInnerEffect& late = hurt.enter(bytop, hurt.target, hurt.attacker);
  // Set between entering and ending, so the shield enters normally with 650 left and winlose alone
  // keeps 40006 and 40007 from running.
  flow.host.aicontext.state.winlose = true;
  hurt.layer.g_effecthelper().on_exit(273, &late);
}

}  // namespace
}  // namespace battleai::testing::golden
