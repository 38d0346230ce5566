// Batches of battles on several threads, their report and shard merging.
#include "battleai/engine/batch.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "battleai/config/loadconfig.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/numbertext.h"
#include "battleai/error.h"
#include "world.h"

namespace battleai::engine {

namespace {

// What one battle adds to the statistics.
struct Outcome {
  std::uint64_t seed = 0;
  std::string fault;  // empty: played to its end
  int winner = 0;
  double ticks = 0;
  std::map<double, double> hurt_by_skill;
  std::vector<CharacterResult> characters;
};

// A number as the batch result's JSON holds it (merge reads it back to the
// same double).
std::string number(double v) {
  std::string out;
  append_json_number_text(out, v);
  return out;
}

// The totals of (myid, summon, unit id), made on first use.
BatchCharacter& slot(std::vector<BatchCharacter>& list, const BatchCharacter& key) {
  auto less = [](const BatchCharacter& a, const BatchCharacter& b) {
    if (a.myid != b.myid) return a.myid < b.myid;
    if (a.summon != b.summon) return !a.summon;
    return a.id < b.id;
  };
  auto it = std::lower_bound(list.begin(), list.end(), key, less);
  if (it == list.end() || less(key, *it)) {
    BatchCharacter fresh;
    fresh.myid = key.myid;
    fresh.id = key.id;
    fresh.name = key.name;
    fresh.side = key.side;
    fresh.summon = key.summon;
    it = list.insert(it, fresh);
  }
  return *it;
}

void add_totals(BatchCharacter& into, const BatchCharacter& c) {
  into.count += c.count;
  into.hurt_dealt += c.hurt_dealt;
  into.hurt_taken += c.hurt_taken;
  into.heals_given += c.heals_given;
  into.heals_received += c.heals_received;
  into.kills += c.kills;
  into.ultras += c.ultras;
  into.deaths += c.deaths;
  for (const auto& [skill, hurt] : c.hurt_by_skill)
    into.hurt_by_skill[skill] += hurt;
}

// One battle's character as totals, under its scenario character.
// A battle's number as it enters the sums: on the grid of 1/1024 (whole
// numbers, the sample's, are kept as they are). Sums of such numbers are
// exact below 2^43 in any order and grouping, so neither the threads nor the
// shards show in them even where a configuration yields fractions.
double on_grid(double v) {
  return std::round(v * 1024) / 1024;
}

BatchCharacter totals_of(const std::vector<CharacterResult>& all, const CharacterResult& c) {
  BatchCharacter t;
  t.myid = c.myid;
  t.id = c.id;
  t.name = c.name;
  t.side = c.side;
  t.summon = c.summon;
  if (c.summon) {
    // Up the chain of summoners to a scenario character (a bounded walk).
    double root = c.summoner;
    for (std::size_t step = 0; step < all.size(); ++step) {
      auto it = std::find_if(all.begin(), all.end(),
                             [&](const CharacterResult& o) { return o.myid == root; });
      if (it == all.end() || !it->summon) break;
      root = it->summoner;
    }
    t.myid = root;
  }
  t.count = 1;
  t.hurt_dealt = on_grid(c.hurt_dealt);
  t.hurt_taken = on_grid(c.hurt_taken);
  t.heals_given = on_grid(c.heals_given);
  t.heals_received = on_grid(c.heals_received);
  t.kills = on_grid(c.kills);
  t.ultras = on_grid(c.ultras);
  t.deaths = on_grid(c.deaths);
  for (const auto& [skill, hurt] : c.hurt_by_skill)
    t.hurt_by_skill[skill] = on_grid(hurt);
  return t;
}

// A JSON string: quotes, backslashes and control characters escaped.
void append_string(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  out += '"';
}

void add(BatchResult& into, const Outcome& o) {
  if (!o.fault.empty()) {
    into.faults.push_back({o.seed, o.ticks, o.fault});
    return;
  }
  into.battles += 1;
  if (o.winner == kOur) {
    into.wins_our += 1;
  } else if (o.winner == kEnemy) {
    into.wins_enemy += 1;
  } else {
    into.draws += 1;
  }
  into.ticks_sum += o.ticks;
  into.ticks_sq_sum += o.ticks * o.ticks;
  for (const auto& [skill, hurt] : o.hurt_by_skill)
    into.hurt_by_skill[skill] += on_grid(hurt);
  for (const CharacterResult& c : o.characters) {
    const BatchCharacter t = totals_of(o.characters, c);
    add_totals(slot(into.characters, t), t);
  }
}

}  // namespace

BatchResult run_batch(const Scenario& scenario, const BatchOptions& options) {
  if (options.shards == 0 || options.shard == 0 || options.shard > options.shards)
    throw ScenarioError("shard " + std::to_string(options.shard) + "/" +
                        std::to_string(options.shards) + ": expected K/N with 1 <= K <= N");
  const std::uint64_t first_seed = options.first_seed.value_or(scenario.seed);
  if (options.seeds > 0 && options.seeds - 1 > UINT64_MAX - first_seed)
    throw ScenarioError("first seed " + std::to_string(first_seed) + " and " +
                        std::to_string(options.seeds) + " seeds: the seeds run past 2^64 - 1");
  // The shard's seeds: every index i with i % shards == shard - 1.
  std::vector<std::uint64_t> indexes;
  for (std::uint64_t i = options.shard - 1; i < options.seeds; i += options.shards)
    indexes.push_back(i);

  BattleOptions battle_options;
  SilentConsole silent;
  battle_options.config = load_config(scenario.configfolder, nullptr, &silent);
  std::vector<Outcome> outcomes(indexes.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> done{0};
  std::mutex error_mutex;
  std::exception_ptr error;

  auto worker = [&] {
    LayerSlot slot;  // this thread's layer, booted by its first battle
    for (;;) {
      const std::size_t k = next.fetch_add(1);
      if (k >= indexes.size()) return;
      outcomes[k].seed = first_seed + indexes[k];
      try {
        BattleOptions o = battle_options;
        o.seed = outcomes[k].seed;
        if (!options.layer_per_battle) o.slot = &slot;
        Battle battle(scenario, o);
        const BattleResult& r = battle.run();
        outcomes[k].fault = r.fault;
        outcomes[k].winner = r.winner;
        outcomes[k].ticks = r.ticks;
        outcomes[k].hurt_by_skill = r.hurt_by_skill;
        outcomes[k].characters = r.characters;
      } catch (const AssertionError& e) {  // while the battle was set up
        outcomes[k].fault = e.what();
      } catch (...) {
        const std::lock_guard<std::mutex> lock(error_mutex);
        if (!error) error = std::current_exception();
        next.store(indexes.size());
      }
      done.fetch_add(1);
    }
  };
  const unsigned threads = std::max(1u, std::min<unsigned>(options.threads, 256));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t)
    pool.emplace_back(worker);
  if (options.progress) {
    // The calling thread reports while the pool plays, then plays too.
    std::thread reporter([&] {
      std::uint64_t last = ~0ULL;
      while (done.load() < indexes.size() && !error) {
        const std::uint64_t now = done.load();
        if (now != last) options.progress(now, indexes.size());
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    worker();
    for (std::thread& t : pool)
      t.join();
    reporter.join();
    options.progress(done.load(), indexes.size());
  } else {
    worker();
    for (std::thread& t : pool)
      t.join();
  }
  if (error) std::rethrow_exception(error);

  BatchResult result;
  result.scenario = scenario.name;
  const ScenarioSource source = scenario_source(scenario);
  result.scenario_hash = source.hash;
  result.config_hash = source.config_hash;
  result.legacy_results = scenario.legacy_results;
  result.first_seed = first_seed;
  result.seeds = options.seeds;
  result.shards = options.shards;
  result.shards_done = {options.shard};
  for (std::size_t k = 0; k < outcomes.size(); ++k) {
    add(result, outcomes[k]);       // in seed order
    if (outcomes[k].fault.empty())  // a stopped battle is in `faults` alone
      result.outcomes.push_back({outcomes[k].seed, outcomes[k].winner, outcomes[k].ticks});
  }
  return result;
}

BatchResult merge_batches(const std::vector<BatchResult>& parts) {
  if (parts.empty()) throw ScenarioError("merge: no results");
  BatchResult out;
  out.scenario = parts.front().scenario;
  out.scenario_hash = parts.front().scenario_hash;
  out.config_hash = parts.front().config_hash;
  out.legacy_results = parts.front().legacy_results;
  out.first_seed = parts.front().first_seed;
  out.seeds = parts.front().seeds;
  out.shards = parts.front().shards;
  for (const BatchResult& p : parts) {
    if (p.scenario_hash != out.scenario_hash || p.config_hash != out.config_hash)
      throw ScenarioError("merge: results of different scenario files or configurations");
    if (p.scenario != out.scenario || p.first_seed != out.first_seed || p.seeds != out.seeds ||
        p.shards != out.shards || p.legacy_results != out.legacy_results)
      throw ScenarioError(
          "merge: results of different runs (scenario, seeds, shard count or results mode)");
    for (std::uint64_t s : p.shards_done) {
      if (std::find(out.shards_done.begin(), out.shards_done.end(), s) != out.shards_done.end())
        throw ScenarioError("merge: shard " + std::to_string(s) + " given twice");
      out.shards_done.push_back(s);
    }
    out.battles += p.battles;
    out.wins_our += p.wins_our;
    out.wins_enemy += p.wins_enemy;
    out.draws += p.draws;
    out.ticks_sum += p.ticks_sum;
    out.ticks_sq_sum += p.ticks_sq_sum;
    for (const auto& [skill, hurt] : p.hurt_by_skill)
      out.hurt_by_skill[skill] += hurt;
    for (const BatchCharacter& c : p.characters)
      add_totals(slot(out.characters, c), c);
    out.outcomes.insert(out.outcomes.end(), p.outcomes.begin(), p.outcomes.end());
    out.faults.insert(out.faults.end(), p.faults.begin(), p.faults.end());
  }
  std::sort(out.shards_done.begin(), out.shards_done.end());
  std::sort(out.outcomes.begin(), out.outcomes.end(),
            [](const BatchOutcome& a, const BatchOutcome& b) { return a.seed < b.seed; });
  std::stable_sort(out.faults.begin(), out.faults.end(),
                   [](const BatchFault& a, const BatchFault& b) { return a.seed < b.seed; });
  // Every shard present: the result is the whole run's, as one run gives it.
  bool whole = out.shards_done.size() == out.shards;
  for (std::size_t i = 0; whole && i < out.shards_done.size(); ++i)
    whole = out.shards_done[i] == i + 1;
  if (whole) {
    out.shards = 1;
    out.shards_done = {1};
  }
  return out;
}

Interval wilson95(std::uint64_t wins, std::uint64_t n) {
  if (n == 0) return {0, 1};
  const double z = 1.959963984540054;
  const double nn = static_cast<double>(n);
  const double p = static_cast<double>(wins) / nn;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
  const double half = z * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string format_batch(const BatchResult& r) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "batch %s: %llu battles (seeds %llu to %llu", r.scenario.c_str(),
                static_cast<unsigned long long>(r.battles),
                static_cast<unsigned long long>(r.first_seed),
                static_cast<unsigned long long>(r.first_seed + (r.seeds > 0 ? r.seeds - 1 : 0)));
  out += line;
  if (r.shards > 1) {
    out += ", shards";
    for (std::uint64_t s : r.shards_done)
      out += " " + std::to_string(s);
    out += " of " + std::to_string(r.shards);
  }
  out += r.legacy_results ? "), legacy results\n" : ")\n";
  const struct {
    const char* name;
    std::uint64_t count;
  } rows[] = {
      {"our side wins", r.wins_our}, {"enemy side wins", r.wins_enemy}, {"no winner", r.draws}};
  for (const auto& row : rows) {
    const double rate = r.battles > 0 ? static_cast<double>(row.count) / r.battles : 0;
    const Interval ci = wilson95(row.count, r.battles);
    std::snprintf(line, sizeof line, "  %-16s %6llu  %6.2f%%  (95%% CI %.2f%% to %.2f%%)\n",
                  row.name, static_cast<unsigned long long>(row.count), 100 * rate, 100 * ci.low,
                  100 * ci.high);
    out += line;
  }
  const double n = static_cast<double>(r.battles);
  const double mean = n > 0 ? r.ticks_sum / n : 0;
  const double var = n > 1 ? std::max(0.0, (r.ticks_sq_sum - n * mean * mean) / (n - 1)) : 0;
  std::snprintf(line, sizeof line, "  duration         mean %.1f ticks, standard deviation %.1f\n",
                mean, std::sqrt(var));
  out += line;
  double total = 0;
  for (const auto& [skill, hurt] : r.hurt_by_skill)
    total += hurt;
  out += "  hurt by skill (share of all hurt dealt)\n";
  for (const auto& [skill, hurt] : r.hurt_by_skill) {
    std::snprintf(line, sizeof line, "    %-8s %14.0f  %6.2f%%\n",
                  skill > 0 ? number_text(skill).c_str() : "effects", hurt,
                  total > 0 ? 100 * hurt / total : 0);
    out += line;
  }
  if (!r.faults.empty()) {
    std::snprintf(line, sizeof line, "  stopped by a fault: %zu battle%s (not counted above)\n",
                  r.faults.size(), r.faults.size() == 1 ? "" : "s");
    out += line;
    for (const BatchFault& f : r.faults) {
      out +=
          "    seed " + std::to_string(f.seed) + ", tick " + number_text(f.tick) + ": " + f.message;
      out += '\n';
    }
  }
  return out;
}

std::string batch_to_json(const BatchResult& r) {
  std::string out = "{\"format\":\"battleai-batch\",\"version\":1,\"scenario\":";
  append_string(out, r.scenario);
  out += ",\"scenario_hash\":\"" + DigestSink::hex(r.scenario_hash) + "\"";
  out += ",\"config_hash\":\"" + DigestSink::hex(r.config_hash) + "\"";
  out += ",\"legacy_results\":" + std::string(r.legacy_results ? "true" : "false");
  out += ",\"first_seed\":" + std::to_string(r.first_seed);
  out += ",\"seeds\":" + std::to_string(r.seeds);
  out += ",\"shards\":" + std::to_string(r.shards);
  out += ",\"shards_done\":[";
  for (std::size_t i = 0; i < r.shards_done.size(); ++i)
    out += (i > 0 ? "," : "") + std::to_string(r.shards_done[i]);
  out += "],\"battles\":" + std::to_string(r.battles);
  out += ",\"wins_our\":" + std::to_string(r.wins_our);
  out += ",\"wins_enemy\":" + std::to_string(r.wins_enemy);
  out += ",\"draws\":" + std::to_string(r.draws);
  out += ",\"ticks_sum\":" + number(r.ticks_sum);
  out += ",\"ticks_sq_sum\":" + number(r.ticks_sq_sum);
  out += ",\"hurt_by_skill\":[";
  bool first = true;
  for (const auto& [skill, hurt] : r.hurt_by_skill) {
    out += (first ? "[" : ",[") + number(skill) + "," + number(hurt) + "]";
    first = false;
  }
  out += "],\"characters\":[";
  for (std::size_t i = 0; i < r.characters.size(); ++i) {
    const BatchCharacter& c = r.characters[i];
    out += i > 0 ? ",{" : "{";
    out += "\"myid\":" + number(c.myid) + ",\"id\":" + number(c.id) + ",\"name\":";
    append_string(out, c.name);
    out += ",\"side\":" + std::to_string(c.side);
    out += ",\"summon\":" + std::string(c.summon ? "true" : "false");
    const struct {
      const char* key;
      double value;
    } fields[] = {{"count", c.count},
                  {"hurt_dealt", c.hurt_dealt},
                  {"hurt_taken", c.hurt_taken},
                  {"heals_given", c.heals_given},
                  {"heals_received", c.heals_received},
                  {"kills", c.kills},
                  {"ultras", c.ultras},
                  {"deaths", c.deaths}};
    for (const auto& f : fields)
      out += std::string(",\"") + f.key + "\":" + number(f.value);
    out += ",\"hurt_by_skill\":[";
    bool first_skill = true;
    for (const auto& [skill, hurt] : c.hurt_by_skill) {
      out += (first_skill ? "[" : ",[") + number(skill) + "," + number(hurt) + "]";
      first_skill = false;
    }
    out += "]}";
  }
  // Each seed's battle: [seed, winner, ticks].
  out += "],\"outcomes\":[";
  for (std::size_t i = 0; i < r.outcomes.size(); ++i) {
    const BatchOutcome& o = r.outcomes[i];
    out += (i > 0 ? ",[" : "[") + std::to_string(o.seed) + "," + std::to_string(o.winner) + "," +
           number(o.ticks) + "]";
  }
  // Each stopped battle: [seed, tick, message].
  out += "],\"faults\":[";
  for (std::size_t i = 0; i < r.faults.size(); ++i) {
    const BatchFault& f = r.faults[i];
    out += (i > 0 ? ",[" : "[") + std::to_string(f.seed) + "," + number(f.tick) + ",";
    append_string(out, f.message);
    out += "]";
  }
  out += "]}\n";
  return out;
}

BatchResult batch_from_json(const std::string& file, const std::string& text) {
  auto fail = [&](const std::string& field) -> void {
    throw ScenarioError(file + ": " + field + ": missing or of the wrong kind");
  };
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text).get(root) || !root.is_object())
    throw ScenarioError(file + ": not a batch result (JSON object)");
  BatchResult r;
  std::uint64_t version = 1;  // results written before the version was kept are version 1
  if (root["version"].error() != simdjson::NO_SUCH_FIELD && root["version"].get(version))
    fail("version");
  if (version != 1) {
    throw ScenarioError(file + ": version " + std::to_string(version) +
                        " of the batch result; this program reads version 1");
  }
  std::string_view name;
  if (root["scenario"].get(name)) fail("scenario");
  const std::pair<const char*, std::uint64_t*> hashes[] = {{"scenario_hash", &r.scenario_hash},
                                                           {"config_hash", &r.config_hash}};
  for (const auto& [field, value] : hashes) {
    std::string_view hex;
    if (root[field].error() == simdjson::NO_SUCH_FIELD) continue;  // older results
    if (root[field].get(hex) || !parse_hex64(hex, *value)) fail(field);
  }
  if (root["legacy_results"].error() != simdjson::NO_SUCH_FIELD &&  // older results: false
      root["legacy_results"].get(r.legacy_results))
    fail("legacy_results");
  r.scenario = std::string(name);
  auto whole = [&](const char* field, std::uint64_t& out) {
    if (root[field].get(out)) fail(field);
  };
  whole("first_seed", r.first_seed);
  whole("seeds", r.seeds);
  whole("shards", r.shards);
  whole("battles", r.battles);
  whole("wins_our", r.wins_our);
  whole("wins_enemy", r.wins_enemy);
  whole("draws", r.draws);
  if (root["ticks_sum"].get(r.ticks_sum)) fail("ticks_sum");
  if (root["ticks_sq_sum"].get(r.ticks_sq_sum)) fail("ticks_sq_sum");
  simdjson::dom::array done;
  if (root["shards_done"].get(done)) fail("shards_done");
  for (simdjson::dom::element e : done) {
    std::uint64_t s = 0;
    if (e.get(s)) fail("shards_done");
    r.shards_done.push_back(s);
  }
  simdjson::dom::array hurts;
  if (root["hurt_by_skill"].get(hurts)) fail("hurt_by_skill");
  for (simdjson::dom::element e : hurts) {
    simdjson::dom::array pair;
    double skill = 0, hurt = 0;
    if (e.get(pair) || pair.size() != 2 || pair.at(0).get(skill) || pair.at(1).get(hurt))
      fail("hurt_by_skill");
    r.hurt_by_skill[skill] += hurt;
  }
  // Absent in results written before they were kept.
  simdjson::dom::array characters;
  if (root["characters"].get(characters) == simdjson::SUCCESS) {
    for (simdjson::dom::element e : characters) {
      BatchCharacter c;
      std::string_view cname;
      bool summon = false;
      std::int64_t side = 0;
      if (e["myid"].get(c.myid) || e["id"].get(c.id) || e["name"].get(cname) ||
          e["side"].get(side) || e["summon"].get(summon))
        fail("characters");
      c.name = std::string(cname);
      c.side = static_cast<int>(side);
      c.summon = summon;
      const struct {
        const char* key;
        double* value;
      } fields[] = {{"count", &c.count},
                    {"hurt_dealt", &c.hurt_dealt},
                    {"hurt_taken", &c.hurt_taken},
                    {"heals_given", &c.heals_given},
                    {"heals_received", &c.heals_received},
                    {"kills", &c.kills},
                    {"ultras", &c.ultras},
                    {"deaths", &c.deaths}};
      for (const auto& f : fields) {
        if (e[f.key].get(*f.value)) fail(std::string("characters.") + f.key);
      }
      simdjson::dom::array skills;
      if (e["hurt_by_skill"].get(skills)) fail("characters.hurt_by_skill");
      for (simdjson::dom::element s : skills) {
        simdjson::dom::array pair;
        double skill = 0, hurt = 0;
        if (s.get(pair) || pair.size() != 2 || pair.at(0).get(skill) || pair.at(1).get(hurt))
          fail("characters.hurt_by_skill");
        c.hurt_by_skill[skill] += hurt;
      }
      add_totals(slot(r.characters, c), c);
    }
  }
  simdjson::dom::array outcomes;
  if (root["outcomes"].get(outcomes) == simdjson::SUCCESS) {
    for (simdjson::dom::element e : outcomes) {
      simdjson::dom::array triple;
      BatchOutcome o;
      std::int64_t winner = 0;
      if (e.get(triple) || triple.size() != 3 || triple.at(0).get(o.seed) ||
          triple.at(1).get(winner) || triple.at(2).get(o.ticks))
        fail("outcomes");
      o.winner = static_cast<int>(winner);
      r.outcomes.push_back(o);
    }
    std::sort(r.outcomes.begin(), r.outcomes.end(),
              [](const BatchOutcome& a, const BatchOutcome& b) { return a.seed < b.seed; });
  }
  simdjson::dom::array faults;  // absent in results written before faults were kept
  if (root["faults"].get(faults) == simdjson::SUCCESS) {
    for (simdjson::dom::element e : faults) {
      simdjson::dom::array triple;
      BatchFault f;
      std::string_view message;
      if (e.get(triple) || triple.size() != 3 || triple.at(0).get(f.seed) ||
          triple.at(1).get(f.tick) || triple.at(2).get(message))
        fail("faults");
      f.message = std::string(message);
      r.faults.push_back(std::move(f));
    }
  }
  return r;
}

}  // namespace battleai::engine
