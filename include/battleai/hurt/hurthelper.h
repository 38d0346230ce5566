// HurtHelper (g_hurthelper): the hurt and heal pipeline. One landing of a
// hurt exec on one target goes through executehurt: the round table decides
// miss, dodge or critical hit with one draw, the base values size the hurt,
// hurttarget (or healtarget for a healing hurt) applies it, and the hit's
// follow-up executions, reaction or death come after.
//
// All entries run on the battle thread and are re-entrant: talents, hit
// executions, transfers, shares and rebounds call back into them while an
// outer call runs. The helper keeps no state between calls beyond leased
// scratch lists and what its guards have seen (HurtGuardStats).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "battleai/host/hurtparam.h"
#include "battleai/hurt/hurtenums.h"

namespace battleai {

class Character;
class Layer;
class Projectile;
struct HurtRecord;
struct InnerEffectRecord;
struct SearchParams;
namespace internal {
struct HurtHelperAccess;
}

// The three results of hurttarget. On return the record's hpdelta holds
// `amount` as well.
struct HurtResult {
  int hitresult = HitResult::HIT_NOHURT;       // HitResult::HitResultType
  int blockresult = HitResult::HIT_UNBLOCKED;  // HitResult::BlockType
  double amount = 0;                           // hpdeltaresult
  bool operator==(const HurtResult&) const = default;
};

// What the guards that end hurts starting further hurts without end have
// seen since boot or clear_guard_stats(). Each guard has limits that no
// share halving as it should, and no follow-up that does not re-enter
// itself, ever reaches (HurtHelper below); a trip is one step a guard
// refused. The other figures are the largest seen, to check how far a
// battle stays from the limits.
struct HurtGuardStats {
  std::uint64_t share_trips = 0;     // shared parts refused
  std::uint64_t followup_trips = 0;  // follow-up executions refused
  std::uint64_t transfer_trips = 0;  // transfers refused for depth
  std::uint64_t resist_trips = 0;    // resisted rebounds refused for depth
  std::uint64_t share_depth = 0;     // deepest nesting of shared parts
  std::uint64_t share_parts = 0;     // most parts dealt by one outermost share
  std::uint64_t followup_depth = 0;  // deepest nesting of follow-up executions
  std::uint64_t reentries = 0;       // most re-entering follow-ups in one chain
  std::uint64_t transfer_depth = 0;  // deepest nesting of transfers
  std::uint64_t trips() const {
    return share_trips + followup_trips + transfer_trips + resist_trips;
  }
  bool operator==(const HurtGuardStats&) const = default;
};

// The hit round table: miss, dodge and critical probabilities in percent,
// each from the fighting parameters, the characters' attributes and their
// effects. executehurt asks them in this order. Neither character may be
// nullptr; a fighting parameter with fewer than eight values raises
// AssertionError.
struct FightParams;
class FightParamCache;

class RoundTable {
 public:
  explicit RoundTable(Layer& layer);
  ~RoundTable();
  RoundTable(const RoundTable&) = delete;
  RoundTable& operator=(const RoundTable&) = delete;

  // 0 for a healing hurt.
  double calc_missprob(Character* source, Character* target, double hurttype);
  // 0 for a healing hurt.
  double calc_escprob(Character* source, Character* target, double hurttype);
  double calc_chprob(Character* source, Character* target, double hurttype);
  // The three, in that order, for one hit.
  struct Probabilities {
    double miss, escape, critical;
  };
  Probabilities calc_all(Character* source, Character* target, double hurttype);

  // Whether one character's effects are asked: false when its presence set
  // holds none of the numbers the round table asks about it. Tested at the
  // first question, where the set would be asked for, and kept for the hit.
  class Asks {
   public:
    Asks(Layer& layer, Character* character, bool source)
        : layer_(layer), character_(character), source_(source) {}
    bool operator()() {
      if (known_ < 0) known_ = test() ? 1 : 0;
      return known_ != 0;
    }

   private:
    bool test() const;
    Layer& layer_;
    Character* character_;
    bool source_;
    signed char known_ = -1;
  };

  // Fighting parameter `index`, parsed once per layer and loaded
  // configuration (hurt/fightparams.h).
  const FightParams& params(int index);

 private:
  double missprob(Character* source, Character* target, double hurttype, Asks& ofsource);
  double escprob(Character* source, Character* target, double hurttype, Asks& ofsource,
                 Asks& oftarget);
  double chprob(Character* source, Character* target, double hurttype, Asks& ofsource,
                Asks& oftarget);

