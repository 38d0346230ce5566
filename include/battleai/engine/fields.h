// Names of the configuration fields: for each table, the `conf` positions
// that something reads and the name they go by ("baseapfactor" is position
// 10 of a `_skill_hurt` record). Reports, the field diff and sweeps name
// fields by these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace battleai::engine {

// The name of `conf` position `position` (1-based) of `table` ("_skill_hurt"),
// or empty when nothing reads it by a name.
std::string_view conf_field_name(std::string_view table, int position);
// The position of a named `conf` field of `table`, or 0.
int conf_field_position(std::string_view table, std::string_view name);
// "conf 10 baseapfactor", "conf 3", "exe 2": a field of `key` at a position.
std::string field_label(std::string_view table, std::string_view key, int position);

// Values a designer cannot have meant, one line each naming the file, the
// record and the field: negative factors of the hurt formula
// (baseapfactor, apbonus, baseextrahurt, extrahurtbonus), chances above
// 100 (hitexecparam of a chance condition, dtrate), and exec ids of the
// wrong class for their slot (a projectile's energyexec that is no hurt
// exec, a skill's `exe` id of no class). Files that do not read as JSON
// objects are left to the configuration check.
std::vector<std::string> design_warnings(const std::string& folder);

}  // namespace battleai::engine
