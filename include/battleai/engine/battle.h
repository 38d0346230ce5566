// Battle: one deterministic battle of a scenario, played by the reference
// engine through a layer booted for it. The same scenario, seed and
// configuration give the same events, results and digest on every build.
//
// What the engine does each tick (tick 1 upward, one tick per step), in
// this order, after one draw (get_randomnumber_within_range (2), hook
// "order") that sets the tick's direction: the passes over the characters
// below go in myid order, upward when it drew 0 and downward when it drew
// 1, so that no side strikes first for its place in the list:
//   1. ultras: with the "ready" policy, every living character of the
//      current cluster (in the tick's direction) whose energy reaches its ultra's
//      need is marked ready ("canultraskill" 1, 2 when awakened) and, when
//      the layer's can_cast_ultra answers above 0, casts through cast_ultra;
//   2. characters free to act (idle, move or turn time over) go to the
//      layer's action_selector, in the tick's direction;
//   3. running attacks are played: the layer's attack update, whose
//      executions the engine runs at their ticks (execute_execidintick);
//   4. scheduled executions that are due run, then summons that are due
//      awake;
//   5. projectiles fly and land;
//   6. inner effects tick (periodic hit-point changes) and expire;
//   7. moves advance;
//   8. the layer's on_update_end; the running ultra freeze counts down;
//      characters left below 1 hit point outside a dead action and not
//      casting a dead skill are put in the dead action (the layer deals
//      no hurt to a character below 1 hit point, so one left at 0.5 would
//      fight on untouchable);
//   9. the end: a side without living characters in the current cluster
//      loses; when the enemy side has a further wave the battle moves to the
//      next cluster instead. At the tick limit nobody wins.
// Characters stunned by a host-run effect 266 skip steps 2 and 3. While an
// ultra freeze runs, every character but its caster skips steps 1, 2, 3
// and 7 and its local tick stands still. Summons put to sleep by their
// group take no part any more.
//
// A Battle is used on one thread; several battles on several threads may
// share one configuration (BattleOptions::config).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/objectbridge.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/host/host.h"
#include "battleai/hurt/hurthelper.h"

namespace battleai {
class Console;
class Layer;
}  // namespace battleai

namespace battleai::engine {

class EngineCharacter;
class EngineServices;
struct KeptRoom;

// A layer kept from one battle for the next on the same thread. A battle
// given an empty slot boots its layer as usual; once it has played to its
// end (the layer's end-of-battle hooks have cleared it) the layer and its
// host services go back into the slot, and the next battle given the slot
// plays on them instead of booting. A battle that faulted, threw or was
// left unfinished leaves the slot empty. Every battle given one slot must
// use the same shared configuration and console (BattleOptions); the slot
// must outlive the battles and is used on one thread. The spare characters
// a battle made for its summons and left unused wait there for the next,
// and so does the room of some of its lists, emptied (after any battle).
class LayerSlot {
 public:
  LayerSlot();
  ~LayerSlot();
  LayerSlot(const LayerSlot&) = delete;
  LayerSlot& operator=(const LayerSlot&) = delete;
  bool empty() const { return layer_ == nullptr; }

