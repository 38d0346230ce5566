// Record methods that read plain fields: the ignore set of a skill, the
// accessors by name, and the identifier index of loaded tables.
#include <algorithm>
#include <bit>
#include <string>

#include "battleai/config/configdata.h"
#include "battleai/error.h"
#include "config/layouts.h"

namespace battleai {

bool SkillRecord::ignores_effect(double effect) const {
  return std::binary_search(ignoreeffs.begin(), ignoreeffs.end(), effect);
}

NumOrList HurtRecord::field(std::string_view accessor) const {
  bool found = false;
  NumOrList v = config_internal::field_by_name(*this, accessor, found);
  if (!found) throw AssertionError("hurtdata method(" + std::string(accessor) + ") not found!");
  return v;
}

NumOrList EffectExecRecord::field(std::string_view accessor) const {
  bool found = false;
  NumOrList v = config_internal::field_by_name(*this, accessor, found);
  if (!found) {
    throw AssertionError("effectexecdata method(" + std::string(accessor) + ") not found!");
  }
  return v;
}

std::uint64_t IdIndex::hash(double id) {
  // -0 and 0 are the same identifier.
  std::uint64_t x = std::bit_cast<std::uint64_t>(id == 0 ? 0.0 : id);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}

std::size_t IdIndex::probe(double id) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash(id) & mask;
  while (slots_[i].index != kNone && slots_[i].id != id) i = (i + 1) & mask;
  return i;
}

void IdIndex::reserve(std::size_t count) {
  std::size_t want = 16;
  while (want < count * 2) want *= 2;
  if (want <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(want, Slot{});
  for (const Slot& s : old) {
    if (s.index != kNone) slots_[probe(s.id)] = s;
  }
}

std::uint32_t IdIndex::insert(double id, std::uint32_t index) {
  if ((count_ + 1) * 2 > slots_.size()) reserve(count_ + 1);
  Slot& s = slots_[probe(id)];
  const std::uint32_t before = s.index;
  if (before == kNone) ++count_;
  s.id = id;
  s.index = index;
  return before;
}

std::uint32_t IdIndex::find(double id) const {
  if (slots_.empty()) return kNone;
  return slots_[probe(id)].index;
}

ConfigSummary summarize(const ConfigData& data) {
  ConfigSummary s;
  s.per_record = data.per_record;
  const std::size_t counts[] = {
      1,
      data.fightingparameters.size(),
      data.convertfplist.size(),
      data.characters.size(),
      data.skills.size(),
      data.hurts.size(),
      data.talents.size(),
      data.effects.size(),
      data.summonexecs.size(),
      data.summonprops.size(),
      data.projectiles.size(),
  };
  for (std::size_t i = 0; i < kConfigTables.size(); ++i) s.tables[i] = {kConfigTables[i], counts[i]};
  for (const SkillRecord& r : data.skills.records()) {
    s.skills_with_ignoreeffs += r.ignoreeffs.empty() ? 0 : 1;
    s.ignoreeffs += r.ignoreeffs.size();
  }
  for (const HurtRecord& r : data.hurts.records()) {
    s.hitexecs += r.hitexecs.size();
    s.hurts_with_listed_hitexecs += r.morehitexecs.is_list() ? 1 : 0;
  }
  for (const EffectExecRecord& r : data.effects.records()) {
    for (const InnerEffectRecord& e : r.innereffs) s.innereffs += e.ID ? 1 : 0;
  }
  s.fightingparameters = data.fightingparameters.size();
  for (const NumList& p : data.fightingparameters) s.fightingparameter_values += p.size();
  for (const TalentRecord& r : data.talents.records()) s.talent_levels += r.levels.size();
  for (const SummonExecRecord& r : data.summonexecs.records()) s.summonexecs_with_group += r.group ? 1 : 0;
  return s;
}

}  // namespace battleai
