// The opening that layer-run effects share when an inner effect enters:
//   1. a debuffed inner effect does not take hold;
//   2. inner effects of the same type are cleaned up;
//   3. hit labels are switched off for this inner effect;
//   4. the inner effect's cooldown starts on its target;
//   5. the change value is set, for effects that use one.
// Effects that deviate say so in their Opening, so that each on_enter states
// its opening in one line.
#pragma once

#include "battleai/config/records.h"
#include "battleai/host/objects.h"

namespace battleai {

class Layer;

// The change value stored when the record field it comes from is absent. No
// side, skill type or other value that an effect compares its change value
// with takes it, so an absent field matches nothing.
inline constexpr double kAbsentChangeValue = -1000000;

// The change value an inner effect starts with.
using ChangeValueRule = double (*)(InnerEffect* innereffect, const InnerEffectRecord& record);

// `changevalue` + `levelup` x the inner effect's skill level.
double default_changevalue(InnerEffect* innereffect, const InnerEffectRecord& record);
// `changevalue` alone.
double record_changevalue(InnerEffect* innereffect, const InnerEffectRecord& record);

// Where the change value is set.
enum class ChangeValueAt {
  kLast,            // step 5
  kBeforeHitLabel,  // after the same-type clean, before step 3
  kBeforeCooldown,  // before step 4
};

struct Opening {
  // Step 5; nullptr leaves the change value alone.
  ChangeValueRule changevalue = nullptr;
  ChangeValueAt changevalue_at = ChangeValueAt::kLast;
  bool clean_same_type = true;  // step 2
  bool ignore_hitlabel = true;  // step 3
  // Checked after step 1; false makes the inner effect not take hold.
  bool (*may_enter)(Layer& layer, InnerEffect* innereffect) = nullptr;
  // The effect's own work that comes before steps 3 and 4.
  void (*before_hitlabel)(Layer& layer, InnerEffect* innereffect) = nullptr;
};

// Runs the opening; false when the inner effect does not take hold. Reads
// the inner effect record only when a change value is set.
bool open_innereffect(Layer& layer, InnerEffect* innereffect, const Opening& opening = {});

}  // namespace battleai
