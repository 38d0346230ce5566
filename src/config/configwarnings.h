// The warning pass of a configuration check: references between records
// that lead nowhere, records that nothing reaches and identifiers that no
// lookup can find. None of these stops a load (a missing record reads as
// nil and the layer gives up quietly), so they are warnings.
#pragma once

#include <string>
#include <vector>

#include "config/configtables.h"

namespace battleai::config_internal {

// Appends one line per finding to `warnings`, table by table in load order,
// each naming the file (under `folder`), the record and the field.
void config_warnings(const ConfigData& data, const std::string& folder,
                     std::vector<std::string>& warnings);

}  // namespace battleai::config_internal
