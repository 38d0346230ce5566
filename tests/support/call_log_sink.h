// CallLogSink: the engine's event stream recorded into a CallLog, so that a
// battle played by the engine reads like the test host's call log and the
// same filters serve both.
//
// Each event is one entry `trace.<kind>(<tick>, <actor>, <other>, <id>, <a>,
// <b>, <code>[, <text>])`: the kind by its event log name ("hurt", "draw",
// ...), the fields in that order in the call log's rendering, the text only
// when it is not empty. Example: "trace.draw(3, 1, 0, 100, 42, 0, 0, executehurt)".
//
// Header only: the test host library does not depend on the engine.
#pragma once

#include "battleai/engine/trace.h"
#include "support/call_log.h"

namespace battleai::testing {

class CallLogSink : public engine::TraceSink {
 public:
  explicit CallLogSink(CallLog* log) : log_(log) {}

  void record(const engine::Event& e) override {
    if (!log_->enabled()) return;
    const std::string_view kind = engine::event_kind_name(e.kind);
    if (e.text.empty()) {
      log_->record(FormatCall("trace", kind, e.tick, e.actor, e.other, e.id, e.a, e.b, e.code));
    } else {
      log_->record(
          FormatCall("trace", kind, e.tick, e.actor, e.other, e.id, e.a, e.b, e.code, e.text));
    }
  }

 private:
  CallLog* log_;
};

}  // namespace battleai::testing
