// AiContextHelper (g_aihelper): the hooks that the host calls at battle
// milestones (update, clear, cluster change, a character added), the list of
// tasks to run at the end of the current update, and the count of covered
// effect casters to delete.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace battleai {

class Character;
class Layer;
class Projectile;

class AiContextHelper {
 public:
  using Task = std::function<void()>;

  explicit AiContextHelper(Layer& layer) : layer_(layer) {}
  AiContextHelper(const AiContextHelper&) = delete;
  AiContextHelper& operator=(const AiContextHelper&) = delete;

  // Host hooks.
  bool on_update(double delta);
  // Runs the scheduled tasks, then deletes covered casters.
  void on_update_end();
  bool on_tonextcluster(double adjustdistance, double clustercentrex);
  // Moves the summons that fight for the other side to the new clusters.
  void on_to_nextcluster_init_cluster(double ourclusternum, double enemyclusternum);
  void on_to_nextcluster_end(double adjust, double centrex);
  // Places a new summon in the cluster lists. Every character that joins
  // the battle (heroes and monsters at the start, summons later) is counted,
  // and the layer's scratch lists make room for all of them then, so that
  // hits and ticks do not allocate; on_clear resets the count.
  void on_addcharacter(Character* character);
  void on_addcaptain(Character* captain);
  void on_battle_finished();
  bool on_clear();
  bool on_clear_server();
  bool on_clear_client();
  // Forwards to schedule_execute of aicontext.
  void schedule_execute(double execid, double skillid, double skilllevel, Character* source,
                        Projectile* projectile, Character* target, double parenttick,
                        bool is_uselogicpos, double waitticks);

  // Entries used inside the layer.
  // Appends a task to run at the end of the current update.
  void add_schedule_task(Task task);
  void add_to_delete_covered_caster_cnt(double count);

  // State, for inspection.
  size_t scheduled_task_count() const { return tasks_.size(); }
  double covered_caster_count() const { return covered_caster_cnt_; }

 private:
  void move_summons(int side, double cluster, int newside, double newcluster);
  void place_in_cluster(Character& summon, int side, double cluster);

  Layer& layer_;
  std::vector<Task> tasks_;
  std::vector<Task> running_;   // the tasks of the run in progress
  std::vector<double> moving_;  // the myids of a summon move, kept warm
  double covered_caster_cnt_ = 0;
  std::size_t joined_ = 0;  // characters added since the last clear
};

}  // namespace battleai
