// Golden flows of exact results: readings kept as written, and the same
// steps played by a layer of each results mode (BootOptions::legacy_results).
#include <memory>
#include <string>

#include "battleai/actions/actionhelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/host/hurtparam.h"
#include "battleai/hurt/hurtenums.h"
#include "battleai/hurt/hurthelper.h"
#include "effects/effects.h"
#include "golden/golden.h"
#include "support/effect_records.h"

namespace battleai::testing::golden {
namespace {

// An attribute search (type 31) that finds an ally behind the character:
// the special skill target is the rival it locked, so the character attacks
// without turning.
BATTLEAI_GOLDEN_FLOW(decision_attribute_search_names_the_locked_target) {
  TestHost& host = flow.host;
  // Set before boot(), because the flag decides the mode the layer boots in; per-record mode is
  // what lets the records added below describe the character and the skill.
  host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  TestCharacter& me = host.add_character(1, kOur);
  TestCharacter& rival = host.add_character(2, kEnemy);
  TestCharacter& ally = host.add_character(3, kOur);
  host.link_teams();
  // The ID attribute of 900 set below ties `me` to this record, which lists the single skill 5001.
  // Entry 11 of that skill's conf, counted from 0, is the search type 31.
  host.add_record(RecordKind::kCharacter, 900, R"({"sk":[5001],"seq":[0]})");
  host.add_record(RecordKind::kSkill, 5001,
                  R"({"conf":[5001,1,1,0,0,0,0,0,0,0,0,31,0,300,0,1,[],1],"exe":[]})");
  me.state.attrs[AttrType::ID] = 900;
  me.state.attrs[AttrType::HP] = 1000;
  me.state.attrs[AttrType::AInterval] = 30;
  me.state.skills = {{5001, 1}};
  rival.state.attrs[AttrType::X] = 100;
  rival.state.attrs[AttrType::HP] = 1000;
  ally.state.attrs[AttrType::X] = -50;
  ally.state.attrs[AttrType::HP] = 1000;
  // The search for 5001 answers with the ally alone. The ally stands at -50 and the rival at 100,
  // so the two lie on different sides and the log tells which of them the layer names as the
  // target.
  host.aiactioncontroller.state.search_results[5001] = {&ally};

  flow.step("the normal skill searches type 31 and finds the ally behind");
  flow.layer->g_actionhelper().action_selector(&me);
}

// The same three steps, first on a layer of sound results, then on one of
// legacy results, over one host.
BATTLEAI_GOLDEN_FLOW(exact_modes_sound_and_legacy) {
  TestHost& host = flow.host;
  host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  // Both layers run on the same host services and console, so their calls land in one log in the
  // order of the loop below. The last argument turns legacy results on.
  std::unique_ptr<Layer> legacy = BootTestLayer(host.services(), flow.console, true);
  TestCharacter& c = host.add_character(1, kOur);
  TestCharacter& o = host.add_character(5, kEnemy);
  host.link_teams();
  constexpr int kAttr = AttrType::PHY_AT;
  AddEffectExec(host, 70292, {{292, {}, "[117,2]"}});
  AddEffectExec(host, 70117, {{117, {{kType, 1}, {kTargetAttribute, kAttr}, {kExitClear, 0}}}});
  AddEffectExec(host, 70273, {{273, {}, "[40001]"}});
  for (TestCharacter* x : {&c, &o}) {
    x->state.attrs[AttrType::HP] = 1000;
    x->state.attrs[AttrType::HPTop] = 1000;
    x->state.attrs[AttrType::Lv] = 60;
  }
  c.state.attrs[AttrType::HPAdd1] = 100;
  // This is the effect 177 of the third step. It is set outside the loop and so holds for both
  // layers.
  host.aieffectcaster.set_special(&c, eEFFECT_MAG_BLOOD_SUCK, 1);

  for (Layer* layer : {flow.layer.get(), legacy.get()}) {
    const std::string mode = layer->legacy_results() ? "legacy: " : "sound: ";
    EffectHelper& effects = layer->g_effecthelper();

    flow.step(mode + "effect 292 over a raise of 50 that suspending leaves (exitclear 0)");
    // Set again on each pass, because both layers work on the same `c` and must start from the
    // same value. The 150 includes the raise of 50 that is described below as already in force.
    c.state.attrs[kAttr] = 150;
    TestInnerEffect& raise = AddInner(host, c, 117, 70117, &o);
    raise.state.attr_effect = true;
    raise.state.changevalue = 50;
    raise.state.attr_realchangevalue = 50;
    TestInnerEffect& hold = AddInner(host, c, 292, 70292, &o);
    effects.on_enter(292, &hold);
    effects.on_exit(292, &hold);
    raise.state.erased = true;
    // Cleared directly on the host, which logs nothing, so that the second layer does not meet the
    // inner effects of the first.
    c.state.innereffects.clear();

    flow.step(mode + "the host's effect 273 entry with a hurt of 0 on a shield worth 0");
    TestInnerEffect& shield = AddInner(host, o, 273, 70273, &c);
    shield.state.changevalue = 0;
    effects.eff273_trigger(&o, 0);
    o.state.innereffects.clear();

    flow.step(mode + "the absorb of a magical hurt of -100 while effect 177 lets 1 suck blood");
    HurtParam param = make_hurtparam(nullptr, 1001, 1, -100, MAGICAL_HURT_TYPE, kNoProperty,
                                     NORMAL_HIT, 20001, false, 20001);
    // Filled in by hand, because this step enters the pipeline at reboundandabsorb without running
    // the stages before it.
    param.hpdelta_beforeavoidhurt = -100;
    layer->g_hurthelper().reboundandabsorb(&c, &o, param);
  }
}

}  // namespace
}  // namespace battleai::testing::golden