  Layer& layer_;
  std::unique_ptr<FightParamCache> params_;
};

class HurtHelper {
 public:
  explicit HurtHelper(Layer& layer);
  ~HurtHelper();
  HurtHelper(const HurtHelper&) = delete;
  HurtHelper& operator=(const HurtHelper&) = delete;

  // Scratch lists of characters hold `characters` without allocating.
  void make_room(std::size_t characters);

  // --- Guards. Hurts start further hurts: shared parts, transfers and
  // rebounds inside the layer, follow-up executions (hit executions, death
  // follow-ups, talents) through the host. Each kind has its own guard, and
  // none changes a battle that stays within its limits:
  // - Shares: parts nest at most 64 deep and one outermost share (with every
  //   hurt dealt inside its parts) deals at most 2^24 parts. A share of
  //   amount a nests at most floor(log2 a) + 1 deep and deals at most
  //   ceil(a) - 1 parts, however many characters share, so neither limit is
  //   reached below an amount of 2^24 + 1 unless effects raise the parts on
  //   their way. Past a limit the rest stays with the character sharing it.
  // - Follow-ups: one call of an entry with every hurt nested in it
  //   (through the host or not) is a chain. A follow-up whose exec id is
  //   already running as a follow-up further out re-enters it; a chain runs
  //   at most 4096 re-entries, and follow-ups nest at most 256 deep. A refused
  //   follow-up is not run; the next of its list is.
  // - Transfers never hand a hurt back to a character passing that very
  //   hurt on, and nest at most 64 deep; a refused transfer leaves the hurt
  //   with the character holding it.
  // - A resisted rebound nests at most 8 deep; a rebound is not rebounded.
  const HurtGuardStats& guard_stats() const;
  void clear_guard_stats();

  // --- The ten entries of g_hurthelper.

  // One landing of hurt exec `hurtid` of skill `skillid` on `target`.
  // Returns NORMAL_HIT or CRITICAL_HIT for a hit that landed (heals too), 0
  // when nothing landed: no target, a target below 1 hit point, no record
  // (AssertionError first), the summon refused, miss, dodge, bypass.
  // `source` must be a character; `projectile` may be nullptr; `markid` may
  // be absent.
  double executehurt(Character* source, Projectile* projectile, double hurtid, double skillid,
                     double skill_level, Character* target, std::optional<double> markid);

  RoundTable& roundtable() { return roundtable_; }

  // The unfloored base amount of hurt `hurtid` dealt by `source` at
  // `skill_level`. A missing hurt record raises AssertionError.
  double calcinithurt(Character* source, double skill_level, double hurtid);
  // The crit multiplier of `source` for a hurt of `hurttype`.
  double getbasechp(double hurttype, Character* source);
  // The hurt left of `basehurtvalue` after `target`'s defence against
  // `source`, floored; a typeless hurt (type below 0) is returned unchanged.
  double getoriginalavoidancehurt(double hurttype, Character* target, Character* source,
                                  double basehurtvalue);

  // Applies one sized hurt to `target`: entry checks, mitigation and
  // application; changes param.hpdelta in place. With param.is_simu set it
  // only works the amount out. A missing source or target raises
  // AssertionError.
  HurtResult hurttarget(Character* source, Character* target, HurtParam& param);
  // Gives `target` a heal of `originhealvalue` and shows `hitlabel` (none
  // when 0 or less). Returns the heal as applied: positive a gain, negative a
  // loss, 0 when nothing happened. A missing source or target raises
  // AssertionError.
  double healtarget(Character* source, Character* target, double originhealvalue, double hitlabel,
                    double skillid, bool is_simu, double markid);
  // Rebound of a hurt on the source, or absorb by it, after the hurt's hit
  // points changed: the target's rebound (113/135/136, 283) against the
  // source's absorb (its absorb curve times param.hpdelta), netted; a rebound
  // is dealt as a hurt that is not rebounded again and credits the target,
  // an absorb raises the source's hit points. Only an amount above 0 is
  // absorbed from, and a curve whose denominator is 0 absorbs at no rate
  // (before its bounds). A record that did not pass hurttarget (no
  // hpdelta_beforeavoidhurt) raises AssertionError.
  void reboundandabsorb(Character* source, Character* target, HurtParam& param);
  // Runs the talents of `source` and then of `target` (either may be
  // nullptr) for `triggertype` (TalentTrigger).
  void checkandexecutetalent(Character* source, Character* target, int triggertype);
  // Death by hurt: `target` has been left at 0 hit points or less, `source`
  // is the killer. Give a hurt exec id (`hurtid` above 0), an inner effect's
  // record, an inner effect number above 0, or none of them (0).
  void characterdeadbyhurt(Character* target, Character* source, double skillid, double skill_level,
                           double hurtid, double innereffid,
                           const InnerEffectRecord* innereffdata = nullptr);

