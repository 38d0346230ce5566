// Whole battles over random configurations: the input bytes choose a small
// configuration (four units and a summon, eight skills whose execs are of
// every class, hurts, effect execs with inner effects among those the
// engine and the layer run, projectiles, summon execs), written in memory
// and loaded in file mode, and a scenario of one to three characters a side
// in one or two waves, played for 10 to 40 ticks. The battle must keep
// the engine's invariants (tests/support/battle_invariants.h) and a second
// play must give the same digest. ConfigError (a configuration that does
// not load) is a clean refusal; anything else is a fault. A layer
// assertion, or a tick past the execution budget, that stops the battle is
// an outcome like any other, and must stop the replay the same way.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "battleai/config/configdata.h"
#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/error.h"
#include "fuzz_support.h"
#include "support/battle_invariants.h"

namespace {

using namespace battleai;
using engine::Scenario;

// The ids here tie the tables together: each table writes its rows at base plus index, and exec()
// and skill() draw references from the same bases and counts, so a reference made through them
// names an existing row. scenario() picks from this list with below(4), so that number has to
// follow its length.
constexpr int kUnits[] = {201, 202, 203, 204};
constexpr int kSummonUnit = 7101;
constexpr int kSkills = 8;       // 2001 ...
constexpr int kHurts = 6;        // 20001 ...
constexpr int kEffects = 6;      // 50001 ...
constexpr int kProjectiles = 2;  // 40001 ...
constexpr int kSummons = 2;      // 60001 ...
constexpr int kMove = 30001;     // move execs have no record

// Inner effect numbers: run by the engine (266 vertigo; others by their
// target attribute) and by the layer's modules.
constexpr int kInnerEffects[] = {266, 101, 117, 121, 125, 126, 150, 273, 282, 283, 284, 285, 286,
                                 287, 288, 289, 290, 291, 292, 293, 294, 295, 297, 299, 300, 301,
                                 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 400};
constexpr int kCastConditions[] = {0, 2, 3, 6, 7, 9, 11, 12, 13, 15, 16, 17, 18, 19, 20};
// skills() takes half its search types from this list and half from 0 to 60, so 1036 can only come
// from here.
constexpr int kSearchTypes[] = {0, 1, 2, 3, 5, 8, 36, 1036};

class Maker {
 public:
  Maker(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  // Gives 0 to n - 1, and n must be at least 1, since the provider aborts on an inverted range. To
  // draw a count up to and including `most`, callers pass most + 1.
  int below(int n) { return in_.ConsumeIntegralInRange<int>(0, n - 1); }
  int range(int low, int high) { return in_.ConsumeIntegralInRange<int>(low, high); }
  bool coin() { return in_.ConsumeBool(); }
  template <std::size_t N>
  int one_of(const int (&list)[N]) {
    return list[static_cast<std::size_t>(below(static_cast<int>(N)))];
  }

  // Any exec id of the configuration, or 0.
  int exec() {
    // Each id class gets one case in six. The last case gives 0 a third of the time, about 1 in 18
    // overall, and otherwise a second chance at a hurt.
    switch (below(6)) {
      case 0:
        return 20001 + below(kHurts);
      case 1:
        return 50001 + below(kEffects);
      case 2:
        return 40001 + below(kProjectiles);
      case 3:
        return kMove;
      case 4:
        return 60001 + below(kSummons);
      default:
        return below(3) == 0 ? 0 : 20001 + below(kHurts);
    }
  }
  int skill() { return 2001 + below(kSkills); }

  // Whole numbers come out without a decimal point (20001 gives "20001"). The longest %.17g text
  // is 24 characters, so the buffer has room. Infinities or NaN would not be valid JSON; callers
  // pass values built from integers.
  static void add(std::string& out, double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    out += text;
  }
  // An empty list gives []. Calls may put several draws in the braces: a braced list is evaluated
  // left to right, so the bytes are consumed in a fixed order, which ordinary function arguments
  // would not guarantee.
  void list(std::string& out, std::initializer_list<double> values) {
    out += '[';
    bool first = true;
    for (double v : values) {
      if (!first) out += ',';
      first = false;
      add(out, v);
    }
    out += ']';
  }
  // A list of up to `most` execs.
  void execs(std::string& out, int most) {
    out += '[';
    // With `most` at 0 this is always 0 and the result is [], which keeps the position filled.
    const int n = below(most + 1);
    for (int i = 0; i < n; ++i) {
      if (i > 0) out += ',';
      add(out, exec());
    }
    out += ']';
  }
  // A list of up to `most` small numbers (or execs).
  void numbers(std::string& out, int most) {
    out += '[';
    const int n = below(most + 1);
    for (int i = 0; i < n; ++i) {
      if (i > 0) out += ',';
      // Ids and plain numbers are mixed on purpose of range: a reader that expects a small number
      // may meet 20001, and one that expects an exec may meet -5.
      add(out, coin() ? exec() : range(-5, 100));
    }
    out += ']';
  }

  // The lengths of "sk" and "seq" are drawn independently, so a sequence value from 0 to 4 may
  // exceed the number of skills listed. Each unit can end with a comma because the summon's entry
  // always follows and closes the object.
  std::string characters() {
    std::string out = "{";
    for (int unit : kUnits) {
      out += '"' + std::to_string(unit) + "\":{\"sk\":[";
      const int n = range(1, 5);
      for (int i = 0; i < n; ++i) {
        if (i > 0) out += ',';
        add(out, below(6) == 0 ? 0 : skill());
      }
      out += "],\"seq\":[";
      const int s = range(1, 6);
      for (int i = 0; i < s; ++i) {
        if (i > 0) out += ',';
        add(out, below(5));
      }
      out += "],\"label\":[";
      add(out, range(1, 7));
      out += "]";
      if (coin()) {
        out += ",\"jxj\":";
        list(out, {static_cast<double>(skill()), 0, 0, static_cast<double>(skill()), 0, 0});
      }
      out += "},";
    }
    out += '"' + std::to_string(kSummonUnit) + "\":{\"sk\":[";
    add(out, skill());
    out += "],\"seq\":[0],\"label\":[5]}}";
    return out;
  }

  // Writes exactly one JSON value on every path, a number or a list, because skills() puts the
  // commas around it. Condition 7, for example, may get [12,3]; when the coin fails, any condition
  // gets a bare number or a list of up to four entries instead.
  void cast_params(std::string& out, int condition) {
    if (coin()) {  // the shape the condition reads
      switch (condition) {
        case 20:
          return list(out, {0, static_cast<double>(range(1, 20)), static_cast<double>(range(0, 8)),
                            static_cast<double>(range(0, 2))});
        case 7:
        case 15:
          return list(out, {static_cast<double>(range(1, 20)), static_cast<double>(range(1, 5))});
        case 6:
          return coin() ? add(out, range(0, 100)) : list(out, {double(range(0, 100)), 0});
        case 12:
          return list(out, {static_cast<double>(range(0, 2)), static_cast<double>(range(0, 900))});
        case 0:
        case 2:
        case 13:
          return add(out, 0);
        default:
          return list(out, {static_cast<double>(range(0, 100))});
      }
    }
    return coin() ? add(out, range(-1, 100)) : numbers(out, 4);
  }

  std::string skills() {
    std::string out = "{";
    for (int i = 0; i < kSkills; ++i) {
      const int id = 2001 + i;
      // Drawn once because two positions depend on it: the fourth and fifth are both 100 for an
      // ultra, otherwise 0 and a value from 0 to 10.
      const bool ultra = below(3) == 0;
      const int condition = one_of(kCastConditions);
      out += '"' + std::to_string(id) + "\":{\"conf\":[";
      add(out, id);
      out += ",1,1,";
      add(out, ultra ? 100 : 0);
      out += ',';
      add(out, ultra ? 100 : range(0, 10));
      out += ",0,0,0,";
      add(out, range(0, 30));
      out += ',';
      add(out, condition);
      out += ',';
      cast_params(out, condition);
      out += ',';
      add(out, coin() ? one_of(kSearchTypes) : range(0, 60));
      out += ",0,";
      add(out, range(50, 900));
      out += ",0,";
      add(out, below(2));
      out += ",[";
      if (below(4) == 0) add(out, one_of(kInnerEffects));
      out += "],";
      add(out, below(2));
      out += "],\"exe\":[";
      // The groups lie flat in one array, four numbers each, so three groups give 12 numbers. The
      // first of a group is the exec, which may be 0.
      const int n = range(1, 3);
      for (int g = 0; g < n; ++g) {
        if (g > 0) out += ',';
        add(out, exec());
        out += ",0,";
        add(out, range(0, 8));
        out += ',';
        add(out, below(4) == 0 ? 2 : 0);
      }
      out += "]";
      if (coin()) out += ",\"t\":1";
      out += "},";
    }
    // Overwrites the comma after the last row. This needs at least one row: with none it would
    // replace the opening brace. The other tables that end every row with a comma close the same
    // way.
    out.back() = '}';
    return out;
  }

  // Fills each row by index, then writes it out, so conf[p] is position p + 1: the duration in
  // conf[5] is position 6. Hit execs come from exec(), which can name the same hurt again, so rows
  // may refer to each other in circles; the tick budget set in the entry point ends such chains.
  std::string hurts() {
    std::string out = "{";
    for (int i = 0; i < kHurts; ++i) {
      const int id = 20001 + i;
      // Positions 1 to 42; 0 where the layer reads nothing of interest.
      std::array<double, 42> conf{};
      conf[0] = id;
      conf[1] = 1;
      conf[5] = range(1, 10);     // duration
      conf[6] = range(1, 5);      // freq
      conf[7] = below(3);         // type: physical, magical, healing
      conf[8] = below(3);         // prop
      conf[9] = range(0, 300);    // baseapfactor
      conf[10] = range(0, 10);    // apbonus
      conf[11] = range(0, 3000);  // baseextrahurt
      conf[12] = range(0, 200);   // extrahurtbonus
      conf[13] = below(4);        // hit exec condition
      conf[14] = range(0, 100);   // its parameter
      for (std::size_t h = 15; h < 18; ++h)
        conf[h] = below(3) == 0 ? exec() : 0;  // hit execs
      conf[18] = below(3);                     // hitstunp
      conf[26] = range(-10, 20);               // energy gained
      conf[29] = below(3);                     // deadtype
      conf[30] = range(0, 100);                // dtrate
      conf[31] = below(6);                     // accumulation interval
      conf[32] = range(0, 30);                 // ... added per interval
      conf[40] = below(20);                    // hitlevelup
      out += '"' + std::to_string(id) + "\":{\"conf\":[";
      // Stops before index 41 and leaves a comma after position 41, which the switch below either
      // follows with a value or removes.
      for (std::size_t p = 0; p < 41; ++p) {
        if (p == 39) {
          execs(out, below(4) == 0 ? 2 : 0);  // hitdeadexecids
        } else {
          add(out, conf[p]);
        }
        out += ',';
      }
      // Rows have 42 positions in two cases and 41 in the third, so the loader and the layer meet
      // both lengths, and the last position both as a list and as a bare 0.
      switch (below(3)) {  // position 42: more hit execs
        case 0:
          execs(out, 3);
          break;
        case 1:
          add(out, 0);
          break;
        default:
          out.pop_back();  // 41 positions
      }
      out += "]},";
    }
    out.back() = '}';
    return out;
  }

  std::string effects() {
    std::string out = "{";
    for (int i = 0; i < kEffects; ++i) {
      const int id = 50001 + i;
      out += '"' + std::to_string(id) + "\":{\"conf\":[";
      add(out, range(1, 2));  // target
      out += ",0,0,0,0,";
      add(out, range(0, 200));  // period
      out += ",0,0,";
      add(out, below(2));  // no ultra
      out += ",0,";
      add(out, below(2));  // ifreact
      out += ",0,0,0,0,";
      if (below(4) == 0) {
        list(out, {1, static_cast<double>(skill())});
      } else {
        add(out, 0);
      }
      out += "],\"exec\":[";
      // One count serves all three arrays, which must agree: two blocks give 38 numbers in "exec"
      // and two inner lists each in "param" and "tok".
      const int blocks = range(1, 3);
      for (int b = 0; b < blocks; ++b) {
        if (b > 0) out += ',';
        // The initializers run in order, so the draws do too. Labels are 0 or one of four values,
        // so blocks of different effects can share one. The lower limit is at most 0 and the upper
        // at least 0, so they never cross.
        const std::array<double, 19> block = {
            static_cast<double>(below(8) == 0 ? 0 : one_of(kInnerEffects)),
            1,
            static_cast<double>(below(3) == 0 ? 100000 + below(4) : 0),  // label
            0,
            static_cast<double>(below(4)),          // changetype
            static_cast<double>(range(0, 40)),      // target attribute
            static_cast<double>(range(0, 100)),     // valuebase
            static_cast<double>(range(-800, 800)),  // changevalue
            static_cast<double>(range(-20, 20)),    // levelup
            static_cast<double>(below(2)),          // limits on
            static_cast<double>(range(-1000, 0)),
            0,
            static_cast<double>(range(0, 1000)),
            0,
            0,
            static_cast<double>(below(2)),      // exitclear
            static_cast<double>(range(0, 30)),  // interval
            0,
            static_cast<double>(below(3)),  // hurttype
        };
        for (std::size_t p = 0; p < block.size(); ++p) {
          if (p > 0) out += ',';
          add(out, block[p]);
        }
      }
      // Each pass first closes the array before it: "param" closes "exec", "tok" closes "param",
      // and the row's ending closes "tok".
      for (const char* key : {"param", "tok"}) {
        out += std::string("],\"") + key + "\":[";
        for (int b = 0; b < blocks; ++b) {
          if (b > 0) out += ',';
          numbers(out, 4);
        }
      }
      out += "]},";
    }
    out.back() = '}';
    return out;
  }

  std::string projectiles() {
    std::string out = "{";
    for (int i = 0; i < kProjectiles; ++i) {
      const int id = 40001 + i;
      out += '"' + std::to_string(id) + "\":{\"conf\":[";
      add(out, id);
      out += ',';
      add(out, range(1, 6));  // throw type
      out += ",0,0,0,0,0,0,0,0,0,0,0,";
      // Always a hurt row, unlike exec(), which could give 0 or another projectile.
      add(out, 20001 + below(kHurts));  // energy exec
      out += "]},";
    }
    out.back() = '}';
    return out;
  }

  // Every row summons the same unit, so characters(), summon_attrs() and the scenario's unit table
  // each need an entry for kSummonUnit.
  std::string summons() {
    std::string out = "{";
    for (int i = 0; i < kSummons; ++i) {
      const int id = 60001 + i;
      out += '"' + std::to_string(id) + "\":{\"conf\":[";
      add(out, id);
      out += ",0,0,0,0,0,0,0],\"exec\":[";
      add(out, range(1, 2));  // type
      out += ',';
      add(out, range(0, 100));  // rate
      out += ',';
      add(out, range(0, 60));  // interval
      out += ',';
      add(out, range(1, 2));  // number
      out += ',';
      // Independent of the number drawn above, so a row may ask for two summons with a most of
      // one.
      add(out, range(1, 4));  // most
      out += ',';
      add(out, below(2));  // one sample
      out += ',';
      add(out, kSummonUnit);
      out += ",0,0,0,0,0,0,0]},";
    }
    out.back() = '}';
    return out;
  }

  std::string summon_attrs() {
    std::string out = "{\"" + std::to_string(kSummonUnit) + "\":{\"conf\":[";
    add(out, kSummonUnit);
    // Starts at 2 because the id is position 1, giving 28 positions in all; only 22 and 28 vary,
    // the rest are 0.
    for (int p = 2; p <= 28; ++p) {
      out += ',';
      add(out, p == 22 ? range(0, 150) : p == 28 ? below(2) : 0);
    }
    out += "],\"inherit\":";
    add(out, range(0, 5000));
    out += ",\"inheritP\":";
    add(out, range(0, 100));
    out += ",\"arr\":[0,0,0,[],[1,0]]}}";
    return out;
  }

  // Hit points, speed and attack interval have lower bounds above zero, so each unit starts alive
  // and able to act; powers, repels and crit rates may be 0.
  engine::Unit unit(int id) {
    engine::Unit u;
    u.id = id;
    u.name = "u" + std::to_string(id);
    u.level = range(1, 20);
    u.sex = below(2);
    u.attrs.put(AttrType::HPTop, range(500, 20000));
    u.attrs.put(AttrType::BAPower, range(0, 400));
    u.attrs.put(AttrType::MAPower, range(0, 400));
    u.attrs.put(AttrType::BARepel, range(0, 200));
    u.attrs.put(AttrType::MARepel, range(0, 200));
    u.attrs.put(AttrType::Speed, range(10, 30));
    u.attrs.put(AttrType::AInterval, range(2, 6));
    u.attrs.put(AttrType::BACrit, range(0, 50));
    u.attrs.put(AttrType::MACrit, range(0, 50));
    u.attrs.put(AttrType::BACritM, 150);
    u.attrs.put(AttrType::MACritM, 150);
    return u;
  }

  Scenario scenario() {
    Scenario s;
    s.path = "fuzz.json";
    s.name = "fuzz";
    s.configfolder = fuzzing::kFolder;
    s.tick_limit = range(10, 40);
    s.ultra_policy = below(4) == 0 ? engine::UltraPolicy::kNever : engine::UltraPolicy::kReady;
    for (int id : kUnits)
      s.units.units.emplace(id, unit(id));
    s.units.units.emplace(kSummonUnit, unit(kSummonUnit));
    for (int side = 0; side < 2; ++side) {
      const int n = range(1, 3);
      for (int i = 0; i < n; ++i) {
        const engine::Unit& u = s.units.units.at(kUnits[below(4)]);
        engine::CharacterSpec c;
        c.id = u.id;
        c.name = u.name;
        c.attrs = u.attrs;
        c.level = coin() ? u.level : range(1, 20);
        c.x = (side == 0 ? -1 : 1) * range(50, 600);
        c.y = range(-150, 150);
        c.cluster = side == 1 && i > 0 ? range(1, 2) : 1;
        c.juexinglevel = below(3);
        (side == 0 ? s.our : s.enemy).push_back(std::move(c));
      }
    }
    s.seed = in_.ConsumeIntegral<std::uint64_t>();
    // Both results modes, without a byte of their own (the corpora keep
    // their battles).
    s.legacy_results = (s.seed & 1) != 0;
    return s;
  }

 private:
  FuzzedDataProvider in_;
};

// Finds the slot by name so that the generated tables follow the order of kConfigTables. An
// unknown name aborts, because any index returned for it would write to the wrong table or past
// the array.
std::size_t table_index(std::string_view name) {
  for (std::size_t i = 0; i < kConfigTables.size(); ++i) {
    if (kConfigTables[i] == name) return i;
  }
  std::abort();
}

// The abort is what makes libFuzzer report the input as a crash and keep it; returning would count
// the run as a pass.
[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "fuzz_battle: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The small tables and the talents are the sample's.
  static const auto samples = fuzzing::read_sample_tables();
  Maker make(data, size);
  std::array<std::string, kConfigTables.size()> tables = samples;
  tables[table_index("_character_list")] = make.characters();
  tables[table_index("_skill_list")] = make.skills();
  tables[table_index("_skill_hurt")] = make.hurts();
  tables[table_index("_skill_effect")] = make.effects();
  tables[table_index("_skill_projectile")] = make.projectiles();
  tables[table_index("_skill_summon")] = make.summons();
  tables[table_index("_skill_summon_attr")] = make.summon_attrs();
  const Scenario scenario = make.scenario();

  fuzzing::OneTableReader reader(tables, kConfigTables.size(), {});  // none replaced
  fuzzing::SilentConsole console;
  engine::BattleOptions options;
  // A tick of these battles runs a few dozen executions; executions that
  // start more of themselves stop the battle soon (a fault like any other).
  options.max_execs_per_tick = 300;
  // Summons that summon again stop at a bound the sanitizers play fast.
  options.max_characters = 200;
  try {
    options.config = load_config(fuzzing::kFolder, &reader, &console);
  } catch (const ConfigError&) {
    return 0;
  }
  engine::BattleResult first;
  const std::string broken = engine::play_with_invariants(scenario, options, &first);
  if (!broken.empty()) fault(broken);
  // With BATTLEAI_FUZZ_GUARDS set, a line for every input whose battle made
  // a guard of the hurts act: such inputs are the pathological ones.
  if (std::getenv("BATTLEAI_FUZZ_GUARDS") != nullptr && first.guards.trips() > 0) {
    const HurtGuardStats& g = first.guards;
    std::fprintf(stderr,
                 "fuzz_battle: guards acted: shares %llu, follow-ups %llu, transfers %llu, "
                 "resists %llu (follow-ups %llu deep, %llu re-entries)\n",
                 static_cast<unsigned long long>(g.share_trips),
                 static_cast<unsigned long long>(g.followup_trips),
                 static_cast<unsigned long long>(g.transfer_trips),
                 static_cast<unsigned long long>(g.resist_trips),
                 static_cast<unsigned long long>(g.followup_depth),
                 static_cast<unsigned long long>(g.reentries));
  }
  engine::Battle again(scenario, options);
  const engine::BattleResult& second = again.run();
  if (second.digest != first.digest || second.fault != first.fault)
    fault("the replay parts: digest " + std::to_string(first.digest) + " then " +
          std::to_string(second.digest) + ", fault \"" + first.fault + "\" then \"" + second.fault +
          "\"");
  return 0;
}
