// Configuration in per-record mode: the first input byte picks a record kind
// (1 to 8), the rest is the JSON text the host hands out for every record of
// that kind. The store decodes it, caches it and serves the lookups of that
// kind, and every named field of hurt and effect exec records is read back.
// A ConfigError is a clean refusal; anything else is a fault (reading a
// field the record does not hold is one: the harness asks only for those
// it holds).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "battleai/config/configstore.h"
#include "battleai/error.h"
#include "battleai/host/nullhost.h"
#include "fuzz_support.h"

namespace {

using namespace battleai;

// Serves the sample small tables, and `json` for every record of `kind`. Each
// answer is a fresh copy that the next call overwrites, as a host's may be.
class RecordHost : public NullAiContext {
 public:
  RecordHost(int kind, std::string_view json) : kind_(kind), json_(json) {}
  bool offers_configdata_json() const override { return true; }
  std::optional<std::string_view> get_configdata_json(int kind, double) override {
    if (kind != kind_) return std::nullopt;
    answer_.assign(json_);
    return std::string_view(answer_);
  }

 private:
  int kind_;
  std::string_view json_;
  std::string answer_;
};

constexpr std::string_view kHurtFields[] = {"duration",
                                            "freq",
                                            "type",
                                            "prop",
                                            "baseapfactor",
                                            "apbonus",
                                            "baseextrahurt",
                                            "extrahurtbonus",
                                            "hitexeccondition",
                                            "hitexecparam",
                                            "hitstunp",
                                            "hitspecialeffect",
                                            "hitaudio",
                                            "deadtype",
                                            "dtrate",
                                            "accuinterval",
                                            "accuattaddperinterval",
                                            "hitdeadexecids",
                                            "hitlevelup",
                                            "hitexecs"};
constexpr std::string_view kEffectFields[] = {"target", "period", "ifreact", "innereffs"};

volatile double g_sink;  // keeps the reads from being optimized away

void touch(const FieldValue& v) {
  g_sink = v.first().value_or(0) + v.number() + static_cast<double>(v.list().size()) +
           static_cast<double>(v.lists().size());
}

void read_hurt(const HurtRecord& r) {
  for (std::string_view name : kHurtFields)
    touch(r.field(name));
  if (r.has_conf) touch(r.field("conf"));
  for (std::string_view name : r.otherfields)
    touch(r.field(name));
  for (double e : r.hitexecs)
    g_sink = e;
}

void read_effect(const EffectExecRecord& r) {
  for (std::string_view name : kEffectFields)
    touch(r.field(name));
  if (r.has_conf) touch(r.field("conf"));
  if (r.has_exec) touch(r.field("exec"));
  if (r.param.present()) touch(r.field("param"));
  if (r.tok.present()) touch(r.field("tok"));
  for (std::string_view name : r.otherfields)
    touch(r.field(name));
}

void lookups(ConfigStore& store, RecordKind kind, double id) {
  switch (kind) {
    case RecordKind::kCharacter:
      if (const CharacterRecord* r = store.get_characterdata(id)) g_sink = r->sk.num(1).value_or(0);
      break;
    case RecordKind::kSkill:
      store.get_skilldata(id);
      for (double e : {0.0, 126.0, 273.0, -1.0})
        g_sink = store.is_skill_ignoreeffect(id, e);
      break;
    case RecordKind::kEffect:
      if (const EffectExecRecord* r = store.get_effectdata(id)) read_effect(*r);
      for (double i : {0.0, 1.0, 2.0, 3.0, 4.0, 2.5}) {
        if (const InnerEffectRecord* inner = store.get_innereffectdata(id, 0, i)) {
          g_sink = inner->ID.value_or(0) + static_cast<double>(inner->params.size());
        }
      }
      break;
    case RecordKind::kHurt:
      if (const HurtRecord* r = store.get_hurtdata(id)) read_hurt(*r);
      break;
    case RecordKind::kProjectile:
      store.get_projectiledata(id);
      break;
    case RecordKind::kDomineer:
      for (double level : {-1.0, 0.0, 1.0, 2.0, 1e12}) {
        if (const TalentLevelRecord* l = store.get_baqispecialexec(id, level)) {
          g_sink = l->special_condition.num(3).value_or(0);
        }
      }
      break;
    case RecordKind::kSummonProp:
      if (const SummonPropRecord* r = store.get_summonpropdata(id)) {
        g_sink = static_cast<double>(r->specialinherits.size() + r->inheritsetting.size());
      }
      break;
    case RecordKind::kSummonExec:
      if (const SummonExecRecord* r = store.get_summonexecdata(id)) {
        if (r->innersummons) g_sink = (*r->innersummons)[2].summonid.value_or(0);
        if (r->group) g_sink = r->group->weight;
      }
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto samples = fuzzing::read_sample_tables();
  if (size < 1) return 0;
  const auto kind = static_cast<RecordKind>(data[0] % 8 + 1);
  const std::string_view json(reinterpret_cast<const char*>(data + 1), size - 1);

  // Per-record mode reads only the three small tables, here the samples.
  fuzzing::OneTableReader files(samples, kConfigTables.size(), {});
  fuzzing::SilentConsole console;
  RecordHost host(static_cast<int>(kind), json);
  ConfigStore store("SERVER", console, files, host);
  store.preload_allconfigdata(fuzzing::kFolder);
  try {
    lookups(store, kind, 1);
    lookups(store, kind, 1);    // from the cache
    lookups(store, kind, 2.7);  // floored: a second decode of the same text
  } catch (const ConfigError&) {
  }
  return 0;
}
