// BusinessType: the kind of battle, as get_businesstype of aicontext reports it.
#pragma once

namespace battleai {

enum BusinessType : int {
  PVP_WANTED = 1,
  PVP_FRIEND = 2,
  PVE_GONGHUI = 3,
  PVE_GUANQIA = 11,
  PVE_ISLAND_CRUISE = 12,
  PVE_CALENDAR = 13,
  WHEELWAR_SOLO = 21,
  WHEELWAR_GROUP = 22,
  TOWER_DEFENCE_WAVE = 31,
  TOWER_DEFENCE_TIME = 32,
  CANNON_KING = 41,
};

}  // namespace battleai
