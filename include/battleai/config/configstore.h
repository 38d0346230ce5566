// The configuration store: loads the configuration tables once and answers
// lookups of single records by identifier. It runs in one of two modes,
// chosen when it is made: file mode (all eleven tables from JSON files) or
// per-record mode (three small tables from files, every other record fetched
// from the host's aicontext as JSON when first asked for, decoded once and
// cached by this store).
//
// Lookups return shared read-only records; nullptr is a missing record.
#pragma once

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
    if (const CharacterRecord* last = last_character_.get(id)) return last;
    return last_character_.keep(id, find_characterdata(id));
  }
  const SkillRecord* get_skilldata(double id) {
    if (const SkillRecord* last = last_skill_.get(id)) return last;
    return last_skill_.keep(id, find_skilldata(id));
  }
  const HurtRecord* get_hurtdata(double id) {
    if (const HurtRecord* last = last_hurt_.get(id)) return last;
    return last_hurt_.keep(id, find_hurtdata(id));
  }
  const EffectExecRecord* get_effectdata(double id);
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
  // The last record found of a kind and the id it was asked by: a decision
  // asks for one skill several times in a row (the selector, the attack
  // entry, the host's skill length), and a character's record for its pick
  // and its skill slots. Only records found are kept; a record, once found,
  // stays valid and the same for the store's life, so the answer is the one
  // the lookup would give, with or without asking the host.
  template <typename R>
  struct LastFound {
    double id = 0;
    const R* record = nullptr;
    const R* get(double asked) const { return record != nullptr && asked == id ? record : nullptr; }
    const R* keep(double asked, const R* found) {
      if (found != nullptr) {
        id = asked;
        record = found;
      }
      return found;
    }
  };
  std::optional<std::string> read_file(const std::string& path);
  const CharacterRecord* find_characterdata(double id);
  const SkillRecord* find_skilldata(double id);
  const HurtRecord* find_hurtdata(double id);

  const std::string platform_;
  Console& console_;
  FileReader& file_reader_;
  AiContext& aicontext_;
  const bool hotfix_;
  std::shared_ptr<const ConfigData> data_;
  std::unique_ptr<Caches> caches_;  // per-record mode only
  LastFound<CharacterRecord> last_character_;
  LastFound<SkillRecord> last_skill_;
  LastFound<HurtRecord> last_hurt_;
};

}  // namespace battleai
