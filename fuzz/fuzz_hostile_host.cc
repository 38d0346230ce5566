// The sample battles against a hostile host: every answer the layer reads,
// of the nine host services and of the host objects' methods (characters,
// special skills, inner effects, effect casters, projectiles), comes from
// the engine first and is then, as the input bytes say, kept or replaced by
// a value a sound host never gives: NaN, +inf, -inf, -0, +-1e308, a draw of
// n or -1 or n + 0.5 from a range of n, 2^53 + 2, 2^64, a code of -1, the
// int bounds or the next code, nil for an object the interface lets be nil,
// another object of the battle for an object, a value of another kind,
// fewer or more entries or other objects in a list, a truth value turned
// round. The layer sees proxies of the engine's objects
// (support/object_proxies.h): one per object, whose answers change, and the
// engine gets its own objects back for them, so that only the layer's
// reading is under attack. The first bytes choose the battle (one of the sample scenarios, on the sample
// configuration or on one whose hurts pick hit execs at random, a seed and
// a tick limit of 20 to 200); the rest decide the answers one byte each,
// read round and round.
//
// Whatever the host answers, the layer must stay defined: a crash, a
// sanitizer report, a hang or an exception other than the layer's
// AssertionError (which stops the battle as a recorded fault) is a fault.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/host/host.h"
#include "battleai/platform.h"
#include "fuzz_support.h"
#include "support/object_proxies.h"
#include "support/wrappers.h"

namespace {

using namespace battleai;
using namespace battleai::testing;

// The sample battle configuration, and a variant whose first hurts of the
// Blade and the Guardian run one of three effect execs picked at random
// (hit exec conditions 3 and 4) on every hit.
class PickingHurts : public FileReader {
 public:
  std::optional<std::string> read_file(const std::string& path) override {
    std::optional<std::string> text = read_regular_file(path);
    if (!text || path.find("_skill_hurt.txt") == std::string::npos) return text;
    replace(*text, "20001",
            R"("20001": {"conf":[20001,1,0,0,0,8,5,0,0,100,5,1000,100,3,100,50101,50102,50104,)"
            R"(2,0,0,0,0,0,0,0,12,0,0,0,0,0,0,0,0,0,0,0,0,[],0,0]},)");
    replace(*text, "20031",
            R"("20031": {"conf":[20031,1,0,0,0,8,5,0,0,80,5,1000,100,4,10,50105,50101,0,)"
            R"(2,0,0,0,0,0,0,0,14,0,0,0,0,0,0,0,0,0,0,0,0,[],0,0]},)");
    return text;
  }

