// References between file-mode records, followed from the roots a host
// starts from: every character record and every talent record.
#include "config/configwarnings.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "battleai/effects/efftype.h"
#include "battleai/skills/execid.h"

namespace battleai::config_internal {

namespace {

std::string number_text(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

class Walk {
 public:
  Walk(const ConfigData& data, const std::string& folder, std::vector<std::string>& out)
      : data_(data), folder_(folder), out_(out) {}

  void run() {
    data_.characters.for_each([&](const CharacterRecord& r) { character(r); });
    data_.talents.for_each([&](const TalentRecord& r) { talent(r); });
    // The records nothing reached are followed too, so that their dangling
    // references are reported, but what they reach is not marked reached.
    marking_ = false;
    data_.skills.for_each([&](const SkillRecord& r) { skill(r); });
    data_.hurts.for_each([&](const HurtRecord& r) { hurt(r); });
    data_.effects.for_each([&](const EffectExecRecord& r) { effect(r); });
    data_.projectiles.for_each([&](const ProjectileRecord& r) { projectile(r); });
    data_.summonexecs.for_each([&](const SummonExecRecord& r) { summonexec(r); });
    unreachable(data_.skills, "_skill_list");
    unreachable(data_.hurts, "_skill_hurt");
    unreachable(data_.effects, "_skill_effect");
    unreachable(data_.summonexecs, "_skill_summon");
    unreachable(data_.summonprops, "_skill_summon_attr");
    unreachable(data_.projectiles, "_skill_projectile");
    lookups(data_.characters, "_character_list", false);
    lookups(data_.skills, "_skill_list", true);
    lookups(data_.hurts, "_skill_hurt", false);
    lookups(data_.talents, "_domineer_site_list_hash", false);
    lookups(data_.effects, "_skill_effect", false);
    lookups(data_.summonexecs, "_skill_summon", false);
    lookups(data_.summonprops, "_skill_summon_attr", false);
    lookups(data_.projectiles, "_skill_projectile", false);
    summon_loops();
    out_.insert(out_.end(), found_.begin(), found_.end());
  }

 private:
  // Where a reference sits, for the message.
  struct At {
    const char* table;
    double id;
    std::string field;
  };

  std::string where(const char* table, double id) const {
    return "configuration file \"" + folder_ + table + ".txt\": record " + number_text(id);
  }
  void warn(const At& at, const std::string& what) {
    found_.push_back(where(at.table, at.id) + ", field " + at.field + ": " + what);
  }

  // Follows a reference to a skill (lookups floor skill ids).
  void to_skill(const At& at, double id) {
    if (!(id > 0)) return;
    const SkillRecord* r = data_.skills.find_floor(id);
    if (!r) return warn(at, "skill " + number_text(id) + " does not exist");
    mark(r);
    skill(*r);
  }

  // Follows an exec id to the record of its class. Move execs and ids of no
  // class here are the host's; an id of no class may name a summon exec.
  void to_exec(const At& at, double id) {
    if (!(id > 0)) return;
    if (at.table == std::string_view("_skill_hurt") && is_hurtexec(id) && id == at.id) {
      warn(at, "refers to its own record");
    }
    if (at.table == std::string_view("_skill_effect") && is_effectexec(id) && id == at.id) {
      warn(at, "refers to its own record");
    }
    if (is_hurtexec(id)) {
      const HurtRecord* r = data_.hurts.find(id);
      if (!r) return warn(at, "hurt " + number_text(id) + " does not exist");
      mark(r);
      hurt(*r);
    } else if (is_effectexec(id)) {
      const EffectExecRecord* r = data_.effects.find(id);
      if (!r) return warn(at, "effect exec " + number_text(id) + " does not exist");
      mark(r);
      effect(*r);
    } else if (is_projectileexec(id)) {
      const ProjectileRecord* r = data_.projectiles.find(id);
      if (!r) return warn(at, "projectile " + number_text(id) + " does not exist");
      mark(r);
      projectile(*r);
    } else if (!is_moveexec(id)) {
      if (const SummonExecRecord* r = data_.summonexecs.find(id)) {
        if (summoned_) {
          summoned_->push_back(r);
          return;
        }
        mark(r);
        summonexec(*r);
      }
    }
  }

  // --- Summons that summon again.
  //
  // A summon's character record has its summon id (element 7 of a block of
  // the summon exec, as the engine plays it). A summon exec that one of its
  // summons casts again, directly or through the summons of further summon
  // execs, doubles its summons with every round without end: a group or a
  // cap (maxsummonnum) bounds the summons of one summoner, not those of its
  // summons.

  // The summon execs the character of `summonid` reaches without passing
  // through another summon exec (memoized).
  const std::vector<const SummonExecRecord*>& cast_by(double summonid) {
    auto [it, fresh] = cast_by_.try_emplace(summonid);
    if (!fresh) return it->second;
    if (const CharacterRecord* c = data_.characters.find(summonid)) {
      std::vector<std::string> ignored;
      Walk reach(data_, folder_, ignored);
      reach.marking_ = false;
      reach.summoned_ = &it->second;
      reach.character(*c);
    }
    return it->second;
  }

  // The summon ids of a summon exec's blocks, with the element that names each.
  static std::vector<std::pair<double, std::size_t>> summon_ids(const SummonExecRecord& r) {
    std::vector<std::pair<double, std::size_t>> ids;
    for (std::size_t block = 0; block < 3; ++block) {
      const std::size_t pos = block * 14 + 7;
      const double id = r.exec.num(pos).value_or(0);
      if (id > 0) ids.emplace_back(id, pos);
    }
    return ids;
  }

  // Whether the summons of `summonid` lead back to `root`.
  bool leads_back(double summonid, const SummonExecRecord* root) {
    std::set<const SummonExecRecord*> seen;
    std::vector<double> todo = {summonid};
    std::set<double> done;
    while (!todo.empty()) {
      const double id = todo.back();
      todo.pop_back();
      if (!done.insert(id).second) continue;
      for (const SummonExecRecord* next : cast_by(id)) {
        if (next == root) return true;
        if (!seen.insert(next).second) continue;
        for (const auto& [more, pos] : summon_ids(*next))
          todo.push_back(more);
      }
    }
    return false;
  }

  void summon_loops() {
    data_.summonexecs.for_each([&](const SummonExecRecord& r) {
      for (const auto& [id, pos] : summon_ids(r)) {
        if (!leads_back(id, &r)) continue;
        warn({"_skill_summon", r.id, "exec element " + std::to_string(pos)},
             "its summon " + number_text(id) +
                 " casts it again (directly or through further summons): every summon summons "
                 "more, without end (a group or a cap bounds one summoner's summons, not its "
                 "summons')");
        break;
      }
    });
  }

  // The address identifies the record, so one set serves all tables even where ids in different
  // tables are equal.
  void mark(const void* r) {
    if (marking_) reached_.insert(r);
  }
  // Each record's references are checked once, whether reached or not.
  bool first_visit(const void* r) { return visited_.insert(r).second; }

  void character(const CharacterRecord& r) {
    // Entered before the references are followed, which also ends cycles: if A names B and B names
    // A, the walk stops on coming back to A.
    if (!first_visit(&r)) return;
    for (std::size_t i = 1; i <= r.sk.size(); ++i)
      to_skill({"_character_list", r.id, "sk element " + std::to_string(i)}, *r.sk.num(i));
    // Three elements per awakening level; the first of each is the ultra.
    for (std::size_t i = 1; i <= r.jxj.size(); i += 3)
      to_skill({"_character_list", r.id, "jxj element " + std::to_string(i)}, *r.jxj.num(i));
  }

  void talent(const TalentRecord& r) {
    if (!first_visit(&r)) return;
    // Levels are indexed from 0 but reported from 1. A missing third element becomes 0, which
    // to_exec() takes as no reference.
    for (std::size_t level = 0; level < r.levels.size(); ++level) {
      to_exec({"_domineer_site_list_hash", r.id,
               "element " + std::to_string(level + 1) + " special_condition element 3"},
              r.levels[level].special_condition.num(3).value_or(0));
    }
  }

  void skill(const SkillRecord& r) {
    // The exec id is the first of every four elements, so positions 1, 5, 9 and so on are
    // followed.
    if (!first_visit(&r)) return;
    for (std::size_t i = 1; i <= r.exe.size(); i += 4)
      to_exec({"_skill_list", r.id, "exe element " + std::to_string(i)}, *r.exe.num(i));
  }

  void hurt(const HurtRecord& r) {
    if (!first_visit(&r)) return;
    const char* t = "_skill_hurt";
    // Each field is paired with its position in the record's conf list, which serves only to name
    // the place in a message.
    const std::pair<OptNum, int> single[] = {{r.hitexec1, 16},
                                             {r.hitexec2, 17},
                                             {r.hitexec3, 18},
                                             {r.hitspecialeffect, 20},
                                             {r.hitaudio, 21}};
    for (const auto& [v, pos] : single)
      to_exec({t, r.id, "conf position " + std::to_string(pos)}, v.value_or(0));
    for (std::size_t i = 1; i <= r.hitdeadexecids.size(); ++i)
      to_exec({t, r.id, "conf position 40 element " + std::to_string(i)}, *r.hitdeadexecids.num(i));
    // The field may hold something other than a list; then there is nothing to follow.
    if (r.morehitexecs.is_list()) {
      const NumList& more = r.morehitexecs.list();
      for (std::size_t i = 1; i <= more.size(); ++i)
        to_exec({t, r.id, "conf position 42 element " + std::to_string(i)}, *more.num(i));
    }
  }

  void effect(const EffectExecRecord& r) {
    if (!first_visit(&r)) return;
    effect_numbers(r);
    for (std::size_t i = 1; i <= r.tok.size(); ++i) {
      const NumList& l = r.tok[i - 1];
      for (std::size_t j = 1; j <= l.size(); ++j) {
        to_exec({"_skill_effect", r.id,
                 "tok element " + std::to_string(i) + " element " + std::to_string(j)},
                *l.num(j));
      }
    }
    if (r.altskill.is_list() && r.altskill.list().num(1) == 1) {
      to_skill({"_skill_effect", r.id, "conf position 16 element 2"},
               r.altskill.list().num(2).value_or(0));
    }
  }

  // Effect numbers run from 101 to kMaxEffectNumber; 0 (or none) leaves the
  // inner effect out. Any other number names no effect, and one beyond the
  // range of int is read differently by different processors.
  void effect_numbers(const EffectExecRecord& r) {
    for (std::size_t block = 0; block < r.innereffs.size(); ++block) {
      const double number = r.innereffs[block].ID.value_or(0);
      if (number == 0) continue;
      if (number >= 101 && number <= kMaxEffectNumber && number == std::floor(number)) continue;
      warn({"_skill_effect", r.id, "exec element " + std::to_string(block * 19 + 1)},
           "effect number " + number_text(number) +
               " is out of range (a whole number from 101 to " + std::to_string(kMaxEffectNumber) +
               ")");
    }
  }

  void projectile(const ProjectileRecord& r) {
    if (!first_visit(&r)) return;
    const double e = r.energyexec.value_or(0);
    // Only hurt ids are followed from this field; an id of another class is passed over without a
    // message.
    if (is_hurtexec(e)) to_exec({"_skill_projectile", r.id, "conf position 14"}, e);
  }

  void summonexec(const SummonExecRecord& r) {
    if (!first_visit(&r)) return;
    // Three summons of 14 elements; element 7 names the property record.
    for (std::size_t block = 0; block < 3; ++block) {
      // Gives positions 7, 21 and 35. A shorter list yields 0 for the missing ones, and those
      // blocks are skipped.
      const std::size_t pos = block * 14 + 7;
      const double id = r.exec.num(pos).value_or(0);
      if (!(id > 0)) continue;
      const SummonPropRecord* p = data_.summonprops.find(id);
      if (!p) {
        warn({"_skill_summon", r.id, "exec element " + std::to_string(pos)},
             "summon property record " + number_text(id) + " does not exist");
      } else {
        mark(p);
      }
    }
  }

  template <typename R>
  void unreachable(const RecordTable<R>& table, const char* name) {
    table.for_each([&](const R& r) {
      if (!reached_.contains(&r)) {
        found_.push_back(where(name, r.id) + ": no character or talent reaches it");
      }
    });
  }

  // Identifiers that no lookup finds: not finite, at or beyond 2^53 (where
  // neighbouring whole numbers read as one double), or (for skills, whose lookups floor) not whole.
  template <typename R>
  void lookups(const RecordTable<R>& table, const char* name, bool floored) {
    table.for_each([&](const R& r) {
      // Tested first, as an infinite id would also pass the size test below and get the wrong
      // message.
      if (!std::isfinite(r.id)) {
        found_.push_back(where(name, r.id) + ": the identifier is not a finite number");
      } else if (std::fabs(r.id) >= 9007199254740992.0) {
        found_.push_back(where(name, r.id) +
                         ": the identifier is 2^53 or beyond and may stand for another");
      } else if (floored && r.id != std::floor(r.id)) {
        found_.push_back(where(name, r.id) +
                         ": skill lookups floor identifiers, so this one is never found");
      }
    });
  }

  const ConfigData& data_;
  const std::string& folder_;
  std::vector<std::string>& out_;
  std::vector<std::string> found_;
  std::set<const void*> visited_;  // records whose references were checked
  std::set<const void*> reached_;  // records reached from a root
  bool marking_ = true;            // walking from the roots
  // Set: summon execs reached are collected here instead of followed.
  std::vector<const SummonExecRecord*>* summoned_ = nullptr;
  std::map<double, std::vector<const SummonExecRecord*>> cast_by_;
};

}  // namespace

void config_warnings(const ConfigData& data, const std::string& folder,
                     std::vector<std::string>& warnings) {
  Walk(data, folder, warnings).run();
}

}  // namespace battleai::config_internal
