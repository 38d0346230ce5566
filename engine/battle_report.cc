// The page of one battle, from its event log.
#include "battleai/engine/report.h"

namespace battleai::engine {

std::string battle_report_html(const std::string& label, const std::string&) {
  throw ScenarioError(label + ": the page of one battle is not written yet");
}

}  // namespace battleai::engine