  // --- Further functions of the hurt modules.

  // Plays the target's reaction to the hurt (handle_hurtresult of aicontext).
  void handlehurtresult(Character* source, Character* target, double hurtid);
  // The power that a hurt of `hurt_type` by `source` scales with.
  double getbaseap(double hurt_type, Character* source);
  // The element of a hurt as dealt now: kNoProperty under effect 156.
  double getrealtimehurtprop(Character* source, double originprop);
  // The predicted hit-point change that hurt params.hurt_id (of
  // params.source, params.projectile, at params.skill_level) would cause on
  // `a_character`: positive for hurts, negative for heals, 0 when nothing
  // would land or the record is missing. Changes nothing. Target search type
  // 48 ranks its candidates by it.
  double simucalchurt(const SearchParams& params, Character* a_character);
  // Picks one exec id of `execs` at random (one draw per pass), skipping
  // effect execs cooling down on `target`. Only ids above 0 count; with
  // fewer than two of them, the one (or none) is returned without a draw.
  std::optional<double> recursiverandomonevalidexec(Character* target,
                                                    std::span<const double> execs);

  // The heal that `character` would receive from `originvalue`: its healing
  // bonus, effects 131 and 148 and a summon's treat rate; floored, and 0
  // for a negative value unless effect 255 allows negative heals.
  double gethealvalue(Character* character, double originvalue, double markid);
  // True when `hpdelta` would kill `transfer` (its HP is at most the amount)
  // and it holds a fatal-hurt transfer (effect 172). Effect 172 is not asked
  // when the hit points exceed the amount.
  bool cantransferhurt(Character* transfer, double hpdelta);
  // Hands the very record to the receiver of `transfer`'s valid transfer
  // (effect 172), which takes it through hurttarget; the receiver dies at 0
  // hit points. True when the hurt was transferred (in a simulation: would
  // be); false when no transfer is valid now, when the receiver is the
  // transfer itself or is passing this very record on further out (a
  // transfer never hands the same hurt back, so rings of transfers end), or
  // past the transfer guard's depth (above).
  bool transferhurt(Character* source, Character* transfer, HurtParam& param);
  // Shares param.hpdelta equally between `target` and its living friends
  // that hold a valid share effect (effect 180); each friend takes its part
  // as a raw hurt. Returns the part the target keeps, floored. A share never
  // exceeds half of the amount (for amounts of 2 or more) and an amount of
  // 1 is never shared further; past a limit of the share guard (above) the
  // rest stays with the target.
  double sharehurt(Character* source, Character* target, HurtParam& param);
  // True when the hurt caused by exec `casterid` (with `innereffect` for an
  // effect exec) is a single strike rather than a periodic hurt.
  bool is_onetimehurt(double casterid, InnerEffect* innereffect);

 private:
  // Reaches the stage stand-ins of the layer's own tests (in the sources,
  // not installed).
  friend struct internal::HurtHelperAccess;
  struct Scratch;

  // The layer's own stages behind the entries of the same name: hurttarget
  // in src/hurt/hurttarget.cc (its application in apply.cc), healtarget in
  // heal.cc, characterdeadbyhurt in death.cc.
  HurtResult run_hurttarget(Character* source, Character* target, HurtParam& param);
  double run_healtarget(Character* source, Character* target, double originhealvalue,
                        double hitlabel, double skillid, bool is_simu, double markid);
  void run_characterdeadbyhurt(Character* target, Character* source, double skillid,
                               double skill_level, double hurtid, double innereffid,
                               const InnerEffectRecord* innereffdata);
  // hurttarget's mitigation stage; a stop of it is returned, else nullopt.
  std::optional<HurtResult> mitigate(Character* source, Character* target, HurtParam& param);
  // hurttarget's application stage.
  HurtResult apply_hurt(Character* source, Character* target, HurtParam& param);
  // The energy the target gains for `realhpdelta` hit points lost.
  void gain_energy_onhit(Character* source, Character* target, double realhpdelta);
  double calcinithurt(Character* source, double skill_level, const HurtRecord& record);
  void run_talents(Character* owner, int triggertype, bool as_source);
  bool reacts_to_hurt(Character* target);
  void run_hitexecs(Character* source, Projectile* projectile, double skillid, double skill_level,
                    Character* target, std::optional<double> markid, std::span<const double> execs);

  Layer& layer_;
  RoundTable roundtable_;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace battleai
