// AttackAction: one skill cast that the host plays out over ticks, and the
// casting of ultras.
//
// Four kinds of skill shape an attack, by the skill's cast condition:
// ordinary skills run once; accumulate skills (7, 15, 18) charge and then
// release, perhaps several times; repeat skills (20) run a first round, then
// repeat their release until a budget of ticks is spent, optionally followed
// by an ending; energy skills (19) keep releasing while energy lasts.
//
// The host plays the attack: it calls `impl_enter` and `update` or does
// those steps itself, as its switches say. `enter` and `force_enter` hand an
// attack to the host's own entry, which the layer's callers use. Every entry
// takes a character that is not nullptr and valid for the running hook.
#pragma once

namespace battleai {

class Character;
class Layer;
class OwnEffects;
struct RepeatSkillEnding;

// Result types of the ultra checks and of cast_ultra. An ultra's result is
// the character's ready value (1 ultra, 2 awakened ultra), moved up by 2 for
// an accumulate skill and, in cast_ultra only, by 4 for an energy skill.
inline constexpr double kUltraRefused = -1;
inline constexpr double kUltraNotPossible = 0;  // no ultra, no record or no target
inline constexpr double kUltraReady = 1;
inline constexpr double kUltraAwakened = 2;
inline constexpr double kUltraAccumulate = 3;
inline constexpr double kUltraAccumulateAwakened = 4;
inline constexpr double kUltraEnergy = 5;
inline constexpr double kUltraEnergyAwakened = 6;

class AttackAction {
 public:
  explicit AttackAction(Layer& layer) : layer_(layer) {}
  AttackAction(const AttackAction&) = delete;
  AttackAction& operator=(const AttackAction&) = delete;

  // The host's attack entries (attackaction_enter / attackaction_force_enter
  // of aiactioncontroller), all arguments in order. `seqindex` is the attack
  // sequence position, -1 for none; `tickoffset` moves the start tick back.
  void enter(Character* character, double seqindex, double skillid, double level, bool is_resetcd,
             double tickoffset, bool is_ultra);
  void force_enter(Character* character, double seqindex, double skillid, double level,
                   bool is_resetcd, double tickoffset, bool is_ultra);

  // The layer's attack entry. A running attack is replaced only when forced
  // or by an ultra or over a skipped-cool-down attack, and never before its
  // first tick when the skill says so; a refused non-forced entry sets the
  // skill action cool-down. `is_resetcd` is accepted and not used.
  void impl_enter(Character* character, double seqindex, double skillid, double level,
                  bool is_resetcd, double tickoffset, bool is_ultra, bool is_force_enter);

  // One tick of the running attack: the skill's execs due now, energy and
  // repeat rounds, the ending of a repeat skill, and the end of the action's
  // time (another release, or the action selector).
  void update(Character* character);

  // Ends the charging or repeating: a repeat skill with an ending goes to
  // its ending from the next tick (true); otherwise the host's answer.
  bool force_end_accu(Character* character);

  // Leaving an attack: the host's exit, the repeat ending tags, and the
  // follow-skill tick effects killed at the end of the update unless a
  // forced attack replaced this one. The character must stay valid until the
  // end of the current update, when the scheduled task runs.
  void exit(Character* character);
  // The host's exit and the repeat ending tags only.
  void on_exit(Character* character);

  // Ultras. The ready value is the character value "canultraskill".
  // Whether the ultra may be cast now (an UltraResult, never 5 or 6).
  double can_cast_ultra(Character* character, bool is_external);
  // Checks the ultra's target and repairs it where it can: the ready value
  // when somebody can be struck, 0 or -1 otherwise.
  double check_target(Character* character, double readyvalue);
  // Casts the ultra: pays its energy, enters the attack and tells the
  // battle. Does not test the ready value: with 0 it casts and answers 0.
  double cast_ultra(Character* character, bool is_external);

  // Whether the repeat skill has ending execs, and the tick at which its
  // ending is over; computed once per battle and kept in the per-battle
  // cache. The reference is valid until the cache is cleared.
  const RepeatSkillEnding& repeatskillending(double skillid);

 private:
  void ending_step(Character* character, double localtick, double starttick, double totaltick,
                   double skillid, double level);
  void start_ending(Character* character, double localtick, double endingtick,
                    bool is_budgetspent = false);
  void idle_one(Character* character);
  bool energy_round(Character* character, double totaltick);
  bool repeat_round(Character* character, double localtick, double starttick, double totaltick);
  void end_of_time(Character* character, double localtick, double skillid);
  double scaled_total(Character* character, double total, const OwnEffects& own);
  double ultra_skillid(Character* character, bool awakened);
  bool refused(Character* character);

  Layer& layer_;
};

}  // namespace battleai
