// The index of effect modules: every effect number that has a module, with
// the factory that creates it. Host effect facades come from facades.cc, the
// layer-run effects from their own files.
#pragma once

#include <memory>

#include "battleai/effects/effectmodule.h"

namespace battleai {

// A forward declaration is enough, since the factories take the layer by reference.
class Layer;

using EffectFactory = std::unique_ptr<EffectModule> (*)(Layer& layer, int effectnumber);

// Effect numbers run from 101 to 500.
inline constexpr int kMaxEffectNumber = 500;

// The factory of `effectnumber`, or nullptr when the number has no module.
EffectFactory find_effect_factory(int effectnumber);

// Host effect facades (facades.cc).
// The general check, and its variants.
std::unique_ptr<EffectModule> make_general_check(Layer& layer, int effectnumber);
// Indexed for 196 and 275. NoParamCheck in facades.h offers check_do without a param and asks the
// host with 0.
std::unique_ptr<EffectModule> make_noparam_check(Layer& layer, int effectnumber);
// Indexed for 255. ZeroParamCheck accepts a param, but its value never changes the question put to
// the host.
std::unique_ptr<EffectModule> make_zeroparam_check(Layer& layer, int effectnumber);
// Indexed for 248. NilGuardCheck tests for a null character itself, which the general check does
// not do.
std::unique_ptr<EffectModule> make_nilguard_check(Layer& layer, int effectnumber);
// Indexed for 110, 111 and 112. RepelCheck sends its number to the host, so the effectnumber given
// here is what tells the three apart.
std::unique_ptr<EffectModule> make_repel_check(Layer& layer, int effectnumber);
// Indexed for 166 and 167. FloatCheck asks through check_do_float instead of
// check_exert_special_effect, so it does not count as a GeneralCheck.
std::unique_ptr<EffectModule> make_float_check(Layer& layer, int effectnumber);
// Indexed for 208, with the same arguments as the general check but another host operation, so it
// is not a GeneralCheck either.
std::unique_ptr<EffectModule> make_mixchangetype_check(Layer& layer, int effectnumber);
// Indexed for 157, 158, 159 and 226. CountedCheck derives from GeneralCheck, and spending counts
// takes a separate call to change().
std::unique_ptr<EffectModule> make_counted_check(Layer& layer, int effectnumber);
// Facades with their own host operations.
std::unique_ptr<EffectModule> make_eff161(Layer& layer, int effectnumber);
// Eff172 takes the valid inner effect as an argument of trigger, so callers look it up before
// triggering.
std::unique_ptr<EffectModule> make_eff172(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff174(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff178(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff179(Layer& layer, int effectnumber);
// Eff180 overrides on_enter with the plain opening; without that, the base version would throw.
std::unique_ptr<EffectModule> make_eff180(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff181(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff183(Layer& layer, int effectnumber);
// One factory for three numbers: 202, 203 and 204.
std::unique_ptr<EffectModule> make_miss_escape_trigger(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff207(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff211(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff213(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff214(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff217(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff218(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff221(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff230(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff231(Layer& layer, int effectnumber);
// Eff239 answers a slip length of -1 when the inner effect has no record or its params lack
// position 4.
std::unique_ptr<EffectModule> make_eff239(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff240(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff242(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff247(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff254(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff259(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff262(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff265(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff266(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff267(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff269(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff271(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff272(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff278(Layer& layer, int effectnumber);

// Layer-run effects, one file each.
std::unique_ptr<EffectModule> make_eff293(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff297(Layer& layer, int effectnumber);
// EffectHelper reaches effect 303 through its check_do and check_do_triggered_eff operations.
std::unique_ptr<EffectModule> make_eff303(Layer& layer, int effectnumber);
std::unique_ptr<EffectModule> make_eff309(Layer& layer, int effectnumber);

}  // namespace battleai
