// Host effect facades: the modules of host-run effects. Each forwards its
// question to the host's effect service with the arguments unchanged and in
// the same order, and passes the host's answer back. Boolean answers become
// 1 or 0 (see effectmodule.h).
#include <memory>

#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "effects/effectindex.h"
#include "effects/opening.h"

namespace battleai {

namespace {

double as_number(bool answer) {
  return answer ? 1 : 0;
}

// A facade: an effect module that reaches the host's effect service.
class Facade : public EffectModule {
 public:
  using EffectModule::EffectModule;

 protected:
  AiEffectCaster& host() const { return layer_.aieffectcaster(); }
};

// The general check: check_exert_special_effect with the effect's number. A
// caller that leaves out param asks with 0.
class GeneralCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double param) override {
    return host().check_exert_special_effect(character, effectnumber(), param);
  }
  double check_do(Character* character) override { return check_do(character, 0.0); }
};

// Effects 196, 275: no param; the host is asked with 0.
class NoParamCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character) override {
    return host().check_exert_special_effect(character, effectnumber(), 0);
  }
};

// Effect 255: the param is ignored; the host is asked with 0.
class ZeroParamCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double) override {
    return host().check_exert_special_effect(character, effectnumber(), 0);
  }
};

// Effect 248: 0 for no character, without asking the host.
class NilGuardCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double param) override {
    if (character == nullptr) return 0;
    return host().check_exert_special_effect(character, effectnumber(), param);
  }
};

// Effects 110, 111, 112: repel; the host takes the effect number first.
class RepelCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* target, double hpdelta, bool is_simu) override {
    return host().check_do_repeleff(effectnumber(), target, hpdelta, is_simu);
  }
};

// Effects 166, 167: an addition to the crit multiplier.
class FloatCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double param) override {
    return host().check_do_float(character, effectnumber(), param);
  }
};

// Effect 208: energy gained on being hit.
class MixChangeTypeCheck : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double param) override {
    return host().check_exert_mixchangetype_effect(character, effectnumber(), param);
  }
};

// Effects 157, 158, 159, 226: blocks by count; change spends counts.
class CountedCheck : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  void change(Character* character, double param) override {
    host().change_special_effect(character, effectnumber(), param);
  }
};

class Eff161 : public Facade {
 public:
  using Facade::Facade;
  void trigger(Character* source, Character* target) override {
    host().trigger_161(source, target);
  }
};

class Eff172 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  bool has_activated_eff(Character* character, double tick, Character* source) override {
    return host().eff172_has_activated_eff(character, tick, source);
  }
  InnerEffect* get_valideff(Character* character, double tick, Character* source) override {
    return host().eff172_get_valid_eff(character, tick, source);
  }
  InnerEffect* get_activatedeff(Character* character, double tick, Character* source) override {
    return host().eff172_get_activated_eff(character, tick, source);
  }
  void trigger(Character* character, double tick, Character* source,
               InnerEffect* valideff) override {
    host().eff172_trigger(character, tick, source, valideff);
  }
};

class Eff174 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* source, double hurtprop, double hpdelta, bool is_simu) override {
    return host().check_do_174(source, hurtprop, hpdelta, is_simu);
  }
};

class Eff178 : public Facade {
 public:
  using Facade::Facade;
  bool trigger(Character* source, Character* target, bool is_simu) override {
    return host().trigger_178(source, target, is_simu);
  }
};

class Eff179 : public Facade {
 public:
  using Facade::Facade;
  double trigger(Character* target, double hpdelta, bool is_simu) override {
    return host().trigger_179(target, hpdelta, is_simu);
  }
};

// Effect 180 is host-run; its on_enter serves a host that hands it to the
// layer: the opening without a change value.
class Eff180 : public Facade {
 public:
  using Facade::Facade;
  bool on_enter(InnerEffect* innereffect) override { return open_innereffect(layer_, innereffect); }
  InnerEffect* get_firstvalideff(Character* character) override {
    return host().eff180_get_firstvalid_eff(character);
  }
  void trigger(Character* character) override { host().eff180_trigger(character); }
};

class Eff181 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  bool try_trigger(Character* character) override { return host().try_trigger_181(character); }
  void trigger(Character* character, bool param) override { host().trigger_181(character, param); }
};

class Eff183 : public Facade {
 public:
  using Facade::Facade;
  double get_rangeskillindex(Character* character) override {
    return host().get_eff_183_rangeskillindex(character);
  }
};

// Effects 202 (a miss), 203 and 204 (a dodge of a physical or another hurt).
class MissEscapeTrigger : public Facade {
 public:
  using Facade::Facade;
  void trigger(Character* character) override {
    switch (effectnumber()) {
      case 202:
        host().trigger_202(character);
        break;
      case 203:
        host().trigger_203(character);
        break;
      default:
        host().trigger_204(character);
        break;
    }
  }
};

