// A minimal host that embeds the layer: it supplies the random draws and
// the battle clock, leaves every other service to the null host, boots a
// layer on the sample configuration and calls a few hooks the way a battle
// engine would.
//
//   minimal_host <configuration folder>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "battleai/boot/boot.h"
#include "battleai/boot/hostconfig.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"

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
// (none in this example) would need a lookup by text.
class EngineCharacter : public battleai::NullCharacter {
 public:
  using battleai::NullCharacter::get_val;
  using battleai::NullCharacter::set_val;

  explicit EngineCharacter(double myid) : myid_(myid) {}

  double get_myid() override { return myid_; }
  bool is_summon() override { return true; }
  int get_teamside() override { return 1; }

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
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';

  battleai::NullHost services;
  EngineContext context;
  EngineLog log;

  battleai::BootOptions options;
  options.platform = "SERVER";
  options.mainfilepath = "/srv/game/battleai/ai/main.mod";
  options.host = services.services();
  options.host.aicontext = &context;
  options.console = &log;
  options.configfolder = folder;

  std::unique_ptr<battleai::Layer> layer;
  try {
    layer = battleai::boot(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "boot failed: %s\n", e.what());
    return 1;
  }

  // The switches tell the engine which decisions the layer takes.
  const battleai::HostConfig& switches = layer->g_hostconfig();
  std::printf("action selector by layer: %s\n", switches.is_actionselector_bylayer ? "yes" : "no");
  std::printf("inner effect 290 by layer: %s\n",
              switches.is_innereffectbylayer(290) ? "yes" : "no");
  std::printf("exec 50001 follows attack speed: %s\n",
              switches.is_castersyncattackspeed(50001) ? "yes" : "no");

  // A summon joins the battle: the layer rates it and places it in the
  // cluster lists; its combat power lands in the character's flat array.
  EngineCharacter summon(101);
  summon.set_val(battleai::keys::clusternum, 1.0);
  layer->g_aihelper().on_addcharacter(&summon);
  const bool rated = summon.get_val(battleai::keys::combatpower).is_number();
  std::printf("summon rated: %s\n", rated ? "yes" : "no");

  // The engine applies a hurt itself: the absorb shields of effect 273 take
  // their part first (this summon has none, so all of it lands).
  battleai::EffectHelper& effects = layer->g_effecthelper();
  const double hurt = 120;
  const double shields = effects.eff273_trigger(&summon, hurt);
  std::printf("hurt after shields: %g\n", hurt - std::min(shields, hurt));

  // A few updates of the battle loop.
  for (int i = 0; i < 3; ++i) {
    context.tick += 1;
    layer->g_aihelper().on_update(1);
    layer->g_aihelper().on_update_end();
  }
  layer->g_aihelper().on_battle_finished();
  layer->g_aihelper().on_clear();
  std::printf("battle of %g ticks finished\n", context.tick);
  return 0;
}
