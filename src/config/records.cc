// Record methods that read plain fields: the ignore set of a skill, the
// accessors by name, and the identifier index of loaded tables.
#include <algorithm>
#include <string>

#include "battleai/error.h"
#include "config/configtables.h"
#include "config/layouts.h"

namespace battleai {

// The binary search needs ignoreeffs in ascending order; in an unsorted list it could miss an
// effect that is there. An empty list ignores nothing.
bool SkillRecord::ignores_effect(double effect) const {
  return std::binary_search(ignoreeffs.begin(), ignoreeffs.end(), effect);
}

namespace {

bool holds(const ConfList<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The layout table is asked first, and a name found there answers even when its value is absent:
// "duration" on a record without conf 6 gives an empty value, not an error. Slots without an
// accessor name, such as hitexec1, are passed over there. Names known only to exist answer with
// of_other(), and the rest throw.
FieldValue HurtRecord::field(std::string_view name) const {
  bool found = false;
  const NumOrList v = config_internal::field_by_name(*this, name, found);
  if (found) return v;
  if (name == "hitexecs") return NumOrList::of_list(hitexecs);
  if ((name == "conf" && has_conf) || holds(otherfields, name)) return FieldValue::of_other();
  throw AssertionError("hurtdata method(" + std::string(name) + ") not found!");
}

// Unlike the conf fields, param and tok answer only when present; when absent they fall through to
// otherfields and then to the throw.
FieldValue EffectExecRecord::field(std::string_view name) const {
  bool found = false;
  const NumOrList v = config_internal::field_by_name(*this, name, found);
  if (found) return v;
  if (name == "param" && param.present()) return FieldValue::of_lists(param);
  if (name == "tok" && tok.present()) return FieldValue::of_lists(tok);
  if (name == "innereffs" || (name == "exec" && has_exec) || (name == "conf" && has_conf) ||
      holds(otherfields, name)) {
    return FieldValue::of_other();
  }
  throw AssertionError("effectexecdata method(" + std::string(name) + ") not found!");
}

// Gives the slot holding the id, or else the empty slot where it belongs. The loop ends only
// because the table is allocated and at most half full, so an empty slot always turns up.
std::size_t IdIndex::probe(double id) const {
  std::size_t i = id_hash(id) & mask_;
  while (slots_[i].index != kNone && slots_[i].id != id)
    i = (i + 1) & mask_;
  return i;
}

// Sizes for at least two slots per id, in powers of two so that the mask works: a count of 9 needs
// 18 slots and gets 32. The table never shrinks.
void IdIndex::reserve(std::size_t count) {
  std::size_t want = 16;
  while (want < count * 2)
    want *= 2;
  if (want <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(want, Slot{});
  mask_ = want - 1;
  // The new mask changes where ids land, so each used slot is probed afresh. The number of ids
  // stays the same, hence count_ is left alone.
  for (const Slot& s : old) {
    if (s.index != kNone) slots_[probe(s.id)] = s;
  }
}

// Growth comes before the probe because it moves the slots. With 16 slots the ninth id asks for 18
// and doubles the table to 32. RecordTable::commit relies on the returned index to spot a
// duplicate id and to point the id back at the earlier record.
std::uint32_t IdIndex::insert(double id, std::uint32_t index) {
  if ((count_ + 1) * 2 > slots_.size()) reserve(count_ + 1);
  Slot& s = slots_[probe(id)];
  const std::uint32_t before = s.index;
  if (before == kNone) ++count_;
  s.id = id;
  s.index = index;
  return before;
}

ConfigSummary summarize(const ConfigData& data) {
  ConfigSummary s;
  s.per_record = data.per_record;
  // Paired with kConfigTables by position, so both must keep the same order and a new table needs
  // an entry in each.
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
  for (std::size_t i = 0; i < kConfigTables.size(); ++i)
    s.tables[i] = {kConfigTables[i], counts[i]};
  data.skills.for_each([&](const SkillRecord& r) {
    s.skills_with_ignoreeffs += r.ignoreeffs.empty() ? 0 : 1;
    s.ignoreeffs += r.ignoreeffs.size();
  });
  data.hurts.for_each([&](const HurtRecord& r) {
    s.hitexecs += r.hitexecs.size();
    s.hurts_with_listed_hitexecs += r.morehitexecs.is_list() ? 1 : 0;
  });
  data.effects.for_each([&](const EffectExecRecord& r) {
    // Tests that an ID is present, not its value, so blocks without one are left out of the count.
    for (const InnerEffectRecord& e : r.innereffs)
      s.innereffs += e.ID ? 1 : 0;
  });
  s.fightingparameters = data.fightingparameters.size();
  for (const NumList& p : data.fightingparameters)
    s.fightingparameter_values += p.size();
  data.talents.for_each([&](const TalentRecord& r) { s.talent_levels += r.levels.size(); });
  data.summonexecs.for_each(
      [&](const SummonExecRecord& r) { s.summonexecs_with_group += r.group ? 1 : 0; });
  return s;
}

}  // namespace battleai