class Eff207 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double hurtprop, double hpdelta) override {
    return host().check_do_207(character, hurtprop, hpdelta);
  }
};

class Eff211 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  void trigger(Character* target, Character* reboundtarget, double skillid,
               double skill_level) override {
    host().trigger_211(target, reboundtarget, skillid, skill_level);
  }
  void clean(Character* target) override { host().zero_special_effect(target, effectnumber()); }
};

class Eff213 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character) override {
    return as_number(host().check_do_213(character));
  }
};

class Eff214 : public Facade {
 public:
  using Facade::Facade;
  std::optional<std::span<const double>> get_altattackseq(Character* character,
                                                          bool is_useseq2) override {
    return host().get_eff_214_altattackseq(character, is_useseq2);
  }
};

class Eff217 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* source, Character* target, double hpdelta) override {
    return host().check_do_217(source, target, hpdelta);
  }
};

class Eff218 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* source, Character* target, double hpdelta, double hurttype) override {
    return host().check_do_218(source, target, hpdelta, hurttype);
  }
};

class Eff221 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* source, Character* target) override {
    return as_number(host().check_do_221(source, target));
  }
};

class Eff230 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character) override {
    return host().check_do_230(character).as_number();
  }
};

class Eff231 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, std::span<const double> attackseq,
                  double nextseqindex) override {
    return host().check_do_231(character, attackseq, nextseqindex);
  }
};

class Eff239 : public Facade {
 public:
  using Facade::Facade;
  InnerEffect* check_do_slipeff(Character* character) override {
    return host().check_do_239(character);
  }
  // Position 4 of the slip inner effect's params: the slip length in ticks.
  // Without that position the answer is below 0, so nobody falls down.
  double get_slipticklen(InnerEffect* innereffect) override {
    return get_innereffdata(layer_, innereffect).params.num(4).value_or(-1);
  }
};

class Eff240 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character) override { return host().check_do_240(character); }
};

class Eff242 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* source, Character* target, const HurtParam& param) override {
    return host().check_do_242(source, target, param);
  }
};

class Eff247 : public Facade {
 public:
  using Facade::Facade;
  bool can_trigger(Character* character, double param) override {
    return host().can_trigger_247(character, param);
  }
  void trigger(Character* character) override { host().trigger_247(character); }
};

class Eff254 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* source, Character* target, double hurttype) override {
    return host().check_do_254(source, target, hurttype).as_number();
  }
};

class Eff259 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double markid, double hpdelta) override {
    return host().check_do_259(character, markid, hpdelta);
  }
};

class Eff262 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double param) override {
    return host().check_do_262(character, param);
  }
};

class Eff265 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, double hpdelta, bool is_simu) override {
    return host().check_do_265(character, hpdelta, is_simu);
  }
};

class Eff266 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character) override {
    return as_number(host().check_do_266(character).truthy());
  }
};

class Eff267 : public Facade {
 public:
  using Facade::Facade;
  double check_do(Character* character, Character* source) override {
    return host().check_do_267(character, source);
  }
};

class Eff269 : public Facade {
 public:
  using Facade::Facade;
  double get_extrahurt(Character* character, double hpdelta) override {
    return host().get_eff_269_extrahurt(character, hpdelta);
  }
  double get_hitlabel(Character* character) override {
    return host().get_eff_269_hitlabel(character);
  }
};

class Eff271 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  void trigger(Character* target) override { host().trigger_271(target); }
};

class Eff272 : public GeneralCheck {
 public:
  using GeneralCheck::GeneralCheck;
  bool can_trigger(Character* character, double param) override {
    return host().can_trigger_272(character, param);
  }
  void trigger(Character* character) override { host().trigger_272(character); }
  bool can_clean(Character* character) override { return host().can_clean_272(character); }
};

class Eff278 : public Facade {
 public:
  using Facade::Facade;
  double get_extrahpadd1(Character* source, Character* target) override {
    return host().get_extra_hpsuck_278(source, target);
  }
};

template <typename M>
std::unique_ptr<EffectModule> make(Layer& layer, int effectnumber) {
  return std::make_unique<M>(layer, effectnumber);
}

}  // namespace

