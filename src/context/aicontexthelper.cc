/*
 * Keeps the layer's side of battle events: work put off to the end of an update, and the cluster
 * membership of summons. Tasks and covered-caster counts gather during an update and are dealt
 * with in on_update_end. A joining summon is either placed in its own cluster at once or, when its
 * property record says so, filed in the battle cache under its summoner's side and cluster. The
 * next cluster change reads that cache and moves the filed summons to the opposing side's new
 * cluster. Clearing the battle or the server empties the cache and restarts the count of joined
 * characters.
 */
#include "battleai/context/aicontexthelper.h"

#include <utility>
#include <vector>

#include "battleai/config/configdatahelper.h"
#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/targets/combatpower.h"
#include "battleai/targets/targethelper.h"
#include "common/services.h"

namespace battleai {

namespace {

double clusternum_of(Character& character) {
  return character.get_val(keys::clusternum).as_number();
}

}  // namespace

bool AiContextHelper::on_update(double delta) {
  (void)delta;
  return false;
}

// Tasks run before the caster check, so a count added by a running task is still handled in this
// call.
void AiContextHelper::on_update_end() {
  if (!tasks_.empty()) {
    // The tasks of this run are fixed now: a task added by a running task
    // lands in tasks_ and is dropped with it afterwards.
    running_.swap(tasks_);
    for (Task& task : running_)
      task();
    running_.clear();
    tasks_.clear();
  }
  // The sum serves only as a signal that there is something to check; its size is not passed on.
  if (covered_caster_cnt_ > 0) {
    aicontext(layer_).check_delete_todeletecasters();
    covered_caster_cnt_ = 0;
  }
}

bool AiContextHelper::on_tonextcluster(double adjustdistance, double clustercentrex) {
  (void)adjustdistance;
  (void)clustercentrex;
  return false;
}

// The layer frees what it no longer references at once (its containers own
// their contents), so a cluster change has no memory to reclaim.
void AiContextHelper::on_to_nextcluster_end(double adjust, double centrex) {
  (void)adjust;
  (void)centrex;
}

// Each non-null character counts towards the room made in the target and hurt helpers, summon or
// not. Only summons go on to get a combat power and a place.
void AiContextHelper::on_addcharacter(Character* character) {
  if (character == nullptr) return;
  joined_ += 1;
  layer_.g_targethelper().make_room(joined_);
  layer_.g_hurthelper().make_room(joined_);
  if (!character->is_summon()) return;
  const double combatpower = calccharactercombatpower(layer_, *character);
  character->set_val(keys::combatpower, combatpower);

  const double propid = character->get_val(keys::summonpropid).as_number();
  const SummonPropRecord* prop = layer_.g_datahelper().get_summonpropdata(propid);
  // `otherside` is absent when the record's conf is too short to hold it. A
  // summon without a property record (every summon should have one) is
  // placed on its own side like any other.
  if (prop != nullptr && prop->otherside == 1.0) {
    BattleCache& cache = layer_.g_cachehelper().cache();
    if (!cache.summon_different_side) cache.summon_different_side.emplace();
    // The summon is filed under the summoner's side and cluster but takes the opposite side
    // itself. For a summoner on kOur in cluster 2, the myid goes to [kOur][2] and the summon's
    // teamside becomes kEnemy. It joins no cluster list here; move_summons does that later.
    // Without a summoner it is neither filed nor given a side.
    if (Character* summoner = character->get_summonsource()) {
      const int side = summoner->get_teamside();
      const double cluster = clusternum_of(*summoner);
      // The myid is kept rather than the pointer, so a summon that has left by the time of the
      // move shows up as a failed lookup.
      const double myid = character->get_myid();
      (*cache.summon_different_side)[side][cluster].push_back(myid);
      character->set_val(keys::teamside, static_cast<double>(side == kEnemy ? kOur : kEnemy));
    }
    return;
  }
  const int side = character->get_teamside();
  const double cluster = clusternum_of(*character);
  place_in_cluster(*character, side, cluster);
}

// The summon enters both team lists of the cluster and is then told which list backs each of its
// two friend views. The lists and the views must name the same side and cluster.
void AiContextHelper::place_in_cluster(Character& summon, int side, double cluster) {
  AiContext& context = aicontext(layer_);
  context.add_character_to_cluster(AITEAM_ORIGIN, side, cluster, &summon, false);
  context.add_character_to_cluster(AITEAM_FRIENDS_FOR_CLUSTER, side, cluster, &summon, false);
  summon.set_team_list_info(CTEAM_FRIENDS, AITEAM_ORIGIN, side, cluster, false);
  summon.set_team_list_info(CTEAM_TMP_FRIENDS, AITEAM_FRIENDS_FOR_CLUSTER, side, cluster, false);
}

// The two calls mirror each other: summons filed under our cluster go to the enemy side's cluster,
// and those filed under the enemy's go to ours. The cache is created with the first summon of this
// kind, so without one there is nothing to do.
void AiContextHelper::on_to_nextcluster_init_cluster(double ourclusternum, double enemyclusternum) {
  if (!layer_.g_cachehelper().cache().summon_different_side) return;
  move_summons(kOur, ourclusternum, kEnemy, enemyclusternum);
  move_summons(kEnemy, enemyclusternum, kOur, ourclusternum);
}

// Here side and cluster are the summoner's, the key the summons were filed under, not where the
// summons stand now. The cached entry is only read, so the myids stay filed after the move.
void AiContextHelper::move_summons(int side, double cluster, int newside, double newcluster) {
  const SummonDifferentSide& cached = *layer_.g_cachehelper().cache().summon_different_side;
  const auto by_side = cached.find(side);
  if (by_side == cached.end()) return;
  const auto by_cluster = by_side->second.find(cluster);
  if (by_cluster == by_side->second.end()) return;

  // The host calls below may reach the layer again (a summon added meanwhile
  // lands in the cache): walk a copy of the myids, kept for the next move.
  std::vector<double> myids;
  // Taking the buffer out of the member means a nested move would start with its own list and
  // leave this walk alone.
  myids.swap(moving_);
  myids.assign(by_cluster->second.begin(), by_cluster->second.end());

  AiContext& context = aicontext(layer_);
  for (const double myid : myids) {
    Character* summon = context.get_character_by_myid(myid);
    if (summon == nullptr) continue;  // gone from the battle
    const int ownside = summon->get_teamside();
    const double owncluster = clusternum_of(*summon);
    // A summon may report another place than its summoner's, since its teamside was flipped on
    // joining. It is taken out of that place too, or it would stay listed there after the move.
    // The test avoids removing it twice from the same lists.
    if (ownside != side || owncluster != cluster) {
      context.remove_character_from_cluster(AITEAM_ORIGIN, ownside, owncluster, summon, false);
      context.remove_character_from_cluster(AITEAM_FRIENDS_FOR_CLUSTER, ownside, owncluster, summon,
                                            false);
    }
    context.remove_character_from_cluster(AITEAM_ORIGIN, side, cluster, summon, false);
    context.remove_character_from_cluster(AITEAM_FRIENDS_FOR_CLUSTER, side, cluster, summon, false);
    context.add_character_to_cluster(AITEAM_ORIGIN, newside, newcluster, summon, false);
    context.add_character_to_cluster(AITEAM_FRIENDS_FOR_CLUSTER, newside, newcluster, summon,
                                     false);
    // Written only after the removals, which need the old cluster number. The teamside is not
    // touched here.
    summon->set_val(keys::clusternum, newcluster);
    summon->set_team_list_info(CTEAM_FRIENDS, AITEAM_ORIGIN, newside, newcluster, false);
    summon->set_team_list_info(CTEAM_TMP_FRIENDS, AITEAM_FRIENDS_FOR_CLUSTER, newside, newcluster,
                               false);
  }
  myids.clear();
  // Hands the emptied buffer back for the next move.
  moving_.swap(myids);
}

void AiContextHelper::on_addcaptain(Character* captain) {
  (void)captain;
}

void AiContextHelper::on_battle_finished() {}

// Tasks still waiting and the covered-caster count are left as they are.
bool AiContextHelper::on_clear() {
  joined_ = 0;
  layer_.g_cachehelper().clear_cache();
  return true;
}

bool AiContextHelper::on_clear_server() {
  joined_ = 0;
  layer_.g_cachehelper().clear_cache();
  return true;
}

// Unlike the other two clears, this keeps the cache and the joined count.
bool AiContextHelper::on_clear_client() {
  return true;
}

// Goes straight to the context; the task list run by on_update_end plays no part.
void AiContextHelper::schedule_execute(double execid, double skillid, double skilllevel,
                                       Character* source, Projectile* projectile, Character* target,
                                       double parenttick, bool is_uselogicpos, double waitticks) {
  aicontext(layer_).schedule_execute(execid, skillid, skilllevel, source, projectile, target,
                                     parenttick, is_uselogicpos, waitticks);
}

void AiContextHelper::add_schedule_task(Task task) {
  tasks_.push_back(std::move(task));
}

void AiContextHelper::add_to_delete_covered_caster_cnt(double count) {
  covered_caster_cnt_ += count;
}

}  // namespace battleai
