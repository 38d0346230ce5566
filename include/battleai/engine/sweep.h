// Sweeps: one batch per value of one or more configuration fields, the
// configuration changed in memory (the files are never written), and the
// win rate against the value.
//
// A setting is "TABLE/ID/FIELD=FROM:TO:STEP": the table's file name without
// ".txt" ("_skill_hurt"), the record's id, and the field: a name of the
// table's `conf` (fields.h: "baseapfactor"), a `conf` position ("10"), a
// position in another list of the record ("exe:3"), or a named field that
// holds a number ("inherit"). The values run FROM, FROM + STEP, ... up to
// TO (within a millionth of a step). With several settings point i sets
// each field to its i-th value, so they must have as many values.
//
// Every point plays the same seeds; a point's statistics are those of
// run_batch, so the sweep does not depend on the threads, and shards of a
// sweep (BatchOptions::shard) merge to the whole sweep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battleai/engine/batch.h"

namespace battleai::engine {

struct SweepSetting {
  std::string text;    // as given
  std::string table;   // "_skill_hurt"
  std::string record;  // "20014"
  std::string key;     // "conf", "exe", or a named field
  int position = 0;    // 1-based in the list of `key`; 0: `key` holds a number
  std::string field;   // the field as given ("baseapfactor")
  std::vector<double> values;
};

// Reads one setting; throws ScenarioError naming it when it is malformed,
// names a field no table has, or holds no value or more than 1000.
SweepSetting parse_sweep_setting(const std::string& text);

struct SweepPoint {
  std::vector<double> values;  // one per setting
  BatchResult result;
};

struct SweepResult {
  std::string scenario;
  std::vector<SweepSetting> settings;
  std::vector<SweepPoint> points;
};

// Plays the sweep. Throws ScenarioError when a setting's record or field is
// not in the configuration, and what run_batch throws.
SweepResult run_sweep(const Scenario& scenario, const std::vector<SweepSetting>& settings,
                      const BatchOptions& options);

// The value of the first setting where our side's win rate crosses 50%
// between two neighbouring points (straight between them), if it does.
std::optional<double> crossing50(const SweepResult& sweep);

// Text: one line per point (values, win rates with intervals, duration).
std::string format_sweep(const SweepResult& sweep);

// JSON: {"format":"battleai-sweep","version":1,"scenario","settings":[text,
// ...],"points":[{"values":[...],"result":BATCH RESULT}, ...]}.
std::string sweep_to_json(const SweepResult& sweep);
SweepResult sweep_from_json(const std::string& file, const std::string& text);
// Combines shards of one sweep point by point (merge_batches).
SweepResult merge_sweeps(const std::vector<SweepResult>& parts);

// The page: win rate against the value with its 95% band, the crossing,
// and the table of points.
std::string sweep_html(const std::string& label, const SweepResult& sweep);

}  // namespace battleai::engine