std::unique_ptr<EffectModule> make_general_check(Layer& l, int n) {
  return make<GeneralCheck>(l, n);
}
std::unique_ptr<EffectModule> make_noparam_check(Layer& l, int n) {
  return make<NoParamCheck>(l, n);
}
std::unique_ptr<EffectModule> make_zeroparam_check(Layer& l, int n) {
  return make<ZeroParamCheck>(l, n);
}
std::unique_ptr<EffectModule> make_nilguard_check(Layer& l, int n) {
  return make<NilGuardCheck>(l, n);
}
std::unique_ptr<EffectModule> make_repel_check(Layer& l, int n) {
  return make<RepelCheck>(l, n);
}
std::unique_ptr<EffectModule> make_float_check(Layer& l, int n) {
  return make<FloatCheck>(l, n);
}
std::unique_ptr<EffectModule> make_mixchangetype_check(Layer& l, int n) {
  return make<MixChangeTypeCheck>(l, n);
}
std::unique_ptr<EffectModule> make_counted_check(Layer& l, int n) {
  return make<CountedCheck>(l, n);
}
std::unique_ptr<EffectModule> make_eff161(Layer& l, int n) {
  return make<Eff161>(l, n);
}
std::unique_ptr<EffectModule> make_eff172(Layer& l, int n) {
  return make<Eff172>(l, n);
}
std::unique_ptr<EffectModule> make_eff174(Layer& l, int n) {
  return make<Eff174>(l, n);
}
std::unique_ptr<EffectModule> make_eff178(Layer& l, int n) {
  return make<Eff178>(l, n);
}
std::unique_ptr<EffectModule> make_eff179(Layer& l, int n) {
  return make<Eff179>(l, n);
}
std::unique_ptr<EffectModule> make_eff180(Layer& l, int n) {
  return make<Eff180>(l, n);
}
std::unique_ptr<EffectModule> make_eff181(Layer& l, int n) {
  return make<Eff181>(l, n);
}
std::unique_ptr<EffectModule> make_eff183(Layer& l, int n) {
  return make<Eff183>(l, n);
}
std::unique_ptr<EffectModule> make_miss_escape_trigger(Layer& l, int n) {
  return make<MissEscapeTrigger>(l, n);
}
std::unique_ptr<EffectModule> make_eff207(Layer& l, int n) {
  return make<Eff207>(l, n);
}
std::unique_ptr<EffectModule> make_eff211(Layer& l, int n) {
  return make<Eff211>(l, n);
}
std::unique_ptr<EffectModule> make_eff213(Layer& l, int n) {
  return make<Eff213>(l, n);
}
std::unique_ptr<EffectModule> make_eff214(Layer& l, int n) {
  return make<Eff214>(l, n);
}
std::unique_ptr<EffectModule> make_eff217(Layer& l, int n) {
  return make<Eff217>(l, n);
}
std::unique_ptr<EffectModule> make_eff218(Layer& l, int n) {
  return make<Eff218>(l, n);
}
std::unique_ptr<EffectModule> make_eff221(Layer& l, int n) {
  return make<Eff221>(l, n);
}
std::unique_ptr<EffectModule> make_eff230(Layer& l, int n) {
  return make<Eff230>(l, n);
}
std::unique_ptr<EffectModule> make_eff231(Layer& l, int n) {
  return make<Eff231>(l, n);
}
std::unique_ptr<EffectModule> make_eff239(Layer& l, int n) {
  return make<Eff239>(l, n);
}
std::unique_ptr<EffectModule> make_eff240(Layer& l, int n) {
  return make<Eff240>(l, n);
}
std::unique_ptr<EffectModule> make_eff242(Layer& l, int n) {
  return make<Eff242>(l, n);
}
std::unique_ptr<EffectModule> make_eff247(Layer& l, int n) {
  return make<Eff247>(l, n);
}
std::unique_ptr<EffectModule> make_eff254(Layer& l, int n) {
  return make<Eff254>(l, n);
}
std::unique_ptr<EffectModule> make_eff259(Layer& l, int n) {
  return make<Eff259>(l, n);
}
std::unique_ptr<EffectModule> make_eff262(Layer& l, int n) {
  return make<Eff262>(l, n);
}
std::unique_ptr<EffectModule> make_eff265(Layer& l, int n) {
  return make<Eff265>(l, n);
}
std::unique_ptr<EffectModule> make_eff266(Layer& l, int n) {
  return make<Eff266>(l, n);
}
std::unique_ptr<EffectModule> make_eff267(Layer& l, int n) {
  return make<Eff267>(l, n);
}
std::unique_ptr<EffectModule> make_eff269(Layer& l, int n) {
  return make<Eff269>(l, n);
}
std::unique_ptr<EffectModule> make_eff271(Layer& l, int n) {
  return make<Eff271>(l, n);
}
std::unique_ptr<EffectModule> make_eff272(Layer& l, int n) {
  return make<Eff272>(l, n);
}
std::unique_ptr<EffectModule> make_eff278(Layer& l, int n) {
  return make<Eff278>(l, n);
}

}  // namespace battleai
