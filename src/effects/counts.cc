/*
 * Keeps nested counts on a character, so that an effect applied twice stays in force until both
 * are taken off. Tags and indexed values each have a raise and a lower that must be called in
 * pairs. The inner effect functions apply the indexed counters to each pair of numbers in a
 * record's params.
 */
#include "effects/counts.h"

#include <array>
#include <cmath>

#include "battleai/config/records.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "common/services.h"

namespace battleai {

void raise_tag(Character* character, Key tag) {
  const double count = character->get_tag(tag);
  character->set_tag(tag, count + 1);
}

// Going from 2 to 1 stores 1, while going from 1 to 0 erases the tag, so no zero count is left
// behind.
void lower_tag(Character* character, Key tag) {
  const double count = character->get_tag(tag) - 1;
  if (count <= 0) {
    character->erase_tag(tag);
  } else {
    character->set_tag(tag, count);
  }
}

void raise_counter(Character* character, Key key, std::span<const double> index) {
  const double count = character->get_val(key, index);
  character->set_val(key, index, count + 1);
}

// Stops at 0, so a surplus lower cannot cancel a later raise. Unlike a tag, the entry stays,
// holding 0.
void lower_counter(Character* character, Key key, std::span<const double> index) {
  const double count = character->get_val(key, index) - 1;
  character->set_val(key, index, count < 0 ? 0 : count);
}

namespace {

// The pair `pair` of the params: (effect exec record id, inner effect
// number), floored; a last number without its partner is no pair.
std::array<double, 2> pair_at(const InnerEffectRecord& record, std::size_t pair) {
  // With params 101.5, 2, 300, pair 0 gives {101, 2}; the callers halve the size to 1, so 300 is
  // never read.
  return {std::floor(record.params[2 * pair]), std::floor(record.params[2 * pair + 1])};
}

}  // namespace

void raise_innereffect_counts(Layer& layer, Character* target, const InnerEffectRecord& record,
                              Key key, bool dispel) {
  for (std::size_t pair = 0; pair < record.params.size() / 2; ++pair) {
    const std::array<double, 2> index = pair_at(record, pair);
    // Counted before the dispel, so the raised count is already in place when the caster is
    // called.
    raise_counter(target, key, index);
    if (dispel) {
      aieffectcaster(layer).dispel_innereffect(target, index[0], clamp_cast<int>(index[1]));
    }
  }
}

// Needs the same record and key as the raise to reach the same counters. Effects dispelled by the
// raise are not brought back.
void lower_innereffect_counts(Character* target, const InnerEffectRecord& record, Key key) {
  for (std::size_t pair = 0; pair < record.params.size() / 2; ++pair) {
    const std::array<double, 2> index = pair_at(record, pair);
    lower_counter(target, key, index);
  }
}

}  // namespace battleai
