// Host effect facades: the modules of host-run effects. Each operation
// forwards its question to the host's effect service with the arguments
// unchanged and in the same order, and passes the host's answer back as the
// host gives it. The catalog (battleai/effects/efftype.h) gives every
// host-run effect one of these shapes.
//
// Most facades are one of a few templates over the host operation they
// forward to; the signature of the operation is the host operation's own.
// Facades with several operations are small classes of their own.
#pragma once

#include <optional>
#include <span>
#include <type_traits>

#include "battleai/effects/effecthelper.h"
#include "battleai/effects/effectmodule.h"
#include "battleai/host/services.h"
#include "battleai/layer.h"
#include "common/services.h"
#include "effects/presence.h"

namespace battleai {

// A facade: an effect module that reaches the host's effect service.
// Every call but the numbered questions may change effects: it runs paused
// for the host's presence sets (effects/presence.h).
class Facade : public EffectModule {
 public:
  using EffectModule::EffectModule;

 protected:
  // One call to the host, host()->operation(...), paused for presence.
  class HostCall {
   public:
    explicit HostCall(Layer& layer) : layer_(layer), pause_(layer.g_effecthelper().presence()) {}
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
    AiEffectCaster* operator->() const { return &aieffectcaster(layer_); }
    AiEffectCaster& operator*() const { return aieffectcaster(layer_); }

   private:
    Layer& layer_;
    EffectPresence::Pause pause_;
  };
  HostCall host() const { return HostCall(layer_); }
  // One of the effect service's checks that change no effects (the list of
  // AiEffectCaster::offers_effect_presence): the sets stay after it.
  class QuietCall {
   public:
    explicit QuietCall(Layer& layer) : layer_(layer), quiet_(layer.g_effecthelper().presence()) {}
    QuietCall(const QuietCall&) = delete;
    QuietCall& operator=(const QuietCall&) = delete;
    AiEffectCaster* operator->() const { return &aieffectcaster(layer_); }
    AiEffectCaster& operator*() const { return aieffectcaster(layer_); }

   private:
    Layer& layer_;
    EffectPresence::Quiet quiet_;
  };
  QuietCall quiet_host() const { return QuietCall(layer_); }
  // The numbered questions (check_exert_special_effect and its two
  // siblings): their answer is 0 for a number outside the character's set.
  bool may(Character* character) const {
    return layer_.g_effecthelper().presence().may(character, effectnumber());
  }
  // (The operation a template argument, so that even where ask is not
  // inlined it calls the host's operation directly.)
  template <double (AiEffectCaster::*Op)(Character*, int, double)>
  double ask(Character* character, double param) const {
    if (!may(character)) return 0;
    return (aieffectcaster(layer_).*Op)(character, effectnumber(), param);
  }
};

// check_do (character, param) -> Op (character, the effect's number, param).
// A caller that leaves out param asks with 0.
template <double (AiEffectCaster::*Op)(Character*, int, double)>
class NumberedCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double param) { return ask<Op>(character, param); }
  double check_do(Character* character) { return check_do(character, 0); }
};

// The general check: check_exert_special_effect with the effect's number.
using GeneralCheck = NumberedCheck<&AiEffectCaster::check_exert_special_effect>;
// Effects 166, 167: an addition to the crit multiplier.
using FloatCheck = NumberedCheck<&AiEffectCaster::check_do_float>;
// Effect 208: energy gained on being hit.
using MixChangeTypeCheck = NumberedCheck<&AiEffectCaster::check_exert_mixchangetype_effect>;

// The operations named after one effect number that a hurt skips when the
// number is in none of the sets of the characters they are given, by the
// contract of effect presence (AiEffectCaster::get_present_effects), and
// the checks among them that change nothing (the reads stay after them).
template <auto Op>
struct Skippable : std::false_type {};
template <auto Op>
struct QuietCheck : std::false_type {};
#define BATTLEAI_QUIET_SKIPPABLE(op)                                \
  template <>                                                       \
  struct Skippable<&AiEffectCaster::op> : std::true_type {};        \
  template <>                                                       \
  struct QuietCheck<&AiEffectCaster::op> : std::true_type {}
