// Counts that layer-run effects keep on a character: tags with counts and
// named counters under index keys. A count never goes below 0.
#pragma once

#include <span>

#include "battleai/host/objects.h"

namespace battleai {

struct InnerEffectRecord;
class Layer;

// Raises the count of tag `tag` by one, from 0 when the tag is absent.
void raise_tag(Character* character, Key tag);
// Lowers it by one; the tag is erased when its count would be 0 or below.
void lower_tag(Character* character, Key tag);

// Raises the counter `key` under `index` by one.
void raise_counter(Character* character, Key key, std::span<const double> index);
// Lowers it by one, not below 0.
void lower_counter(Character* character, Key key, std::span<const double> index);

// The counters of inner effects that effects 306 and 307 keep: `key` under
// each pair (effect exec record id, inner effect number) of the record's
// params, each floored. Raising also asks the host to dispel that inner
// effect from the target when `dispel` is set.
void raise_innereffect_counts(Layer& layer, Character* target, const InnerEffectRecord& record,
                              Key key, bool dispel);
void lower_innereffect_counts(Character* target, const InnerEffectRecord& record, Key key);

}  // namespace battleai
