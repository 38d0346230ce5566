// The configuration store: loads the configuration tables once and answers
// lookups of single records by identifier. It runs in one of two modes,
// chosen when it is made: file mode (all eleven tables from JSON files) or
// per-record mode (three small tables from files, every other record fetched
// from the host's aicontext as JSON when first asked for, decoded once and
// cached by this store).
//
// Lookups return shared read-only records; nullptr is a missing record.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "battleai/config/configdata.h"
#include "battleai/config/records.h"

namespace battleai {

class AiContext;
class Console;
class FileReader;

class ConfigStore {
 public:
  // `platform` decides how files are read: through `aicontext` on "IOS" and
  // "ANDROID", through `file_reader` elsewhere. The mode follows
  // `aicontext.offers_configdata_json()`. All three must outlive the store.
  ConfigStore(std::string platform, Console& console, FileReader& file_reader,
              AiContext& aicontext);
  ~ConfigStore();
  ConfigStore(const ConfigStore&) = delete;
  ConfigStore& operator=(const ConfigStore&) = delete;

  // True in per-record mode.
  bool has_configdata_hotfix() const { return hotfix_; }

  // Loads the tables of the mode from `configfolder` (with or without its
  // trailing slash).
  // A second call prints "data already loaded" and returns the first data.
  // Raises ConfigError on a missing or malformed table; nothing is stored then.
  const ConfigData& preload_allconfigdata(const std::string& configfolder);

  // The loaded data, to share with another store of the same mode; null
  // before a successful preload.
  const std::shared_ptr<const ConfigData>& loaded() const { return data_; }
  // Takes data loaded by another store instead of preloading. Returns false
  // (and changes nothing) when data is already loaded or the modes differ.
  bool share_loaded(std::shared_ptr<const ConfigData> data);

  const SystemConfig* get_systemconfig() const;
  // The `p` list of fighting parameter record `index` (1-based), already
  // divided by 100; empty when there is no such record.
  std::span<const double> get_fightingparameter(double index) const;
  // The "_convert_fp_list" pairs; nullptr before the preload.
  const NumLists* get_convertfplist() const;

  const CharacterRecord* get_characterdata(double id) {
    if (const CharacterRecord* recent = recent_characters_.get(id)) return recent;
    return recent_characters_.keep(id, find_characterdata(id));
  }
  const SkillRecord* get_skilldata(double id) {
    if (const SkillRecord* recent = recent_skills_.get(id)) return recent;
    return recent_skills_.keep(id, find_skilldata(id));
  }
  const HurtRecord* get_hurtdata(double id) {
    if (const HurtRecord* recent = recent_hurts_.get(id)) return recent;
    return recent_hurts_.keep(id, find_hurtdata(id));
  }
  const EffectExecRecord* get_effectdata(double id) {
    if (const EffectExecRecord* recent = recent_effects_.get(id)) return recent;
    return recent_effects_.keep(id, find_effectdata(id));
  }
  const SummonExecRecord* get_summonexecdata(double id);
  const SummonPropRecord* get_summonpropdata(double id);
  const ProjectileRecord* get_projectiledata(double id);
  // Element level + 1 of the talent's domineer site list, or nullptr.
  const TalentLevelRecord* get_baqispecialexec(double talentid, double talentlevel);
  // Whether the skill ignores the effect number; false without the skill.
  bool is_skill_ignoreeffect(double skillid, double effect);
  // Inner effect `index` (1 to 3) of the effect exec record; the inner
  // effect id is not used here. nullptr without the record or for another index.
  const InnerEffectRecord* get_innereffectdata(double effectid, double innereffectid, double index);

 private:
  struct Caches;
  // The records of a kind found lately, each with the id it was asked by,
  // in a small table indexed by the id's bits (a later id of the same slot
  // takes it over). Every decision asks for the records of its character
  // and its skill several times (the picker, the selector, the attack entry
  // and its end), and the characters of a battle take turns, so most
  // lookups find their record here. Only records found are kept; a record,
  // once found, stays valid and the same for the store's life, so the
  // answer is the one the lookup would give, with or without asking the
  // host.
  template <typename R>
  class RecentRecords {
   public:
    const R* get(double asked) const {
      const Slot& slot = slots_[slot_of(asked)];
      return slot.record != nullptr && slot.id == asked ? slot.record : nullptr;
    }
    const R* keep(double asked, const R* found) {
      if (found != nullptr) slots_[slot_of(asked)] = Slot{asked, found};
      return found;
    }

   private:
    static constexpr int kSlotBits = 6;
    struct Slot {
      double id = 0;
      const R* record = nullptr;
    };
    // The top bits of the id's bits times an odd constant (Fibonacci
    // hashing): consecutive and strided ids spread over the slots.
    static std::size_t slot_of(double id) {
      return static_cast<std::size_t>((std::bit_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ULL) >>
                                      (64 - kSlotBits));
    }
    std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
  };
  std::optional<std::string> read_file(const std::string& path);
  const CharacterRecord* find_characterdata(double id);
  const SkillRecord* find_skilldata(double id);
  const HurtRecord* find_hurtdata(double id);
  const EffectExecRecord* find_effectdata(double id);

  const std::string platform_;
  Console& console_;
  FileReader& file_reader_;
  AiContext& aicontext_;
  const bool hotfix_;
  std::shared_ptr<const ConfigData> data_;
  std::unique_ptr<Caches> caches_;  // per-record mode only
  RecentRecords<CharacterRecord> recent_characters_;
  RecentRecords<SkillRecord> recent_skills_;
  RecentRecords<HurtRecord> recent_hurts_;
  RecentRecords<EffectExecRecord> recent_effects_;
};

}  // namespace battleai