BATTLEAI_QUIET_SKIPPABLE(check_do_174);
BATTLEAI_QUIET_SKIPPABLE(check_do_207);
BATTLEAI_QUIET_SKIPPABLE(check_do_217);
BATTLEAI_QUIET_SKIPPABLE(check_do_218);
BATTLEAI_QUIET_SKIPPABLE(check_do_242);
BATTLEAI_QUIET_SKIPPABLE(check_do_262);
BATTLEAI_QUIET_SKIPPABLE(check_do_265);
BATTLEAI_QUIET_SKIPPABLE(check_do_267);
#undef BATTLEAI_QUIET_SKIPPABLE
#define BATTLEAI_SKIPPABLE(op) \
  template <>                  \
  struct Skippable<&AiEffectCaster::op> : std::true_type {}
BATTLEAI_SKIPPABLE(check_do_254);
BATTLEAI_SKIPPABLE(check_do_259);
BATTLEAI_SKIPPABLE(trigger_178);
BATTLEAI_SKIPPABLE(trigger_179);
BATTLEAI_SKIPPABLE(trigger_202);
BATTLEAI_SKIPPABLE(trigger_203);
BATTLEAI_SKIPPABLE(trigger_204);
#undef BATTLEAI_SKIPPABLE
template <auto Op>
constexpr bool kQuietCheck = QuietCheck<Op>::value;
template <auto Op>
constexpr bool kSkippable = Skippable<Op>::value;

// The neutral answer of a skipped operation: R{} (0, false, nil), the hurt
// it was given for 242, the amount for 179.
template <auto Op>
struct Neutral {
  template <typename R, typename... A>
  static R of(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};
template <>
struct Neutral<&AiEffectCaster::check_do_242> {
  template <typename R>
  static R of(Character*, Character*, const HurtParam& param) {
    return param.hpdelta;
  }
};
template <>
struct Neutral<&AiEffectCaster::trigger_179> {
  template <typename R>
  static R of(Character*, double hpdelta, bool) {
    return hpdelta;
  }
};

// Runs Op (arguments...) through `call` unless the operation is skippable
// and its number is in none of its characters' sets.
template <auto Op, typename R, typename... A>
class NamedOperation : public Facade {
 public:
  using Facade::Facade;

 protected:
  R forward(A... args) const {
    static_assert(!kSkippable<Op> || (std::is_same_v<A, Character*> || ...),
                  "a skippable operation is about a character");
    if constexpr (kSkippable<Op>) {
      if (!(may_arg(args) || ...)) return Neutral<Op>::template of<R>(args...);
    }
    if constexpr (kQuietCheck<Op>) {
      return ((*quiet_host()).*Op)(args...);
    } else {
      return ((*host()).*Op)(args...);
    }
  }

 private:
  template <typename T>
  bool may_arg(T arg) const {
    if constexpr (std::is_same_v<T, Character*>) {
      return may(arg);
    } else {
      return false;
    }
  }
};

// check_do (arguments...) -> Op (arguments...), the answer as the host gives it.
template <auto Op>
class HostCheck;
template <typename R, typename... A, R (AiEffectCaster::*Op)(A...)>
class HostCheck<Op> : public NamedOperation<Op, R, A...> {
 public:
  using NamedOperation<Op, R, A...>::NamedOperation;
  R check_do(A... args) { return this->forward(args...); }
};

// trigger (arguments...) -> Op (arguments...), the answer as the host gives it.
template <auto Op>
class HostTrigger;
template <typename R, typename... A, R (AiEffectCaster::*Op)(A...)>
class HostTrigger<Op> : public NamedOperation<Op, R, A...> {
 public:
  using NamedOperation<Op, R, A...>::NamedOperation;
  R trigger(A... args) { return this->forward(args...); }
};

// Effects 196, 275: no param; the host is asked with 0.
class NoParamCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character) {
    return ask<&AiEffectCaster::check_exert_special_effect>(character, 0);
  }
};

// Effect 255: the param is ignored; the host is asked with 0.
class ZeroParamCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double /*param*/) {
    return ask<&AiEffectCaster::check_exert_special_effect>(character, 0);
  }
};

// Effect 248: 0 for no character, without asking the host.
class NilGuardCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double param) {
    if (character == nullptr) return 0;
    return ask<&AiEffectCaster::check_exert_special_effect>(character, param);
  }
};

// Effects 110, 111, 112: repel; the host takes the effect number first.
class RepelCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* target, double hpdelta, bool is_simu) {
    if (!may(target)) return 0;
    return quiet_host()->check_do_repeleff(effectnumber(), target, hpdelta, is_simu);
  }
};

// Effects 157, 158, 159, 226: blocks by count; change spends counts.
class CountedCheck : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  void change(Character* character, double param) {
    host()->change_special_effect(character, effectnumber(), param);
  }
};