 private:
  friend class World;
  std::unique_ptr<Console> silent_;  // the layer's console when none is given
  std::unique_ptr<EngineServices> services_;
  std::unique_ptr<Layer> layer_;
  std::vector<std::unique_ptr<EngineCharacter>> spares_;
  std::unique_ptr<KeptRoom> room_;
};

struct BattleOptions {
  std::optional<std::uint64_t> seed;  // replaces the scenario's seed
  TraceSink* trace = nullptr;         // receives every event; not owned
  // The configuration to boot on; when null it is loaded from the
  // scenario's folder. Must be a file-mode configuration.
  SharedConfig config;
  Console* console = nullptr;  // the layer's console; nullptr: silent
  LayerSlot* slot = nullptr;   // a layer to reuse (see LayerSlot); not owned
  // The executions (skill execs at their ticks, scheduled execs, landings,
  // execs the layer hands over) one tick may run. Configuration whose
  // executions start more of themselves (a projectile whose hurt throws it
  // again twice) grows without end; the execution past the budget stops the
  // battle as a fault ("tick T: more than N executions in one tick").
  double max_execs_per_tick = 10000;
  // The living characters (not dead, not put to sleep) one battle may hold,
  // the scenario's own included. Summons whose summons summon again double
  // with every cast; the summon that would pass the bound stops the battle
  // as a fault ("tick T: more than N living characters ..."). The sample
  // battles hold some thirty characters in all, summons included; the
  // runaway battle stopped at 4096 stays within some 25 MB.
  double max_characters = 4096;
  // What the layer is booted with instead of the engine's own host
  // services, given them: a test or a fuzzer puts a host of its own in
  // between (forwarding to the engine's, answering what it likes). The
  // services it answers must outlive the battle. A battle with one boots
  // its own layer and leaves `slot` alone.
  std::function<HostServices(const HostServices& engine)> wrap_host;
  // The objects the layer is handed for the engine's (see ObjectBridge),
  // with a `wrap_host` whose services hand out the same; null: the engine's
  // own. Not owned; must outlive the battle.
  ObjectBridge* objects = nullptr;
  // false: the events are not hashed and the result's `digest` is 0 (a
  // batch reports no digests and spares the hashing).
  bool digest = true;
};

// What one character's skill did in a battle (or, summed, in many). A
// landing is one hurt exec reaching one target: a hit, a critical hit, a
// miss, a dodge, or stopped otherwise (a target out of reach, a bypass);
// `blocked` counts hits and critical hits that took no hit points (a
// block, a shield or an absorb took it all, or a heal on a full target).
// Hurt and heals are hit points lost and gained by its targets, over time
// included (inner effects of the skill).
struct SkillFigures {
  double casts = 0;  // attacks started with the skill
  double execs = 0;  // its executions run
  double landings = 0;
  double hits = 0;   // normal hits
  double crits = 0;  // critical hits
  double misses = 0;
  double dodges = 0;
  double blocked = 0;
  double hurt = 0;
  double heals = 0;
};

// One character's share of a battle.
struct CharacterResult {
  double myid = 0;
  double id = 0;  // unit id
  std::string name;
  int side = 0;  // TeamSide
  bool summon = false;
  double summoner = 0;  // myid, 0 for none
  double hurt_dealt = 0;
  double hurt_taken = 0;
  double heals_given = 0;
  double heals_received = 0;
  double kills = 0;
  double ultras = 0;
  double deaths = 0;
  double hp = 0;  // at the end
  double hptop = 0;
  // Hurt dealt per skill id (0: effects); skills that dealt none are absent.
  std::map<double, double> hurt_by_skill;
  // Per skill id (0: hurt and heals of no skill): every skill that was cast,
  // ran an execution, landed, hurt or healed.
  std::map<double, SkillFigures> skills;
  // Ticks in the battle: from the start (a summon: from its awakening) to
  // its death, its sleep or the end.
  double alive_ticks = 0;
};

struct BattleResult {
  int winner = 0;  // TeamSide of the winner, 0 when the tick limit ended it
  double ticks = 0;
  std::uint64_t seed = 0;
  double cluster = 1;                       // the cluster the battle ended in
  std::vector<CharacterResult> characters;  // by myid
  std::map<double, double> hurt_by_skill;   // hurt dealt per skill id (0: effects)
  double effects_running = 0;               // inner effects still running at the end
  std::uint64_t digest = 0;
  // What the layer's guards against hurts without end saw in this battle; a
  // battle of sound configuration trips none (guards.trips() is 0).
  HurtGuardStats guards;
  // The assertion that stopped the battle (AssertionError::what()), empty
  // when it played to its end. A stopped battle has no winner, `ticks` is
  // the tick it stopped in, `characters` is empty and `digest` covers the
  // events up to the fault.
  std::string fault;
};

// What tests may see of a character between steps.
struct CharacterView {
  double myid = 0;
  int side = 0;
  double hp = 0;
  double hptop = 0;
  int action = 0;
  bool dead = false;
};

class World;

class Battle {
 public:
  // Boots a layer and sets the characters up. Throws ConfigError for a bad
  // configuration and ScenarioError for a character the configuration lacks.
  explicit Battle(const Scenario& scenario, const BattleOptions& options = {});
  ~Battle();
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // Plays one tick; false once the battle is over (then nothing is played).
  // An AssertionError raised by the layer ends the battle: it is recorded
  // in the result's `fault` instead of leaving here.
  bool step();
  // Plays to the end and answers the result.
  const BattleResult& run();
  bool finished() const;
  double tick() const;
  // The characters now, by myid.
  std::vector<CharacterView> characters() const;
  // The result; complete once finished.
  const BattleResult& result() const;
  // The result as result() answers it, moved out of the battle instead of
  // copied (a batch takes each battle's so); the battle's own result is
  // left valid but unspecified.
  BattleResult take_result();

 private:
  std::unique_ptr<World> world_;
};

// A readable summary: the winner, the duration and one line per character.
std::string format_summary(const Scenario& scenario, const BattleResult& result);

}  // namespace battleai::engine
