// The engine's invariants over one whole battle, shared by the random
// battles test and the battle fuzzer:
// - every character's hit points stay within 0 and its maximum;
// - the tick never passes the scenario's limit;
// - no character that died attacks afterwards;
// - every inner effect that entered has left or still runs at the end
//   (unless a layer fault stopped the battle);
// - the battle ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "battleai/actions/actiontype.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"

namespace battleai::engine {

// A number as text, exactly (17 significant digits, whole numbers bare).
inline std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Watches a battle's events for the invariants the events show; passes
// them on to `next` (may be null).
class InvariantWatch final : public TraceSink {
 public:
  explicit InvariantWatch(TraceSink* next) : next_(next) {}
  void record(const Event& e) override {
    if (e.kind == EventKind::kDeath) dead_.insert(e.actor);
    if (e.kind == EventKind::kAction && e.code == ATTACK_ACTION && dead_.count(e.actor) > 0 &&
        broken.empty()) {
      broken = "tick " + number_text(e.tick) + ": dead myid " + number_text(e.actor) + " attacks";
    }
    if (e.kind == EventKind::kEffectEnter) entered += 1;
    if (e.kind == EventKind::kEffectExit) left += 1;
    if (next_ != nullptr) next_->record(e);
  }
  std::string broken;  // the first invariant broken, "" while none is
  double entered = 0;
  double left = 0;

 private:
  TraceSink* next_;
  std::set<double> dead_;
};

// Plays `scenario` to its end with `options` (its trace still receives
// every event), checking the invariants after every step. Answers the
// first one broken, "" when all held; `result`, when given, receives the
// battle's result.
inline std::string play_with_invariants(const Scenario& scenario, BattleOptions options,
                                        BattleResult* result = nullptr) {
  InvariantWatch watch(options.trace);
  options.trace = &watch;
  Battle battle(scenario, options);
  bool more = true;
  while (more && watch.broken.empty()) {
    more = battle.step();
    for (const CharacterView& c : battle.characters()) {
      if (!(c.hp >= 0 && c.hp <= c.hptop)) {
        return "tick " + number_text(battle.tick()) + ": myid " + number_text(c.myid) + " has " +
               number_text(c.hp) + " of " + number_text(c.hptop) + " hit points";
      }
    }
    if (battle.tick() > scenario.tick_limit)
      return "tick " + number_text(battle.tick()) + " passes the limit";
  }
  if (!watch.broken.empty()) return watch.broken;
  if (!battle.finished()) return "the battle did not end";
  const BattleResult& r = battle.result();
  if (r.fault.empty() && watch.entered != watch.left + r.effects_running) {
    return number_text(watch.entered) + " inner effects entered, " + number_text(watch.left) +
           " left, " + number_text(r.effects_running) + " still run";
  }
  if (result != nullptr) *result = r;
  return "";
}

}  // namespace battleai::engine