// Effect 172: hurt transfer.
class Eff172 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  // False without asking when neither character's set holds 172.
  bool may_activate(Character* character, Character* source) const {
    return may(character) || may(source);
  }
  bool has_activated_eff(Character* character, double tick, Character* source) {
    if (!may_activate(character, source)) return false;
    return quiet_host()->eff172_has_activated_eff(character, tick, source);
  }
  InnerEffect* get_valideff(Character* character, double tick, Character* source) {
    return host()->eff172_get_valid_eff(character, tick, source);
  }
  InnerEffect* get_activatedeff(Character* character, double tick, Character* source) {
    return host()->eff172_get_activated_eff(character, tick, source);
  }
  void trigger(Character* character, double tick, Character* source, InnerEffect* valideff) {
    host()->eff172_trigger(character, tick, source, valideff);
  }
};

// Effect 180: hurt sharing. Host-run; its on_enter serves a host that hands
// it to the layer: the opening without a change value.
class Eff180 : public Facade {
 public:
  using Facade::Facade;
  bool on_enter(InnerEffect* innereffect) override;
  InnerEffect* get_firstvalideff(Character* character) {
    return host()->eff180_get_firstvalid_eff(character);
  }
  void trigger(Character* character) { host()->eff180_trigger(character); }
};

// Effect 181: the sure critical hit.
class Eff181 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  bool try_trigger(Character* character) { return host()->try_trigger_181(character); }
  // The hit was critical (`param`) or not.
  void trigger(Character* character, bool param) { host()->trigger_181(character, param); }
};

// Effect 183: a skill index, below 0 for none.
class Eff183 : public Facade {
 public:
  using Facade::Facade;
  double get_rangeskillindex(Character* character) {
    return host()->get_eff_183_rangeskillindex(character);
  }
};

// Effect 211: resist and rebound.
class Eff211 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  void trigger(Character* target, Character* reboundtarget, double skillid, double skill_level) {
    host()->trigger_211(target, reboundtarget, skillid, skill_level);
  }
  void clean(Character* target) { host()->zero_special_effect(target, effectnumber()); }
};

// Effect 214: an alternative attack sequence, or nullopt for the character's own.
class Eff214 : public Facade {
 public:
  using Facade::Facade;
  std::optional<std::span<const double>> get_altattackseq(Character* character, bool is_useseq2) {
    return host()->get_eff_214_altattackseq(character, is_useseq2);
  }
};

// Effect 239: the slip.
class Eff239 : public HostCheck<&AiEffectCaster::check_do_239> {
 public:
  using HostCheck::HostCheck;
  // Position 4 of the slip inner effect's params: the slip length in ticks.
  // Without that position the answer is below 0, so nobody falls down.
  double get_slipticklen(InnerEffect* innereffect);
};

// Effect 247: resisting a fatal hurt.
class Eff247 : public Facade {
 public:
  using Facade::Facade;
  bool can_trigger(Character* character, double param) {
    if (!may(character)) return false;
    return quiet_host()->can_trigger_247(character, param);
  }
  void trigger(Character* character) { host()->trigger_247(character); }
};

// Effect 269: extra hurt by current hit points, and its hit label (0 for none).
class Eff269 : public Facade {
 public:
  using Facade::Facade;
  double get_extrahurt(Character* character, double hpdelta) {
    if (!may(character)) return 0;
    return quiet_host()->get_eff_269_extrahurt(character, hpdelta);
  }
  double get_hitlabel(Character* character) { return host()->get_eff_269_hitlabel(character); }
};

// Effect 271: endurance by condition.
class Eff271 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  void trigger(Character* target) { host()->trigger_271(target); }
};

// Effect 272: an effect on a fatal hurt.
class Eff272 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  bool can_trigger(Character* character, double param) {
    if (!may(character)) return false;
    return quiet_host()->can_trigger_272(character, param);
  }
  void trigger(Character* character) { host()->trigger_272(character); }
  bool can_clean(Character* character) { return host()->can_clean_272(character); }
};

// Effect 278: added to the source's HPAdd1.
class Eff278 : public Facade {
 public:
  using Facade::Facade;
  double get_extrahpadd1(Character* source, Character* target) {
    if (!may(source) && !may(target)) return 0;
    return quiet_host()->get_extra_hpsuck_278(source, target);
  }
};

}  // namespace battleai