 private:
  static void replace(std::string& text, const std::string& id, const std::string& line) {
    const std::size_t at = text.find("\"" + id + "\"");
    if (at != std::string::npos) text.replace(at, text.find('\n', at) - at, line);
  }
};

// The answers to give, from the input bytes: the battle's choice first,
// then one byte per answer, round and round, so that a short input stays
// hostile to the end of a long battle. The proxies' answers come from here
// too (ProxyAnswers).
class Answers final : public ProxyAnswers {
 public:
  Answers(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The proxies whose objects an answer may name instead of the honest one.
  void use(ObjectProxies& proxies) { proxies_ = &proxies; }

  std::uint8_t byte() {
    if (size_ == 0) return 0;
    if (at_ == size_) at_ = start_;
    return data_[at_++];
  }
  // The bytes so far chose the battle; answers start after them (and an
  // input no longer than that answers honestly).
  void battle_chosen() {
    start_ = at_;
    if (start_ >= size_) size_ = 0;
  }

  // A number: the honest one, or a hostile one; `range` is the n of a draw
  // from 0 to n - 1, 0 for other numbers.
  double number(double honest, double range) {
    const std::uint8_t b = byte();
    if (b < 144) return honest;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    switch (b % 14) {
      case 0:
        return std::numeric_limits<double>::quiet_NaN();
      case 1:
        return kInf;
      case 2:
        return -kInf;
      case 3:
        return -0.0;
      case 4:
        return 1e308;
      case 5:
        return -1e308;
      case 6:
        return range;  // one past the last of a draw
      case 7:
        return -1;
      case 8:
        return range + 0.5;
      case 9:
        return 9007199254740994.0;
      case 10:
        return 18446744073709551616.0;
      case 11:
        return honest * 1e300;
      case 12:
        return -honest;
      default:
        return honest + 0.5;
    }
  }
  double number(double honest) override { return number(honest, 0); }
  int code(int honest) override {
    const std::uint8_t b = byte();
    if (b < 200) return honest;
    switch (b % 4) {
      case 0:
        return -1;
      case 1:
        return std::numeric_limits<int>::max();
      case 2:
        return std::numeric_limits<int>::min();
      default:
        return honest < std::numeric_limits<int>::max() ? honest + 1 : 0;  // a neighbour
    }
  }
  bool truth(bool honest) override { return byte() < 200 ? honest : !honest; }
  // A value: the honest one, nil, true, a character of the battle, or a
  // hostile number (for a number, and for any other kind too).
  Value value(const Value& honest) override {
    const std::uint8_t b = byte();
    if (b < 160) return honest;
    switch (b % 5) {
      case 0:
        return Value();
      case 1:
        return Value(true);
      case 2: {
        Character* c = other(honest.as_character(), proxies_->characters());
        return c != nullptr ? Value(c) : Value();
      }
      default:
        return Value(number(honest.as_number(0)));
    }
  }
  // An object: the honest one, nil where the interface lets it be, or
  // another of the battle's.
  template <typename T>
  T* object(T* honest, bool nil_ok, std::span<T* const> others) {
    const std::uint8_t b = byte();
    if (b < 200) return honest;
    if (nil_ok && (b % 2 == 0 || others.empty())) return nullptr;
    return other(honest, others);
  }
  Character* character(Character* honest, bool nil_ok) override {
    return object(honest, nil_ok, proxies_->characters());
  }
  InnerEffect* innereffect(InnerEffect* honest, bool nil_ok) override {
    return object(honest, nil_ok, proxies_->innereffects());
  }
  EffectCaster* effectcaster(EffectCaster* honest, bool nil_ok) override {
    return object(honest, nil_ok, proxies_->effectcasters());
  }
  SpecialSkill* specialskill(SpecialSkill* honest, bool nil_ok) override {
    return object(honest, nil_ok, proxies_->specialskills());
  }
  Projectile* projectile(Projectile* honest, bool nil_ok) override {
    return object(honest, nil_ok, proxies_->projectiles());
  }
  // A list: whole, cut to fewer entries (none included) or up to twice as
  // long (its entries again).
  std::size_t length(std::size_t honest) override {
    if (byte() < 200 || honest == 0) return honest;
    return byte() % (2 * honest + 1);
  }

 private:
  template <typename T>
  T* other(T* honest, std::span<T* const> others) {
    if (others.empty()) return honest;
    return others[byte() % others.size()];
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;
  ObjectProxies* proxies_ = nullptr;
};

class HostileContext final : public AiContextWrapper {
 public:
  HostileContext(AiContext* target, ObjectProxies& p, Answers& a)
      : AiContextWrapper(target, &p), a_(a) {}
  double get_randomnumber() override {
    return a_.number(AiContextWrapper::get_randomnumber(), 100);
  }
  double get_randomnumber_within_range(double n) override {
    return a_.number(AiContextWrapper::get_randomnumber_within_range(n), n);
  }
  double get_currenttick() override { return a_.number(AiContextWrapper::get_currenttick()); }
  bool get_is_fighting() override { return a_.truth(AiContextWrapper::get_is_fighting()); }
  int get_businesstype() override { return a_.code(AiContextWrapper::get_businesstype()); }
  bool has_winlose() override { return a_.truth(AiContextWrapper::has_winlose()); }
  bool is_characterinbattlefield(Character* c) override {
    return a_.truth(AiContextWrapper::is_characterinbattlefield(c));
  }
  bool is_monster_can_move(Character* c) override {
    return a_.truth(AiContextWrapper::is_monster_can_move(c));
  }
  double get_adjustingdistance() override {
    return a_.number(AiContextWrapper::get_adjustingdistance());
  }
  bool is_needadjusting(Character* c) override {
    return a_.truth(AiContextWrapper::is_needadjusting(c));
  }
  double get_battlefield_center_x() override {
    return a_.number(AiContextWrapper::get_battlefield_center_x());
  }
  double get_delta_max_y() override { return a_.number(AiContextWrapper::get_delta_max_y()); }
  double get_delta_min_y() override { return a_.number(AiContextWrapper::get_delta_min_y()); }
  Character* get_character_by_myid(double myid) override {
    return a_.character(AiContextWrapper::get_character_by_myid(myid), true);
  }
  double get_current_team_clusternum(int side) override {
    return a_.number(AiContextWrapper::get_current_team_clusternum(side));
  }
  TeamAliveInfo get_team_alive_info(int side, double cluster) override {
    TeamAliveInfo info = AiContextWrapper::get_team_alive_info(side, cluster);
    info.alive_count = a_.number(info.alive_count);
    return info;
  }
  Value on_releasehpskill(Character* c) override {
    return a_.value(AiContextWrapper::on_releasehpskill(c));
  }
  Value hurtcalculate_triggermark(Character* t, double skillid, double level, double hurttype,
                                  double hurtprop, double hpdelta, double hittype, Character* s,
                                  double hurtid) override {
    return a_.value(AiContextWrapper::hurtcalculate_triggermark(
        t, skillid, level, hurttype, hurtprop, hpdelta, hittype, s, hurtid));
  }
  BattleCallback* get_aicallback() override {
    return a_.object<BattleCallback>(AiContextWrapper::get_aicallback(), true, {});
  }

 private:
  Answers& a_;
};

class HostileActions final : public AiActionControllerWrapper {
 public:
  HostileActions(AiActionController* target, ObjectProxies& p, Answers& a)
      : AiActionControllerWrapper(target, &p), a_(a) {}
  bool attackaction_forceendaccu(Character* c) override {
    return a_.truth(AiActionControllerWrapper::attackaction_forceendaccu(c));
  }
  double distance_to_character(Character* x, Character* y) override {
    return a_.number(AiActionControllerWrapper::distance_to_character(x, y));
  }

 private:
  Answers& a_;
};

class HostileSkills final : public AiSkillControllerWrapper {
 public:
  HostileSkills(AiSkillController* target, ObjectProxies& p, Answers& a)
      : AiSkillControllerWrapper(target, &p), a_(a) {}
  double calculate_exec_length(double id) override {
    return a_.number(AiSkillControllerWrapper::calculate_exec_length(id));
  }
  double calculate_skilllength(double id) override {
    return a_.number(AiSkillControllerWrapper::calculate_skilllength(id));
  }
  double calculate_accu_skill_length(double id, double tick) override {
    return a_.number(AiSkillControllerWrapper::calculate_accu_skill_length(id, tick));
  }
  double calculate_repeat_skill_first_round_tick_length(double id) override {
    return a_.number(AiSkillControllerWrapper::calculate_repeat_skill_first_round_tick_length(id));
  }
  double calculate_energy_skill_first_round_tick_length(double id) override {
    return a_.number(AiSkillControllerWrapper::calculate_energy_skill_first_round_tick_length(id));
  }
  double calculate_accumulate_skill_release_length(double id) override {
    return a_.number(AiSkillControllerWrapper::calculate_accumulate_skill_release_length(id));
  }
  double get_repeatskillmaxrepeattick(Character* c, double id) override {
    return a_.number(AiSkillControllerWrapper::get_repeatskillmaxrepeattick(c, id));
  }
  bool is_targetignoresilencebyskillindex(Character* c, double index) override {
    return a_.truth(AiSkillControllerWrapper::is_targetignoresilencebyskillindex(c, index));
  }
  bool is_targetignoresilencebyskillid(Character* c, double id) override {
    return a_.truth(AiSkillControllerWrapper::is_targetignoresilencebyskillid(c, id));
  }

 private:
  Answers& a_;
};

class HostileEffects final : public AiEffectCasterWrapper {
 public:
  HostileEffects(AiEffectCaster* target, ObjectProxies& p, Answers& a)
      : AiEffectCasterWrapper(target, &p), a_(a) {}
  double check_exert_special_effect(Character* c, int e, double p) override {
    return a_.number(AiEffectCasterWrapper::check_exert_special_effect(c, e, p));
  }
  double check_exert_mixchangetype_effect(Character* c, int e, double p) override {
    return a_.number(AiEffectCasterWrapper::check_exert_mixchangetype_effect(c, e, p));
  }
  double check_do_float(Character* c, int e, double p) override {
    return a_.number(AiEffectCasterWrapper::check_do_float(c, e, p));
  }
  double check_do_repeleff(int e, Character* t, double d, bool simu) override {
    return a_.number(AiEffectCasterWrapper::check_do_repeleff(e, t, d, simu));
  }
  bool is_anyinnerexec_incd(Character* c, double id) override {
    return a_.truth(AiEffectCasterWrapper::is_anyinnerexec_incd(c, id));
  }
  bool is_caster_group_covered(Character* t, double id) override {
    return a_.truth(AiEffectCasterWrapper::is_caster_group_covered(t, id));
  }
  double check_cover_group_casters(Character* t, double id, bool flag) override {
    return a_.number(AiEffectCasterWrapper::check_cover_group_casters(t, id, flag));
  }
  double innereffect_apply_hpchange(Character* s, Projectile* p, Character* t, double skillid,
                                    double level, int attr, double change, double markid,
                                    double execid, InnerEffect* e) override {
    return a_.number(AiEffectCasterWrapper::innereffect_apply_hpchange(
        s, p, t, skillid, level, attr, change, markid, execid, e));
  }
  double innereffect_apply_nonehpchange(Character* t, int attr, double value) override {
    return a_.number(AiEffectCasterWrapper::innereffect_apply_nonehpchange(t, attr, value));
  }
  bool eff172_has_activated_eff(Character* c, double tick, Character* s) override {
    return a_.truth(AiEffectCasterWrapper::eff172_has_activated_eff(c, tick, s));
  }
  InnerEffect* eff172_get_valid_eff(Character* c, double tick, Character* s) override {
    return a_.innereffect(AiEffectCasterWrapper::eff172_get_valid_eff(c, tick, s), true);
  }
  InnerEffect* eff172_get_activated_eff(Character* c, double tick, Character* s) override {
    return a_.innereffect(AiEffectCasterWrapper::eff172_get_activated_eff(c, tick, s), true);
  }
  double check_do_174(Character* s, double prop, double d, bool simu) override {
    return a_.number(AiEffectCasterWrapper::check_do_174(s, prop, d, simu));
  }
  bool trigger_178(Character* s, Character* t, bool simu) override {
    return a_.truth(AiEffectCasterWrapper::trigger_178(s, t, simu));
  }
  double trigger_179(Character* t, double d, bool simu) override {
    return a_.number(AiEffectCasterWrapper::trigger_179(t, d, simu));
  }
  InnerEffect* eff180_get_firstvalid_eff(Character* c) override {
    return a_.innereffect(AiEffectCasterWrapper::eff180_get_firstvalid_eff(c), true);
  }
  bool try_trigger_181(Character* c) override {
    return a_.truth(AiEffectCasterWrapper::try_trigger_181(c));
  }
  double get_eff_183_rangeskillindex(Character* c) override {
    return a_.number(AiEffectCasterWrapper::get_eff_183_rangeskillindex(c), 5);
  }
  double check_do_207(Character* c, double prop, double d) override {
    return a_.number(AiEffectCasterWrapper::check_do_207(c, prop, d));
  }
  bool check_do_213(Character* c) override {
    return a_.truth(AiEffectCasterWrapper::check_do_213(c));
  }
  std::optional<std::span<const double>> get_eff_214_altattackseq(Character* c,
                                                                  bool seq2) override {
    const auto honest = AiEffectCasterWrapper::get_eff_214_altattackseq(c, seq2);
    if (a_.byte() < 200) return honest;
    return std::span<const double>();
  }
  double check_do_217(Character* s, Character* t, double d) override {
    return a_.number(AiEffectCasterWrapper::check_do_217(s, t, d));
  }
  double check_do_218(Character* s, Character* t, double d, double type) override {
    return a_.number(AiEffectCasterWrapper::check_do_218(s, t, d, type));
  }
  bool check_do_221(Character* s, Character* t) override {
    return a_.truth(AiEffectCasterWrapper::check_do_221(s, t));
  }
  Value check_do_230(Character* c) override {
    return a_.value(AiEffectCasterWrapper::check_do_230(c));
  }
  double check_do_231(Character* c, std::span<const double> seq, double next) override {
    return a_.number(AiEffectCasterWrapper::check_do_231(c, seq, next),
                     static_cast<double>(seq.size()));
  }
  InnerEffect* check_do_239(Character* c) override {
    return a_.innereffect(AiEffectCasterWrapper::check_do_239(c), true);
  }
  double check_do_240(Character* c) override {
    return a_.number(AiEffectCasterWrapper::check_do_240(c));
  }
  double check_do_242(Character* s, Character* t, const HurtParam& p) override {
    return a_.number(AiEffectCasterWrapper::check_do_242(s, t, p));
  }
  bool can_trigger_247(Character* c, double p) override {
    return a_.truth(AiEffectCasterWrapper::can_trigger_247(c, p));
  }
  Value check_do_254(Character* s, Character* t, double type) override {
    return a_.value(AiEffectCasterWrapper::check_do_254(s, t, type));
  }
  double check_do_259(Character* c, double markid, double d) override {
    return a_.number(AiEffectCasterWrapper::check_do_259(c, markid, d));
  }
  double check_do_262(Character* c, double skillid) override {
    return a_.number(AiEffectCasterWrapper::check_do_262(c, skillid));
  }
  double check_do_265(Character* c, double d, bool simu) override {
    return a_.number(AiEffectCasterWrapper::check_do_265(c, d, simu));
  }
  Value check_do_266(Character* c) override {
    return a_.value(AiEffectCasterWrapper::check_do_266(c));
  }
  double check_do_267(Character* c, Character* s) override {
    return a_.number(AiEffectCasterWrapper::check_do_267(c, s));
  }
  double get_eff_269_extrahurt(Character* c, double d) override {
    return a_.number(AiEffectCasterWrapper::get_eff_269_extrahurt(c, d));
  }
  double get_eff_269_hitlabel(Character* c) override {
    return a_.number(AiEffectCasterWrapper::get_eff_269_hitlabel(c));
  }
  bool can_trigger_272(Character* c, double p) override {
    return a_.truth(AiEffectCasterWrapper::can_trigger_272(c, p));
  }
  bool can_clean_272(Character* c) override {
    return a_.truth(AiEffectCasterWrapper::can_clean_272(c));
  }
  double get_extra_hpsuck_278(Character* s, Character* t) override {
    return a_.number(AiEffectCasterWrapper::get_extra_hpsuck_278(s, t));
  }

 private:
  Answers& a_;
};

class HostileSummons final : public AiSummonCasterWrapper {
 public:
  HostileSummons(AiSummonCaster* target, ObjectProxies& p, Answers& a)
      : AiSummonCasterWrapper(target, &p), a_(a) {}
  double get_group_summon_available_count(double caster, Character* c, double execid) override {
    return a_.number(AiSummonCasterWrapper::get_group_summon_available_count(caster, c, execid));
  }
  bool can_hurtsummon(Character* s, double hurtid, Character* t, double skillid) override {
    return a_.truth(AiSummonCasterWrapper::can_hurtsummon(s, hurtid, t, skillid));
  }
  Value check_execute_deadrun(Character* c, int condition) override {
    return a_.value(AiSummonCasterWrapper::check_execute_deadrun(c, condition));
  }

 private:
  Answers& a_;
};

class HostileAudio final : public AiExternalDelegateWrapper {
 public:
  HostileAudio(AiExternalDelegate* target, ObjectProxies& p, Answers& a)
      : AiExternalDelegateWrapper(target, &p), a_(a) {}
  double audioengine_get_effects_volume() override {
    return a_.number(AiExternalDelegateWrapper::audioengine_get_effects_volume());
  }
  double audioengine_get_background_volume() override {
    return a_.number(AiExternalDelegateWrapper::audioengine_get_background_volume());
  }

 private:
  Answers& a_;
};

// The hostile services over one battle's engine services; the three that
// answer nothing only map the objects.
struct HostileHost {
  HostileHost(ObjectProxies& p, Answers& a) : proxies(p), answers(a) {}
  HostServices wrap(const HostServices& engine) {
    context.emplace(engine.aicontext, proxies, answers);
    actions.emplace(engine.aiactioncontroller, proxies, answers);
    skills.emplace(engine.aiskillcontroller, proxies, answers);
    effects.emplace(engine.aieffectcaster, proxies, answers);
    summons.emplace(engine.aisummoncaster, proxies, answers);
    marks.emplace(engine.aimarkcaster, &proxies);
    hitlabel.emplace(engine.aihitlabel, &proxies);
    stat.emplace(engine.aibattlestat, &proxies);
    audio.emplace(engine.aiexternaldelegate, proxies, answers);
    return {&*context, &*actions,  &*skills, &*effects, &*summons,
            &*marks,   &*hitlabel, &*stat,   &*audio};
  }
  ObjectProxies& proxies;
  Answers& answers;
  std::optional<HostileContext> context;
  std::optional<HostileActions> actions;
  std::optional<HostileSkills> skills;
  std::optional<HostileEffects> effects;
  std::optional<HostileSummons> summons;
  std::optional<AiMarkCasterWrapper> marks;
  std::optional<AiHitLabelWrapper> hitlabel;
  std::optional<AiBattleStatWrapper> stat;
  std::optional<HostileAudio> audio;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::SilentConsole quiet;
  static PickingHurts picking;
  static const std::string folder = std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/";
  static const SharedConfig configs[] = {load_config(folder, nullptr, &quiet),
                                         load_config(folder, &picking, &quiet)};
  static const engine::Scenario scenarios[] = {
      engine::load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json"),
      engine::load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "5v5.json"),
      engine::load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "waves.json")};
  Answers answers(data, size);
  const std::uint8_t choice = answers.byte();
  engine::Scenario scenario = scenarios[choice % 3];
  scenario.seed = answers.byte();
  scenario.tick_limit = 20 + answers.byte() % 181;
  answers.battle_chosen();
  ObjectProxies proxies(&answers);
  answers.use(proxies);
  HostileHost host(proxies, answers);
  fuzzing::SilentConsole console;
  engine::BattleOptions options;
  options.config = configs[choice / 3 % 2];
  options.console = &console;
  options.max_execs_per_tick = 2000;
  options.wrap_host = [&host](const HostServices& engine) { return host.wrap(engine); };
  options.objects = &proxies;
  engine::Battle battle(scenario, options);
  battle.run();  // an AssertionError of the layer ends as the result's fault
  return 0;
}
