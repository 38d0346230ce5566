// A minimal host that embeds the layer through its one public header: it
// supplies the random draws and the battle clock, leaves every other service
// to the null host, boots a layer on a configuration folder and calls the
// entries a battle engine calls: the switches, a summon joining, the action
// selector, a hurt (directly and under the fault guard) and the update hooks.
//
//   minimal_host <configuration folder>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "battleai/battleai.h"

namespace {

// The engine's battle context: a seeded generator and a tick counter. The
// layer draws only through these two operations, so the same seed gives the
// same battle on every client and on the server.
class EngineContext : public battleai::NullAiContext {
 public:
  double get_randomnumber() override { return static_cast<double>(next() % 100); }
  double get_randomnumber_within_range(double n) override {
    return n >= 1 ? static_cast<double>(next() % static_cast<std::uint64_t>(n)) : 0;
  }
  double get_currenttick() override { return tick; }

  double tick = 0;

 private:
  std::uint64_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
  std::uint64_t state_ = 20261223;
};

// One of the engine's fighters. Named values and tags of the layer's fixed
// keys live in flat arrays indexed by Key::id(); only keys built at run time
// need a lookup by text.
class EngineCharacter : public battleai::NullCharacter {
 public:
  using battleai::NullCharacter::get_val;
  using battleai::NullCharacter::set_val;

  EngineCharacter(double myid, double attack) : myid_(myid), attack_(attack) {}

  double get_myid() override { return myid_; }
  bool is_summon() override { return true; }
  int get_teamside() override { return 1; }
  double get_attr(int) override { return attack_; }

  battleai::Value get_val(battleai::Key key) override {
    if (key.is_fixed()) return vals_[static_cast<std::size_t>(key.id())];
    const auto it = runtime_vals_.find(std::string(key.text()));
    return it == runtime_vals_.end() ? battleai::Value() : it->second;
  }
  void set_val(battleai::Key key, const battleai::Value& value) override {
    if (key.is_fixed()) {
      vals_[static_cast<std::size_t>(key.id())] = value;
    } else {
      runtime_vals_[std::string(key.text())] = value;  // a run-time key: keep a copy of its text
    }
  }
  bool has_tag(battleai::Key name) override {
    return name.is_fixed() ? tags_[static_cast<std::size_t>(name.id())] > 0 : false;
  }

 private:
  double myid_;
  double attack_;
  std::array<battleai::Value, battleai::kFixedKeyCount> vals_{};
  std::array<double, battleai::kFixedKeyCount> tags_{};
  std::map<std::string, battleai::Value> runtime_vals_;
};

// The engine's console: the layer's lines go to the engine log.
class EngineLog : public battleai::Console {
 public:
  void print(std::string_view line) override {
    std::printf("[battleai] %.*s\n", static_cast<int>(line.size()), line.data());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: minimal_host <configuration folder>\n");
    return 2;
  }
  battleai::NullHost services;
  EngineContext context;
  EngineLog log;
  int faults = 0;

  // Boot: the services, the console, the configuration folder (with or
  // without its trailing slash) and a fault handler for guarded() calls.
  battleai::BootOptions options;
  options.platform = "SERVER";
  options.mainfilepath = "/srv/game/battleai/ai/main.mod";
  options.host = services.services();  // every service does nothing...
  options.host.aicontext = &context;   // ...but the draws and the clock
  options.console = &log;
  options.configfolder = argv[1];
  options.fault_handler = [&faults](battleai::FaultKind, std::string_view message) {
    std::fprintf(stderr, "layer fault: %.*s\n", static_cast<int>(message.size()), message.data());
    ++faults;
  };
  std::unique_ptr<battleai::Layer> layer;
  try {
    layer = battleai::boot(options);  // throws ConfigError on bad data
  } catch (const std::exception& e) {
    std::fprintf(stderr, "boot failed: %s\n", e.what());
    return 1;
  }
  std::printf("battleai %s booted on %s\n", battleai::version(),
              layer->boot_info().configfolder.c_str());

  // The switches tell the engine which decisions the layer takes.
  const battleai::HostConfig& switches = layer->g_hostconfig();
  std::printf("action selector by layer: %s\n", switches.is_actionselector_bylayer ? "yes" : "no");

  // A summon joins the battle: the layer rates it and places it in the
  // cluster lists; its combat power lands in the character's flat array.
  EngineCharacter summon(101, 250);
  summon.set_val(battleai::keys::clusternum, 1.0);
  layer->g_aihelper().on_addcharacter(&summon);

  // The summon is free to act: the layer's action selector decides what it
  // does next and enters that action through the host.
  if (switches.is_actionselector_bylayer) layer->g_actionhelper().action_selector(&summon);

  // A hurt the engine sizes itself: the base amount of hurt 20001 at skill
  // level 3.
  const double base = layer->g_hurthelper().calcinithurt(&summon, 3, 20001);
  std::printf("base hurt of 20001: %g\n", base);

  // The same call under the fault guard: a hurt without a record is a fault
  // of the layer, handed to the handler, and the call answers 0.
  const double missing = battleai::guarded(
      *layer, 0.0, [&] { return layer->g_hurthelper().calcinithurt(&summon, 3, 99999); });
  std::printf("guarded hurt of 99999: %g (%d fault)\n", missing, faults);

  // A few updates of the battle loop.
  for (int i = 0; i < 3; ++i) {
    context.tick += 1;
    layer->g_aihelper().on_update(1);
    layer->g_aihelper().on_update_end();
  }
  layer->g_aihelper().on_battle_finished();
  layer->g_aihelper().on_clear();
  std::printf("battle of %g ticks finished\n", context.tick);
  return faults == 1 ? 0 : 1;
}
