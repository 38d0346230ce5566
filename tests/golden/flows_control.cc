// Golden flows of control effects across attacks (control_world.h).
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "control_world.h"
#include "effects/effects.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

// Records golden logs of control effects, in two ways. The first flows go through Play, which
// boots the layer and runs one ControlWorld scenario on it. The later ones build a Pair and drive
// EffectHelper by hand: an execution record is added, an inner effect is made from it, its inputs
// are set, and only then is on_enter called, with on_exit following in the last flow. Calls to
// flow.step title the parts of the log.
template <void (ControlWorld::*Scenario)()>
void Play(GoldenFlow& flow) {
  // Set before boot(), so the layer already finds the flag when it starts.
  flow.host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  // Built after boot() because it needs the layer. The callback passes the scenario's own titles
  // to flow.step, so they show up in this flow's log.
  ControlWorld world(flow.host, *flow.layer, [&flow](std::string_view title) { flow.step(title); });
  (world.*Scenario)();
}

// The flow's name must match the stem of its .log file; GoldenDiffTest fails for a log file
// without a registered flow of that name.
BATTLEAI_GOLDEN_FLOW(control_attack_interrupted_by_295) {
  Play<&ControlWorld::attack_interrupted_by_295>(flow);
}
BATTLEAI_GOLDEN_FLOW(control_292_holds_back_across_an_attack) {
  Play<&ControlWorld::effect_held_back_across_an_attack>(flow);
}

}  // namespace
}  // namespace battleai::testing::golden

