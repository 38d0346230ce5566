/*
 * Turns one inner effect into a pair of volume fades on the host's audio engine, one out and one
 * back. Entering reads the current volumes, keeps them with the fade settings in the inner
 * effect's own data, and then starts the fades. Exiting works from that data alone and never looks
 * at the record again, so both halves must agree on the keys and on the x 100 scale.
 */
#include "effects/eff300.h"

#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "common/services.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Audio channels and the fade tags of this effect.
constexpr int kEffectsChannel = 0;
constexpr int kBackgroundChannel = 1;
constexpr int AUDIO_ACTION_EFFECTS_TAG = 30001;
constexpr int AUDIO_ACTION_BACKGROUND_TAG = 30002;

// The match is exact: 2 passes both tests, while a value such as 0.5 or 3 passes neither and fades
// nothing.
bool fades_effects(double volumes) {
  return volumes == 0 || volumes == 2;
}
bool fades_background(double volumes) {
  return volumes == 1 || volumes == 2;
}

}  // namespace

bool Eff300::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = default_changevalue})) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  // Still counts as entered, but "vt" stays unset, which makes on_exit skip the fade back.
  if (record == nullptr || !record->targetattribute) return true;
  const double volumes = *record->targetattribute;
  const double volume = record->changevalue.value_or(0);
  const double time = record->valuebase.value_or(0);
  innereffect->set_innerdata(keys::vt, volumes);
  innereffect->set_innerdata(keys::tv, volume);
  innereffect->set_innerdata(keys::d, time);
  AiExternalDelegate& audio = aiexternaldelegate(layer_);
  if (fades_effects(volumes)) {
    // Read before the fade starts, since the fade changes this volume; 0.8 is kept as 80 and exit
    // divides it back to 0.8.
    const double entry = audio.audioengine_get_effects_volume() * 100;
    innereffect->set_innerdata(keys::fv0, entry);
    // With valuebase 50 and changevalue 30 this passes 0.5 and 0.3; an absent changevalue fades to
    // 0.
    audio.audioengine_fade_to_volume(time / 100, volume / 100, kEffectsChannel,
                                     AUDIO_ACTION_EFFECTS_TAG);
  }
  if (fades_background(volumes)) {
    const double entry = audio.audioengine_get_background_volume() * 100;
    innereffect->set_innerdata(keys::fv1, entry);
    audio.audioengine_fade_to_volume(time / 100, volume / 100, kBackgroundChannel,
                                     AUDIO_ACTION_BACKGROUND_TAG);
  }
  return true;
}

void Eff300::on_exit(InnerEffect* innereffect) {
  const Value volumes = innereffect->get_innerdata(keys::vt);
  if (!volumes.is_number()) return;
  const double time = innereffect->get_innerdata(keys::d).as_number();
  AiExternalDelegate& audio = aiexternaldelegate(layer_);
  if (fades_effects(volumes.as_number())) {
    // Set on entry under the same "vt" test, so it is present whenever this branch runs.
    const double entry = innereffect->get_innerdata(keys::fv0).as_number();
    audio.audioengine_fade_to_volume(time / 100, entry / 100, kEffectsChannel,
                                     AUDIO_ACTION_EFFECTS_TAG);
  }
  if (fades_background(volumes.as_number())) {
    const double entry = innereffect->get_innerdata(keys::fv1).as_number();
    audio.audioengine_fade_to_volume(time / 100, entry / 100, kBackgroundChannel,
                                     AUDIO_ACTION_BACKGROUND_TAG);
  }
}

}  // namespace battleai
