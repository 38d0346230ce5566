// The configuration store: preload, file-mode lookups, and the per-record
// caches that fetch records from the host on first use.
#include "battleai/config/configstore.h"

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "battleai/error.h"
#include "battleai/host/services.h"
#include "battleai/platform.h"
#include "common/fpconv.h"
#include "config/decoder.h"
#include "config/recordtable.h"

namespace battleai {

namespace {

// Records of one kind fetched from the host, by floored id. Map nodes never
// move, so the records handed out stay valid while the cache grows.
template <typename R>
struct RecordCache {
  std::unordered_map<double, R, IdHash> records;
  // Ids the host had no record for. fetch answers null for them without asking again, so a record
  // the host could supply later is not picked up.
  std::unordered_set<double, IdHash> notfound;
};

// Decimal text of an identifier, whatever its size.
std::string id_text(double id) {
  // The shortest decimal text of a double takes at most 24 characters, so the buffer is large
  // enough and the error code needs no check.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, id);
  return std::string(buf, r.ptr);
}

}  // namespace

// State of the per-record mode, made only when the host offers records as JSON. The record kinds
// share one parser and one set of pools.
struct ConfigStore::Caches {
  // Owns the lists that decoded records point to, so it must live as long as the caches below; as
  // the first member it is destroyed last.
  ConfigPools pools;
  config_internal::RecordParser parser;
  RecordCache<CharacterRecord> characters;
  RecordCache<SkillRecord> skills;
  RecordCache<EffectExecRecord> effects;
  RecordCache<HurtRecord> hurts;
  RecordCache<ProjectileRecord> projectiles;
  RecordCache<TalentRecord> talents;
  RecordCache<SummonPropRecord> summonprops;
  RecordCache<SummonExecRecord> summonexecs;

