// CasterType: the kinds of execution that a skill's exec can be, as the
// host's casters know them.
#pragma once

namespace battleai {

enum CasterType : int {
  eAnimationExec = 0,
  eHurtExec = 1,
  eMoveExec = 2,
  eProjectTileExec = 3,
  eEffectExec = 4,
  eSpecialUIEffectExec = 5,
  eSoundExec = 6,
  eSpecialExec = 7,
  eMarkExec = 8,
  eSummonExec = 9,
  eTransformExec = 10,
  eBodyUIEffectExec = 11,
};

}  // namespace battleai
