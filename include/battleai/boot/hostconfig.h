// HostConfig (g_hostconfig): the switches table. The host reads it to learn,
// decision by decision, whether it calls the layer's entry (true) or does the
// step itself (false). The layer provides every governed entry whatever the
// value. Every key and value is part of the interface.
#pragma once

#include <functional>

namespace battleai {

class HostConfig {
 public:
  HostConfig();

  // Tick count read by the host when a skill begins.
  double beginskill_lazytick = 5;
  // Target search for a search type (search, search_with, search_with_ctx).
  std::function<bool(double searchtype)> is_searchtargetbylayer;
  // executehurt of g_hurthelper.
  bool is_hurtcalc_exerthurtbylayer = false;
  // hurttarget of g_hurthelper.
  bool is_hurtcalc_hurttarget_bylayer = false;
  // Whether the effect's own module runs the inner effect.
  std::function<bool(double effectnumber)> is_innereffectbylayer;
  // innereffect_apply_hpchange of g_effecthelper.
  bool is_inneffapplyhpchangebylayer = true;
  // projectilecaster_throw_projectile of g_projectilehelper.
  bool is_projectilecaster_throwprojectile_bylayer = false;
  // update of the attack action.
  bool is_attackaction_update_bylayer = false;
  // impl_enter of the attack action.
  bool is_attackaction_enter_bylayer = false;
  // action_selector of g_actionhelper.
  bool is_actionselector_bylayer = true;
  // locktarget of g_characterhelper.
  bool is_locktarget_bylayer = false;
  // can_cast_ultra of the attack action.
  bool is_cancastultra_bylayer = false;
  // check_target of the attack action.
  bool is_checktarget_bylayer = false;
  // pickskill of g_actionhelper.
  bool is_pickskill_bylayer = true;
  // captain_action_selector of g_actionhelper.
  bool is_captain_selector_bylayer = false;
  // Whether an execution's timing follows the caster's attack speed.
  std::function<bool(double execid)> is_castersyncattackspeed;
  // A hurt whose value would raise hit points shows no hit label and is not
  // added to the statistics. Read by the layer too.
  bool is_ignore_positive_hurtvalue_hitlabel_and_stat = true;
  // Host feature switches.
  bool is_preload_creature = false;
  bool is_use_new_targethelper = true;
  bool is_stop_exec_when_being_final_clear = true;
  bool is_reshow_uieffects_when_revived = true;
  bool is_reshow_markicons_when_revived = true;
  bool is_use_cannotbeattackbuffcnt = true;
  bool is_use_newdispel = true;
  // Host setting.
  double cafut = 1;
};

}  // namespace battleai