  // Per-record lookup: floored id, cache, not-found set, then one host call.
  // Characters keep no not-found set: a host that cannot supply one is a
  // configuration error. An id that is not finite (a NaN or an infinity
  // from the host) names no record: nil, without asking, so that the
  // not-found set (where NaN never equals itself) does not grow with it.
  template <typename R>
  const R* fetch(AiContext& aicontext, RecordCache<R>& cache, RecordKind kind, double id) {
    if (!std::isfinite(id)) return nullptr;
    // Floored before either lookup, so that 1203.7 and 1203 share one entry and one host call.
    id = std::floor(id);
    if (auto it = cache.records.find(id); it != cache.records.end()) return &it->second;
    const bool remembers_absence = kind != RecordKind::kCharacter;
    if (remembers_absence && cache.notfound.contains(id)) return nullptr;
    const std::optional<std::string_view> json =
        aicontext.get_configdata_json(static_cast<int>(kind), id);
    // No text and empty text both mean absent. For a character this throws and remembers nothing,
    // so the next lookup asks the host again.
    if (!json || json->empty()) {
      if (!remembers_absence) {
        throw ConfigError("configuration record kind " + std::to_string(static_cast<int>(kind)) +
                          " id " + id_text(id) + ": the host supplied no record");
      }
      cache.notfound.insert(id);
      return nullptr;
    }
    // Decoding comes before the insertion, so a decode that throws leaves the cache as it was.
    R record = parser.decode<R>(kind, id, *json, pools);
    return &cache.records.emplace(id, std::move(record)).first->second;
  }
};

// The host's answer, taken once here, fixes the mode for the life of the store.
ConfigStore::ConfigStore(std::string platform, Console& console, FileReader& file_reader,
                         AiContext& aicontext)
    : platform_(std::move(platform)),
      console_(console),
      file_reader_(file_reader),
      aicontext_(aicontext),
      hotfix_(aicontext.offers_configdata_json()) {
  // A non-null caches_ is what sends the record lookups to the host; without it they read the
  // tables in data_.
  if (hotfix_) caches_ = std::make_unique<Caches>();
}

// Defined here because destroying caches_ needs the complete Caches type.
ConfigStore::~ConfigStore() = default;

std::optional<std::string> ConfigStore::read_file(const std::string& path) {
  // The match is exact and case-sensitive; other platform names use the layer's file reader.
  if (platform_ == "IOS" || platform_ == "ANDROID") return aicontext_.get_string_from_file(path);
  return file_reader_.read_file(path);
}

// Loads once: a later call returns the tables already held, even when it names another folder.
const ConfigData& ConfigStore::preload_allconfigdata(const std::string& configfolder) {
  if (data_) {
    console_.print("data already loaded");
    return *data_;
  }
  console_.print("preloadconfig start");
  std::shared_ptr<const ConfigData> data = config_internal::load_config(
      configfolder, hotfix_, [this](const std::string& path) { return read_file(path); });
  console_.print("preloadconfig finish");
  // Set only after the load has succeeded, so a load that throws leaves the store empty and can be
  // tried again.
  data_ = std::move(data);
  return *data_;
}

bool ConfigStore::share_loaded(std::shared_ptr<const ConfigData> data) {
  // The modes must match. Data loaded per record holds only the small tables, so a file-mode store
  // that took it would find no skills, hurts or other records.
  if (data_ || !data || data->per_record != hotfix_) return false;
  data_ = std::move(data);
  return true;
}

const SystemConfig* ConfigStore::get_systemconfig() const {
  return data_ ? &data_->systemconfig : nullptr;
}

// Read from the loaded tables in both modes, so the span is empty until preload_allconfigdata or
// share_loaded has run. Index 2 asks for the second list, while 2.5 becomes position 0.
std::span<const double> ConfigStore::get_fightingparameter(double index) const {
  if (!data_) return {};
  const NumList* p = data_->fightingparameters.pos(whole_position(index));
  return p ? p->items() : std::span<const double>();
}

const NumLists* ConfigStore::get_convertfplist() const {
  return data_ ? &data_->convertfplist : nullptr;
}

// With caches the host is asked, which works before any preload but throws ConfigError when it has
// no such character. In file mode null means an unknown id or tables not loaded yet.
const CharacterRecord* ConfigStore::find_characterdata(double id) {
  if (caches_) return caches_->fetch(aicontext_, caches_->characters, RecordKind::kCharacter, id);
  return data_ ? data_->characters.find(id) : nullptr;
}

const SkillRecord* ConfigStore::find_skilldata(double id) {
  if (caches_) return caches_->fetch(aicontext_, caches_->skills, RecordKind::kSkill, id);
  // find_floor matches the flooring in fetch, so skill 1203.7 reads record 1203 in both modes.
  return data_ ? data_->skills.find_floor(id) : nullptr;
}

const HurtRecord* ConfigStore::find_hurtdata(double id) {
  if (caches_) return caches_->fetch(aicontext_, caches_->hurts, RecordKind::kHurt, id);
  return data_ ? data_->hurts.find(id) : nullptr;
}

const EffectExecRecord* ConfigStore::find_effectdata(double id) {
  if (caches_) return caches_->fetch(aicontext_, caches_->effects, RecordKind::kEffect, id);
  return data_ ? data_->effects.find(id) : nullptr;
}

const SummonExecRecord* ConfigStore::get_summonexecdata(double id) {
  if (caches_) {
    return caches_->fetch(aicontext_, caches_->summonexecs, RecordKind::kSummonExec, id);
  }
  return data_ ? data_->summonexecs.find(id) : nullptr;
}

const SummonPropRecord* ConfigStore::get_summonpropdata(double id) {
  if (caches_) {
    return caches_->fetch(aicontext_, caches_->summonprops, RecordKind::kSummonProp, id);
  }
  return data_ ? data_->summonprops.find(id) : nullptr;
}

const ProjectileRecord* ConfigStore::get_projectiledata(double id) {
  if (caches_) {
    return caches_->fetch(aicontext_, caches_->projectiles, RecordKind::kProjectile, id);
  }
  return data_ ? data_->projectiles.find(id) : nullptr;
}

const TalentLevelRecord* ConfigStore::get_baqispecialexec(double talentid, double talentlevel) {
  const TalentRecord* talent = nullptr;
  if (caches_) {
    talent = caches_->fetch(aicontext_, caches_->talents, RecordKind::kDomineer, talentid);
  } else if (data_) {
    talent = data_->talents.find(talentid);
  }
  // Talent levels count from 0 and list positions from 1: level 2 reads position 3. A level of 1.5
  // gives 2.5, which whole_position turns into 0.
  return talent ? talent->levels.pos(whole_position(talentlevel + 1)) : nullptr;
}

// A skill without a record ignores no effect, so the answer is false.
bool ConfigStore::is_skill_ignoreeffect(double skillid, double effect) {
  const SkillRecord* skill = get_skilldata(skillid);
  return skill && skill->ignores_effect(effect);
}

const InnerEffectRecord* ConfigStore::get_innereffectdata(double effectid, double innereffectid,
                                                          double index) {
  (void)innereffectid;
  const EffectExecRecord* effect = get_effectdata(effectid);
  const std::size_t i = whole_position(index);
  // The index counts from 1, so 3 reads innereffs[2]. Position 0, which stands for a fraction, NaN
  // or anything below 1, must be turned away first, because i - 1 is unsigned and would wrap to a
  // huge index.
  if (!effect || i < 1 || i > effect->innereffs.size()) return nullptr;
  return &effect->innereffs[i - 1];
}

}  // namespace battleai
