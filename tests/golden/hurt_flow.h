// The start that the golden hurt flows share: a layer booted on the typical
// hit's fighting parameters (support/hurt_rig.h), attacker 1 of our side and
// target 2 of the enemy side set up directly (nothing recorded), and hurt
// 20001.
#pragma once

#include "golden/golden.h"
#include "support/hurt_rig.h"

namespace battleai::testing::golden {

struct TypicalHitFlow {
  explicit TypicalHitFlow(GoldenFlow& flow) : flow(flow) {
    flow.layer = BootHurtLayer(flow.host, flow.console, reader, FightTable::typical());
    attacker = &flow.host.add_character(1, kOur);
    target = &flow.host.add_character(2, kEnemy);
    SetUpTypicalFighters(flow.host, *attacker, *target);
    AddHurt(flow.host, HurtSpec{});
  }

  // The attacker's executehurt of hurt `hurtid` on `on` (skill 1001 at
  // level 10, mark 0).
  double hit(double hurtid, Character* on) {
    return flow.layer->g_hurthelper().executehurt(attacker, nullptr, hurtid, 1001, 10, on, 0);
  }

  GoldenFlow& flow;
  MapFileReader reader;
  TestCharacter* attacker = nullptr;
  TestCharacter* target = nullptr;
};

}  // namespace battleai::testing::golden
