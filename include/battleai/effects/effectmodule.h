// EffectModule: the module of one effect number, reached through
// EffectHelper::get_eff. One object per effect number and layer, created the
// first time the number is asked for.
//
// The base class declares every operation that the layer or the host calls on
// any effect module. A module overrides the operations it has; calling one it
// lacks is a programming fault and raises AssertionError. The exception is
// on_exit: a module without an exit leaves nothing to undo, so the default
// does nothing.
//
// Several operations share the name check_do with different arguments. Every
// check_do answers a number: where an effect answers true or false, the
// number is 1 or 0, so that callers test it with "> 0" throughout. The one
// check_do whose answer is an inner effect (effect 239's) is check_do_slipeff.
//
// Literal 0 as a second argument: check_do(character, 0) picks the general
// check. In the three-argument shapes, write numbers as doubles (0.0) so that
// they do not compete with a character argument.
#pragma once

#include <optional>
#include <span>

#include "battleai/host/objects.h"

namespace battleai {

class Layer;

class EffectModule {
 public:
  EffectModule(Layer& layer, int effectnumber) : layer_(layer), effectnumber_(effectnumber) {}
  virtual ~EffectModule() = default;
  EffectModule(const EffectModule&) = delete;
  EffectModule& operator=(const EffectModule&) = delete;

  int effectnumber() const { return effectnumber_; }

  // Lifecycle of a layer-run inner effect; the host calls these.
  // True when the inner effect took hold.
  virtual bool on_enter(InnerEffect* innereffect);
  // Once, when an inner effect that took hold ends. Default: nothing.
  virtual void on_exit(InnerEffect* innereffect);

  // The general check: the answer for the caller's current value `param`
  // (a probability, a hurt, a heal, an energy gain, ...); above 0 when the
  // effect acts. Also effect 295 with the current action type.
  virtual double check_do(Character* character, double param);
  double check_do(Character* character, int param) {
    return check_do(character, static_cast<double>(param));
  }
  // One character: the general check asked without a param (as 0), effects
  // 196, 213, 230, 240, 266, 275, and effects 302 and 309 (no answer, 0).
  virtual double check_do(Character* character);
  // Effects 110, 111, 112 (repel) and 265 (shield transfer).
  virtual double check_do(Character* character, double hpdelta, bool is_simu);
  // Effects 207 (hurtprop, hpdelta), 259 (markid, hpdelta) and 283
  // (hurttype, hurt before avoidance).
  virtual double check_do(Character* character, double value1, double value2);
  // Effect 174: element bonus of the source.
  virtual double check_do(Character* source, double hurtprop, double hpdelta, bool is_simu);
  // Two characters: effects 221 (source, target), 267 (target, source),
  // 282 (holder, attacker), 290 (attacker, target).
  virtual double check_do(Character* first, Character* second);
  // Two characters and a number: effects 217 (source, target, hpdelta), 254
  // (source, target, hurttype), 288 (character, attacker, hpdelta), 291
  // (attacker, holder, hurt).
  virtual double check_do(Character* first, Character* second, double value);
  // Effect 218.
  virtual double check_do(Character* source, Character* target, double hpdelta, double hurttype);
  // Effect 242: the hurt the target keeps after sacrificing.
  virtual double check_do(Character* source, Character* target, const HurtParam& param);
  // Effect 231: the next attack sequence position.
  virtual double check_do(Character* character, std::span<const double> attackseq,
                          double nextseqindex);
  // Effect 239's check_do: the slip inner effect, or nullptr.
  virtual InnerEffect* check_do_slipeff(Character* character);
  // Effect 288 in a simulation: the absorbed amount, counting nothing.
  virtual double check_do_simu(Character* character, Character* attacker, double hpdelta);
  // Effect 303: the character entered a move of `movetype` (1 struck away,
  // 2 knocked down, 3 struck back).
  virtual void check_do_triggered_eff(Character* character, double movetype);

  // Counted effects 157, 158, 159, 226: spends `param` counts.
  virtual void change(Character* character, double param);

