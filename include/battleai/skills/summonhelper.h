// SummonHelper (g_summonhelper): the layer's side of summoning. The host
// owns the summon pools, the summon casters and the summons; it asks here
// which kind of pool to create, lets a freshly awakened summon inherit its
// attributes from its summoner or from a marked character, and asks whether
// an overfull summon group must put summons to sleep. Two questions the
// host answers itself are forwarded unchanged.
#pragma once

namespace battleai {

class Character;
class Layer;
class SummonCaster;
struct SummonPropRecord;

// Summon pool kinds: a summon that fights for the other side, any other.
enum SummonPoolType : int {
  kSummonPoolNormal = 0,
  kSummonPoolOtherSide = 2,
};

// Where an awakened summon takes its attributes from (inheritance setting,
// position 1; any other value inherits nothing).
inline constexpr double kInheritFromSummoner = 1;
inline constexpr double kInheritFromMarkedFriend = 2;  // own side, the summon's own cluster
inline constexpr double kInheritFromMarkedRival = 3;   // other side, its current cluster

class SummonHelper {
 public:
  explicit SummonHelper(Layer& layer) : layer_(layer) {}
  SummonHelper(const SummonHelper&) = delete;
  SummonHelper& operator=(const SummonHelper&) = delete;

  // The pool kind of summon `summonid`: kSummonPoolOtherSide when its
  // property record has at least 28 `conf` positions and position 28 is 1.
  static int summonpooltype(const SummonPropRecord* prop);

  // Host hooks.
  // Asks the host to create the pool of `caster` with the pool kind.
  void init_summonpool(SummonCaster* caster, Character* summoner, double summonid);
  // Gives the awakened summon `character` its inherited attributes, then full
  // hit points; nothing at all when no giver is found.
  void on_summon_awake(SummonCaster* caster, Character* character, double summonid);
  // The host's count of group summons still available.
  double get_group_summon_available_count(double caster_myid, Character* character, double execid);
  // Asks the host to put the excess of an overfull summon group to sleep,
  // sparing the caster of `caster_myid`. Nothing for a group id or maximum
  // of 0 or less, or while the count does not exceed the maximum.
  void check_sleep_group_summon(double caster_myid, Character* character, double execid,
                                double group_id, double group_weight, double group_max_num,
                                double current_group_summon_count);
  // Nothing.
  void on_finish_awake_summon(double caster_myid, Character* character);

  // The host's answer whether hurt `hurtid` of `source` may strike `target`.
  bool can_hurtsummon(Character* source, double hurtid, Character* target, double skillid);

 private:
  Character* find_giver(Character* summon, const SummonPropRecord& prop);
  Character* find_marked(int side, double cluster, double markid);
  void inherit(Character* summon, Character* giver, const SummonPropRecord& prop);

  Layer& layer_;
};

}  // namespace battleai