namespace battleai::testing::golden {
namespace {

// The character C (myid 1) and the origin O (myid 5) of every inner effect.
struct Pair {
  // Adds both characters before boot() and fills in their state after it. Skills are pairs of id
  // and level; both hold 1001, but at level 2 on C and 4 on O, so a level read from the wrong side
  // gives a different number.
  explicit Pair(GoldenFlow& flow)
      : c(flow.host.add_character(1, kOur)), o(flow.host.add_character(5, kEnemy)) {
    flow.host.aicontext.state.offers_configdata_json = true;
    flow.boot();
    c.state.attrs[AttrType::ID] = 900;
    c.state.skills = {{1001, 2}, {1003, 3}};
    o.state.skills = {{1001, 4}, {1002, 6}};
  }
  // References to characters added to the flow's host, so a Pair must not outlive the flow.
  TestCharacter& c;
  TestCharacter& o;
};

// Effects that run executions on a condition: 284 by a projectile's
// distance, 285 by awakening level, 302 on request, 308 by the origin's
// skill level, 311 by sides and casters, 400 by the state animation.
BATTLEAI_GOLDEN_FLOW(control_conditional_executions) {
  // Comes first because its constructor boots the layer that flow.layer is dereferenced for below.
  Pair p(flow);
  TestHost& host = flow.host;
  EffectHelper& effects = flow.layer->g_effecthelper();

  flow.step("effect 284 on a projectile that flew 250");
  host.aicontext.state.configdata_json[{static_cast<int>(RecordKind::kProjectile), 8001}] =
      R"({"conf":[8001,7]})";
  // The projectile's distance of 250 lies between the 100 and 300 that open the params and beyond
  // the 200 of the later entries; its skill is 1001, not the 1002 that ends the list.
  AddEffectExec(host, 70284, {{284, {}, "[100,300,1,10,40001,0,0,200,1,10,40002,1002]"}});
  TestInnerEffect& distance = AddInner(host, p.c, 284, 70284, &p.o);
  TestProjectile& projectile = host.add_projectile(8001);
  projectile.state.distancefromlasthit = 250;
  projectile.state.skillid = 1001;
  // The same level O has for skill 1001 in Pair.
  projectile.state.skilllevel = 4;
  projectile.state.origin = &p.o;
  distance.state.projectile = &projectile;
  distance.state.parentcaster = &host.add_effectcaster(p.c, 60, 70284);
  effects.on_enter(284, &distance);

  flow.step("effect 285 at awakening level 1");
  p.c.state.vals["juexinglevel"] = Value(1.0);
  // Level 2 falls past these two params in the last step, so levels count from 0 and level 1 picks
  // 40011.
  AddEffectExec(host, 70285, {{285, {}, "[40010,40011]"}});
  TestInnerEffect& awakening = AddInner(host, p.c, 285, 70285, &p.o);
  effects.on_enter(285, &awakening);

  flow.step("effect 302 enters, then the host asks it");
  AddEffectExec(host, 70302, {{302, {{kChangeValue, 10}, {kLevelUp, 1}}, "[40020,0,40021]"}});
  TestInnerEffect& request = AddInner(host, p.c, 302, 70302, &p.o);
  effects.on_enter(302, &request);
  // Calls the effect's object directly, since this check is asked for by the host and is separate
  // from entering.
  effects.get_eff<Eff302>().check_do(&p.c);

  flow.step("effect 308 on the origin's skill 1002 at level 6");
  // Only O has skill 1002, at level 6; C does not hold it, so the level has to come from the
  // origin.
  AddEffectExec(host, 70308,
                {{308,
                  {{kTargetAttribute, 1002},
                   {kChangeValue, 100},
                   {kLevelUp, 50},
                   {kLimitValLowerBase, 300},
                   {kLimitValUpperBase, 500},
                   {kLimitValLowerGrowth, 40030}}}});
  TestInnerEffect& band = AddInner(host, p.c, 308, 70308, &p.o);
  effects.on_enter(308, &band);

  flow.step("effect 311 on a rival that lacks caster 60001");
  // C and O are on opposite sides, and the flow never adds a caster 60001.
  AddEffectExec(host, 70311,
                {{311,
                  {{kChangeValue, 1}, {kTargetAttribute, 60001}, {kLimitOnOff, 3}, {kValueBase, 1}},
                  "[40040,40041]"}});
  TestInnerEffect& sides = AddInner(host, p.c, 311, 70311, &p.o);
  effects.on_enter(311, &sides);

  flow.step("effect 400 whose state animation played");
  AddEffectExec(host, 70400, {{400}});
  TestInnerEffect& animation = AddInner(host, p.c, 400, 70400, &p.o);
  TestEffectCaster& parent = host.add_effectcaster(p.c, 61, 70400);
  // Must be set before on_enter, as the record itself carries neither values nor params.
  parent.state.stateanimation_result = 1;
  animation.state.parentcaster = &parent;
  effects.on_enter(400, &animation);
  flow.step("effect 285 at awakening level 2, which its params do not reach: exec id 0");
  p.c.state.vals["juexinglevel"] = Value(2.0);
  // A new inner effect on the record added earlier; only the awakening level differs from the
  // first run.
  TestInnerEffect& beyond = AddInner(host, p.c, 285, 70285, &p.o);
  effects.on_enter(285, &beyond);
}

// Effects that change a skill level, keep counts, change an attribute and
// fade the sound, each entering and exiting.
BATTLEAI_GOLDEN_FLOW(control_counts_attributes_sound) {
  Pair p(flow);
  TestHost& host = flow.host;
  EffectHelper& effects = flow.layer->g_effecthelper();
  p.c.state.attrs[AttrType::PHY] = 800;

  flow.step("effect 299 raises skill 1003 by 2 and runs its execution");
  // A change of 200 stands for 2 levels, so skill 1003 goes from the 3 set in Pair to 5.
  AddEffectExec(host, 70299,
                {{299,
                  {{kTargetAttribute, 1003},
                   {kChangeValue, 200},
                   {kLimitValLowerBase, 200},
                   {kLimitValLowerGrowth, 40050}}}});
  TestInnerEffect& level = AddInner(host, p.c, 299, 70299, &p.o);
  effects.on_enter(299, &level);

  flow.step("effects 304, 305, 306 and 307 enter");
  AddEffectExec(host, 70304, {{304, {{kChangeValue, 1}}}});
  AddEffectExec(host, 70305, {{305, {{kTargetAttribute, 2}}}});
  AddEffectExec(host, 70306, {{306, {}, "[70100,150,70101,151]"}});
  AddEffectExec(host, 70307, {{307, {}, "[70102,152]"}});
  TestInnerEffect& fake = AddInner(host, p.c, 304, 70304, &p.o);
  TestInnerEffect& hidden = AddInner(host, p.c, 305, 70305, &p.o);
  TestInnerEffect& debuffs = AddInner(host, p.c, 306, 70306, &p.o);
  TestInnerEffect& protects = AddInner(host, p.c, 307, 70307, &p.o);
  effects.on_enter(304, &fake);
  effects.on_enter(305, &hidden);
  effects.on_enter(306, &debuffs);
  effects.on_enter(307, &protects);

  flow.step("effect 310 adds 12.5% of PHY to PHY_AT, with a label");
  // PHY was set to 800 at the start, so 12.5% of it is 100.
  AddEffectExec(host, 70310,
                {{310,
                  {{kValueBase, AttrType::PHY},
                   {kChangeValue, 1000},
                   {kLevelUp, 125},
                   {kTargetAttribute, AttrType::PHY_AT},
                   {kExitClear, 1},
                   {kLabel, 100002}}}});
  TestInnerEffect& attr = AddInner(host, p.c, 310, 70310, &p.o);
  effects.on_enter(310, &attr);

  flow.step("effect 300 fades both volumes");
  AddEffectExec(host, 70300,
                {{300, {{kTargetAttribute, 2}, {kChangeValue, 30}, {kValueBase, 200}}}});
  TestInnerEffect& sound = AddInner(host, p.c, 300, 70300, &p.o);
  // The two volumes start at different values, so a mix-up between them would change the log. They
  // have to be set before on_enter.
  host.aiexternaldelegate.state.effects_volume = 0.9;
  host.aiexternaldelegate.state.background_volume = 0.7;
  effects.on_enter(300, &sound);

  flow.step("all of them exit");
  // Exits run in the order of entry, not in reverse, and each gets the same inner effect that
  // entered, so the effect can undo what it did for that object.
  effects.on_exit(299, &level);
  effects.on_exit(304, &fake);
  effects.on_exit(305, &hidden);
  effects.on_exit(306, &debuffs);
  effects.on_exit(307, &protects);
  effects.on_exit(310, &attr);
  effects.on_exit(300, &sound);
}

}  // namespace
}  // namespace battleai::testing::golden