  // trigger shapes.
  // Effects 180, 202, 203, 204, 247, 271, 272.
  virtual void trigger(Character* character);
  // Effect 181: the hit was critical or not.
  virtual void trigger(Character* character, bool param);
  // Effect 273 for the host: the absorbed amount.
  virtual double trigger(Character* target, double hpdelta);
  // Effect 161: a heal by `source` reached `target`.
  virtual void trigger(Character* source, Character* target);
  // Effect 178: true when the hurt or heal passes without effect.
  virtual bool trigger(Character* source, Character* target, bool is_simu);
  // Effect 179: the new hurt.
  virtual double trigger(Character* target, double hpdelta, bool is_simu);
  // Effect 172: the transfer `valideff` carried a hurt.
  virtual void trigger(Character* character, double tick, Character* source, InnerEffect* valideff);
  // Effect 211: `target` rebounds a hurt on `reboundtarget`.
  virtual void trigger(Character* target, Character* reboundtarget, double skillid,
                       double skill_level);
  // Effect 312: the absorbed amount; the hurt type is not used.
  virtual double trigger(Character* target, double hurttype, double hpdelta, bool is_simu);
  // Effect 273: the absorbed amount.
  virtual double trigger_withparam(Character* target, double hpdelta, bool is_simu);
  // Effect 181: whether the sure critical hit fires.
  virtual bool try_trigger(Character* character);
  // Effects 247 and 272: whether a fatal hurt of `param` triggers them.
  virtual bool can_trigger(Character* character, double param);
  // Effect 272: whether it is to be removed now.
  virtual bool can_clean(Character* character);
  // Effect 211: removes the effect from `target`.
  virtual void clean(Character* target);

  // Effect 172: hurt transfer.
  virtual bool has_activated_eff(Character* character, double tick, Character* source);
  virtual InnerEffect* get_valideff(Character* character, double tick, Character* source);
  virtual InnerEffect* get_activatedeff(Character* character, double tick, Character* source);
  // Effect 180: the character's first share effect valid now, or nullptr.
  virtual InnerEffect* get_firstvalideff(Character* character);
  // Effect 183: a skill index, below 0 for none.
  virtual double get_rangeskillindex(Character* character);
  // Effect 214: an alternative attack sequence, or nullopt for the character's own.
  virtual std::optional<std::span<const double>> get_altattackseq(Character* character,
                                                                  bool is_useseq2);
  // Effect 239: the slip length in ticks of the slip inner effect.
  virtual double get_slipticklen(InnerEffect* innereffect);
  // Effect 269: extra hurt by current hit points, and its hit label (0 for none).
  virtual double get_extrahurt(Character* character, double hpdelta);
  virtual double get_hitlabel(Character* character);
  // Effect 278: added to the source's HPAdd1.
  virtual double get_extrahpadd1(Character* source, Character* target);

  // Effect 288: hurt tallies.
  virtual void on_hurt(Character* character, Character* attacker, double hpdelta,
                       double inithpdelta);
  virtual void on_trigger(Character* character, double mid, double hurttype, double ratio,
                          double usetype, double low, double high, double skillid,
                          double skill_level, double triggercasterid, InnerEffect* triggereff,
                          double label, Character* target);
  virtual Character* get_first_mosthpdelta_attacker(Character* character);
  virtual void on_clear_data(Character* character, double mid);
  // Effect 287: a one-time hurt struck the holder.
  virtual void on_onetimehurt(Character* holder);

  // Effect 292: whether the inner effect at `index` (counted from 1) of
  // `caster` is held back on `character`; check_eff_delayed also records it.
  virtual bool check_eff_delayed(EffectCaster* caster, Character* character, double index);
  virtual bool is_eff_delayed(EffectCaster* caster, Character* character, double index);

  // Effect 294: skills that move anybody are blocked.
  virtual bool is_skillblocked(Character* character, double skillindex);
  virtual bool is_skillidblocked(Character* character, double skillid);
  // Effect 295: whether the character may be in `actiontype` without being forced again.
  virtual bool can_change(Character* character, int actiontype);
  // Effect 297: whether `searcher` may find `character`.
  virtual bool is_findable(Character* character, Character* searcher);

 protected:
  Layer& layer_;

 private:
  [[noreturn]] void no_operation(const char* operation) const;

  int effectnumber_;
};

}  // namespace battleai
