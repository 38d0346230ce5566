// The test host: host-run effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "support/test_host.h"
#include "support/test_host_detail.h"

namespace battleai::testing {

using namespace host_detail;

// ---------------------------------------------------------------------------
// TestAiEffectCaster

void TestAiEffectCaster::set_special(Character* character, int effect, double answer) {
  // Keyed by myid rather than by pointer, so the answer holds for whichever character object has
  // that myid; null counts as 0. check_exert_special_effect, check_exert_mixchangetype_effect and
  // check_do_float all read it.
  state.special[{MyidOf(character), effect}] = answer;
}
namespace {

// The operations that read `answers` and `innereffect_answers`: a scripted
// answer under any other name would never be read, so setting one fails.
constexpr std::string_view kValueAnswered[] = {"check_do_174",
                                               "check_do_207",
                                               "check_do_213",
                                               "check_do_217",
                                               "check_do_218",
                                               "check_do_221",
                                               "check_do_230",
                                               "check_do_231",
                                               "check_do_240",
                                               "check_do_254",
                                               "check_do_259",
                                               "check_do_262",
                                               "check_do_265",
                                               "check_do_266",
                                               "check_do_267",
                                               "trigger_178",
                                               "trigger_179",
                                               "try_trigger_181",
                                               "can_trigger_247",
                                               "can_trigger_272",
                                               "can_clean_272",
                                               "eff172_has_activated_eff",
                                               "get_eff_183_rangeskillindex",
                                               "get_eff_269_extrahurt",
                                               "get_eff_269_hitlabel",
                                               "get_extra_hpsuck_278"};
// These operations answer with an InnerEffect pointer instead of a Value. An operation that starts
// to call innereffect_of must be listed here, or set_innereffect_answer rejects its name.
constexpr std::string_view kInnerEffectAnswered[] = {"eff172_get_valid_eff",
                                                     "eff172_get_activated_eff",
                                                     "eff180_get_firstvalid_eff", "check_do_239"};

template <std::size_t N>
void CheckAnswered(const std::string_view (&names)[N], std::string_view operation) {
  if (std::find(std::begin(names), std::end(names), operation) == std::end(names)) {
    FailLoudly("no scripted answer is read for aieffectcaster." + std::string(operation));
  }
}

}  // namespace

// The character must be the one the operation looks its answer up by: the source for check_do_217,
// the target for trigger_179, the character for check_do_267. Scripting the other party of the
// call leaves the operation at its default.
void TestAiEffectCaster::set_answer(std::string_view operation, Character* character,
                                    const Value& answer) {
  CheckAnswered(kValueAnswered, operation);
  state.answers[{std::string(operation), MyidOf(character)}] = answer;
}
void TestAiEffectCaster::set_innereffect_answer(std::string_view operation, Character* character,
                                                InnerEffect* answer) {
  CheckAnswered(kInnerEffectAnswered, operation);
  // A null answer reads the same as none in innereffect_of, but its key still makes
  // get_present_effects report the effect.
  state.innereffect_answers[{std::string(operation), MyidOf(character)}] = answer;
}
// Operations pass __func__ here, so renaming one also means changing its entry in kValueAnswered
// and the name tests give to set_answer. An unscripted pair gives nil.
Value TestAiEffectCaster::answer_of(const char* operation, Character* character) const {
  return FindOr(state.answers, AnswerKey{operation, MyidOf(character)}, Value());
}
// neutral is the fallback handed to as_number. Each caller picks its own: 0 in check_do_174, the
// incoming hpdelta in trigger_179, the incoming index in check_do_231.
double TestAiEffectCaster::number_or(const char* operation, Character* character,
                                     double neutral) const {
  return answer_of(operation, character).as_number(neutral);
}
InnerEffect* TestAiEffectCaster::innereffect_of(const char* operation, Character* character) const {
  return FindOr(state.innereffect_answers, AnswerKey{operation, MyidOf(character)}, nullptr);
}

namespace {

// The effect number an operation is named after (its first three digits),
// or 0.
int NumberOf(std::string_view operation) {
  // Slides a window of three characters along the name. For "eff172_has_activated_eff" it passes
  // "eff", "ff1" and "f17", then stops at "172" and returns 1 * 100 + 7 * 10 + 2 = 172. Writing
  // the bound as i + 3 avoids the unsigned wrap that size() - 3 would have on a shorter name.
  for (std::size_t i = 0; i + 3 <= operation.size(); ++i) {
    const std::string_view d = operation.substr(i, 3);
    if (std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      return (d[0] - '0') * 100 + (d[1] - '0') * 10 + (d[2] - '0');
  }
  return 0;
}

}  // namespace

// Derives the set from what the test has scripted, so an effect with a scripted answer is reported
// without being listed in the character's effects too. It gathers the special and repel answers,
// the per-operation answers, the sacrifice function and a test character's own effects.
const EffectSet* TestAiEffectCaster::get_present_effects(Character* character) {
  Log(__func__, character);
  // The set is held in present_ so that the returned pointer stays usable after the call. Another
  // call for the same myid rebuilds this same set, so a caller that kept the earlier pointer sees
  // the new contents.
  EffectSet& set = present_[MyidOf(character)];
  // Starts from empty, or effects removed since the last call would still be reported.
  set = EffectSet();
  const double myid = MyidOf(character);
  for (const auto& [key, answer] : state.special) {
    // An answer of 0 counts as absent, since the checks return 0 for an unscripted effect as well.
    if (key.first == myid && answer != 0) set.add(key.second);
  }
  for (const auto& [key, answer] : state.repel) {
    if (key.first == myid && answer != 0) set.add(key.second);
  }
  for (const auto& [key, answer] : state.answers) {
    // The answer's value is not looked at: scripting false for can_trigger_247 still adds 247. The
    // key holds only the operation's name, so the effect number is taken from that.
    if (key.second == myid) set.add(NumberOf(key.first));
  }
  for (const auto& [key, answer] : state.innereffect_answers) {
    if (key.second == myid) set.add(NumberOf(key.first));
  }
  // There is one sacrifice function for all characters, so once it is set, 242 is present for each
  // of them.
  if (state.sacrifice) set.add(242);
  // Only a TestCharacter has state to read. For another kind of Character, or null, the set holds
  // just the scripted effects.
  if (TestCharacter* c = AsTest(character)) {
    for (int n : c->state.effects)
      set.add(n);
    for (const auto& [n, list] : c->state.innereffects) {
      if (!list.empty()) set.add(n);
    }
  }
  return &set;
}

// Shares state.special with the next two checks, so one set_special call answers all three. param
// is recorded but does not change the answer, and an unscripted effect gives 0.
double TestAiEffectCaster::check_exert_special_effect(Character* character, int effect,
                                                      double param) {
  Log(__func__, character, effect, param);
  return FindOr(state.special, EffectKey{MyidOf(character), effect}, 0.0);
}
double TestAiEffectCaster::check_exert_mixchangetype_effect(Character* character, int effect,
                                                            double param) {
  Log(__func__, character, effect, param);
  return FindOr(state.special, EffectKey{MyidOf(character), effect}, 0.0);
}
double TestAiEffectCaster::check_do_float(Character* character, int effect, double param) {
  Log(__func__, character, effect, param);
  return FindOr(state.special, EffectKey{MyidOf(character), effect}, 0.0);
}
// The effect comes before the target in the arguments, but the key is still myid first. Its
// answers sit in state.repel, apart from state.special, so set_special has no influence here.
double TestAiEffectCaster::check_do_repeleff(int effect, Character* target, double hpdelta,
                                             bool is_simu) {
  Changed(__func__, effect, target, hpdelta, is_simu);
  return FindOr(state.repel, EffectKey{MyidOf(target), effect}, 0.0);
}
// param is not written to state.special, so later checks keep giving the answer the test scripted.
void TestAiEffectCaster::change_special_effect(Character* character, int effect, double param) {
  Changed(__func__, character, effect, param);
}
// Clears both the scripted answer and the character's own entry; with one left,
// get_present_effects would still report the effect. Repel answers, per-operation answers and
// innereffects stay and can still make it present.
void TestAiEffectCaster::zero_special_effect(Character* character, int effect) {
  Changed(__func__, character, effect);
  state.special.erase(EffectKey{MyidOf(character), effect});
  if (TestCharacter* c = AsTest(character)) c->state.effects.erase(effect);
}
// The character's innereffects are left alone here, so has_effect can still find the effect
// afterwards.
void TestAiEffectCaster::dispel_innereffect(Character* target, double execid, int effect) {
  Changed(__func__, target, execid, effect);
}
void TestAiEffectCaster::kill_follow_skill_tick_effect(Character* character) {
  Changed(__func__, character);
}
void TestAiEffectCaster::start_innereffect_cd(Character* target, InnerEffect* innereffect) {
  Changed(__func__, target, innereffect);
}
bool TestAiEffectCaster::is_anyinnerexec_incd(Character* character, double execid) {
  Log(__func__, character, execid);
  return state.innerexec_incd.count({MyidOf(character), execid}) > 0;
}
bool TestAiEffectCaster::is_caster_group_covered(Character* target, double execid) {
  Log(__func__, target, execid);
  return state.group_covered.count({MyidOf(target), execid}) > 0;
}
double TestAiEffectCaster::check_cover_group_casters(Character* target, double execid, bool flag) {
  Changed(__func__, target, execid, flag);
  return FindOr(state.covered_casters, ExecKey{MyidOf(target), execid}, 0.0);
}
// Returns the change as given and does not apply it to the target's hp, in contrast to
// innereffect_apply_nonehpchange, which does write to the target.
double TestAiEffectCaster::innereffect_apply_hpchange(Character* source, Projectile* projectile,
                                                      Character* target, double skillid,
                                                      double skill_level, int attr, double change,
                                                      double markid, double execid,
                                                      InnerEffect* innereffect) {
  Changed(__func__, source, projectile, target, skillid, skill_level, attr, change, markid, execid,
          innereffect);
  return change;
}
double TestAiEffectCaster::innereffect_apply_nonehpchange(Character* target, int attr,
                                                          double value) {
  Changed(__func__, target, attr, value);
  // Adds to the attribute without clamping: 10 with a value of -4 becomes 6. The range test guards
  // the direct array access, so an index that names no attribute is skipped instead of reported.
  // The method returns value in either case.
  if (TestCharacter* t = AsTest(target); t != nullptr && attr >= 0 && attr < kAttrCount) {
    t->state.attrs[static_cast<std::size_t>(attr)] += value;
  }
  return value;
}
// Like the eff279, eff281 and trigger_161 methods that follow, it has no scripted answer and no
// effect on state here.
void TestAiEffectCaster::eff264_check_do(Character* character, const Value& causermyid,
                                         int action) {
  Changed(__func__, character, causermyid, action);
}
void TestAiEffectCaster::eff279_check_do_enter_action(Character* character, int action) {
  Changed(__func__, character, action);
}
void TestAiEffectCaster::eff279_check_do_exit_action(Character* character, int action) {
  Changed(__func__, character, action);
}
void TestAiEffectCaster::eff281_check_do(Character* character) {
  Changed(__func__, character);
}
void TestAiEffectCaster::trigger_161(Character* source, Character* target) {
  Changed(__func__, source, target);
}
// The answer depends on the character alone. tick and source are recorded, but a script cannot
// vary the answer by them.
bool TestAiEffectCaster::eff172_has_activated_eff(Character* character, double tick,
                                                  Character* source) {
  Log(__func__, character, tick, source);
  return answer_of(__func__, character).truthy();
}
InnerEffect* TestAiEffectCaster::eff172_get_valid_eff(Character* character, double tick,
                                                      Character* source) {
  Log(__func__, character, tick, source);
  return innereffect_of(__func__, character);
}
InnerEffect* TestAiEffectCaster::eff172_get_activated_eff(Character* character, double tick,
                                                          Character* source) {
  Log(__func__, character, tick, source);
  return innereffect_of(__func__, character);
}
void TestAiEffectCaster::eff172_trigger(Character* character, double tick, Character* source,
                                        InnerEffect* valideff) {
  Changed(__func__, character, tick, source, valideff);
}
double TestAiEffectCaster::check_do_174(Character* source, double hurtprop, double hpdelta,
                                        bool is_simu) {
  Changed(__func__, source, hurtprop, hpdelta, is_simu);
  return number_or(__func__, source, 0);
}
// Looked up under the source, so an answer scripted for the target is not found.
bool TestAiEffectCaster::trigger_178(Character* source, Character* target, bool is_simu) {
  Changed(__func__, source, target, is_simu);
  return answer_of(__func__, source).truthy();
}
double TestAiEffectCaster::trigger_179(Character* target, double hpdelta, bool is_simu) {
  Changed(__func__, target, hpdelta, is_simu);
  // Unscripted, the incoming hpdelta comes back unchanged: -50 gives -50. A scripted -20 replaces
  // it and is not added to it.
  return number_or(__func__, target, hpdelta);
}
InnerEffect* TestAiEffectCaster::eff180_get_firstvalid_eff(Character* character) {
  Log(__func__, character);
  return innereffect_of(__func__, character);
}
void TestAiEffectCaster::eff180_trigger(Character* character) {
  Changed(__func__, character);
}
// Only gives the scripted answer; it does not call trigger_181, which is recorded when the code
// under test calls it.
bool TestAiEffectCaster::try_trigger_181(Character* character) {
  Log(__func__, character);
  return answer_of(__func__, character).truthy();
}
void TestAiEffectCaster::trigger_181(Character* character, bool param) {
  Changed(__func__, character, param);
}
double TestAiEffectCaster::get_eff_183_rangeskillindex(Character* character) {
  Log(__func__, character);
  // state.rangeskillindex serves as the default for all characters, and a scripted answer
  // overrides it for one.
  return number_or(__func__, character, state.rangeskillindex);
}
void TestAiEffectCaster::trigger_202(Character* character) {
  Changed(__func__, character);
}
void TestAiEffectCaster::trigger_203(Character* character) {
  Changed(__func__, character);
}
void TestAiEffectCaster::trigger_204(Character* character) {
  Changed(__func__, character);
}
double TestAiEffectCaster::check_do_207(Character* character, double hurtprop, double hpdelta) {
  Changed(__func__, character, hurtprop, hpdelta);
  return number_or(__func__, character, 0);
}
void TestAiEffectCaster::trigger_211(Character* target, Character* reboundtarget, double skillid,
                                     double skill_level) {
  Changed(__func__, target, reboundtarget, skillid, skill_level);
}
bool TestAiEffectCaster::check_do_213(Character* character) {
  Changed(__func__, character);
  return answer_of(__func__, character).truthy();
}
std::optional<std::span<const double>> TestAiEffectCaster::get_eff_214_altattackseq(
    Character* character, bool is_useseq2) {
  Log(__func__, character, is_useseq2);
  auto it = state.altattackseq.find(MyidOf(character));
  // nullopt means that no sequence was scripted, which differs from a scripted empty one.
  // is_useseq2 plays no part in the lookup, so both settings get the same sequence.
  if (it == state.altattackseq.end()) return std::nullopt;
  return HandOut(it->second);
}
double TestAiEffectCaster::check_do_217(Character* source, Character* target, double hpdelta) {
  Changed(__func__, source, target, hpdelta);
  return number_or(__func__, source, 0);
}
double TestAiEffectCaster::check_do_218(Character* source, Character* target, double hpdelta,
                                        double hurttype) {
  Changed(__func__, source, target, hpdelta, hurttype);
  return number_or(__func__, source, 0);
}
bool TestAiEffectCaster::check_do_221(Character* source, Character* target) {
  Changed(__func__, source, target);
  return answer_of(__func__, source).truthy();
}
// Hands back the Value itself, so the caller can tell nil, meaning unscripted, from a scripted 0.
// check_do_254 and check_do_266 do the same.
Value TestAiEffectCaster::check_do_230(Character* character) {
  Changed(__func__, character);
  return answer_of(__func__, character);
}
double TestAiEffectCaster::check_do_231(Character* character, std::span<const double> attackseq,
                                        double nextseqindex) {
  Changed(__func__, character, attackseq, nextseqindex);
  // Without a script the sequence goes on as the caller planned: a nextseqindex of 3 comes back as
  // 3. attackseq is only recorded.
  return number_or(__func__, character, nextseqindex);
}
InnerEffect* TestAiEffectCaster::check_do_239(Character* character) {
  Changed(__func__, character);
  return innereffect_of(__func__, character);
}
double TestAiEffectCaster::check_do_240(Character* character) {
  Changed(__func__, character);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::check_do_242(Character* source, Character* target,
                                        const HurtParam& param) {
  Changed(__func__, source, target, param);
  // The function is called only when a test has set one. Otherwise the full hpdelta is returned,
  // so the target's damage is not altered.
  if (!state.sacrifice) return param.hpdelta;
  return state.sacrifice(source, target, param);
}
bool TestAiEffectCaster::can_trigger_247(Character* character, double param) {
  Log(__func__, character, param);
  return answer_of(__func__, character).truthy();
}
void TestAiEffectCaster::trigger_247(Character* character) {
  Changed(__func__, character);
}
Value TestAiEffectCaster::check_do_254(Character* source, Character* target, double hurttype) {
  Changed(__func__, source, target, hurttype);
  return answer_of(__func__, source);
}
double TestAiEffectCaster::check_do_259(Character* character, double markid, double hpdelta) {
  Changed(__func__, character, markid, hpdelta);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::check_do_262(Character* character, double skillid) {
  Changed(__func__, character, skillid);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::check_do_265(Character* character, double hpdelta, bool is_simu) {
  Changed(__func__, character, hpdelta, is_simu);
  return number_or(__func__, character, 0);
}
Value TestAiEffectCaster::check_do_266(Character* character) {
  Changed(__func__, character);
  return answer_of(__func__, character);
}
double TestAiEffectCaster::check_do_267(Character* character, Character* source) {
  Changed(__func__, character, source);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::get_eff_269_extrahurt(Character* character, double hpdelta) {
  Log(__func__, character, hpdelta);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::get_eff_269_hitlabel(Character* character) {
  Log(__func__, character);
  return number_or(__func__, character, 0);
}
void TestAiEffectCaster::trigger_271(Character* target) {
  Changed(__func__, target);
}
bool TestAiEffectCaster::can_trigger_272(Character* character, double param) {
  Log(__func__, character, param);
  return answer_of(__func__, character).truthy();
}
void TestAiEffectCaster::trigger_272(Character* character) {
  Changed(__func__, character);
}
bool TestAiEffectCaster::can_clean_272(Character* character) {
  Log(__func__, character);
  return answer_of(__func__, character).truthy();
}
// Looked up under the source; the target is only recorded. Without a script the extra amount is 0.
double TestAiEffectCaster::get_extra_hpsuck_278(Character* source, Character* target) {
  Log(__func__, source, target);
  return number_or(__func__, source, 0);
}

}  // namespace battleai::testing
