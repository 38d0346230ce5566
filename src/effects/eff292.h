// Effect 292: holds chosen kinds of inner effects off its target while it
// runs. Its params are pairs (effect number, exit type). Entering suspends
// the matching inner effects that run on the target; while it runs, the
// framework's delay hooks ask it whether an inner effect about to start is
// held back; exiting resumes what it suspended and casts what it held back,
// in order of arrival.
//
// What a running effect 292 suspended and held back is kept in the
// per-battle cache (DataCacheHelper, "eff292"), by the uid of the inner
// effect 292; the record goes when that inner effect exits.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

struct InnerEffectRecord;

class Eff292 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_292;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;
  void on_exit(InnerEffect* innereffect) override;

  // Whether an effect 292 of `character` holds back the inner effect at
  // `position` (from 1) of `caster`; when it does, the inner effect is
  // recorded with the first such effect 292 in list order, to be cast when
  // that one exits.
  bool check_eff_delayed(EffectCaster* caster, Character* character, double position);
  // The same question; records nothing.
  bool is_eff_delayed(EffectCaster* caster, Character* character, double position);

 private:
  // The running effect 292 of `character` that holds the offered inner
  // effect back, or nullptr.
  InnerEffect* holder_of(EffectCaster* caster, Character* character, double position);
  void suspend(InnerEffect* self, Character* target, double effect, double exittype);
  void resume(InnerEffect* suspended, Character* target);
  void cast_delayed(Character* target, double caster_myid, int index);
};

}  // namespace battleai
