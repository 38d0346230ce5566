// Batch result files from elsewhere, as merge and report read them: the
// input is the text of a result. A refusal (ScenarioError) is clean; a
// result that is accepted must write back to JSON that reads as itself,
// merge, and make a report page and a text without a control character
// from the input. Anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battleai/engine/batch.h"
#include "battleai/engine/report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace battleai::engine;
  const std::string text(reinterpret_cast<const char*>(data), size);
  BatchResult r;
  try {
    r = batch_from_json("fuzz.json", text);
  } catch (const ScenarioError&) {
    return 0;
  }
  const std::string json = batch_to_json(r);
  if (batch_to_json(batch_from_json("again.json", json)) != json) std::abort();
  if (batch_to_json(merge_batches({r}, {"fuzz.json"})).empty()) std::abort();
  const std::string page = report_html({{"fuzz.json", r}, {"again.json", r}});
  if (page.find('\0') != std::string::npos || page.find('\x1b') != std::string::npos) std::abort();
  const std::string summary = format_batch(r);
  if (summary.find('\0') != std::string::npos || summary.find('\x1b') != std::string::npos)
    std::abort();
  return 0;
}
