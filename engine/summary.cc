// The readable summary of a battle.
#include <cstdio>
#include <string>

#include "battleai/datadefs/teamside.h"
#include "battleai/engine/battle.h"

namespace battleai::engine {

namespace {

std::string side_name(int side) {
  return side == kOur ? "our" : side == kEnemy ? "enemy" : "none";
}

// Adds at most 255 characters per call, as snprintf cuts longer text to the buffer. Strings must
// be passed as C strings, since the arguments go to a printf-style function.
void appendf(std::string& out, const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  out += buffer;
}

}  // namespace

std::string format_summary(const Scenario& scenario, const BattleResult& result) {
  std::string out;
  // The cast makes the seed fit %llu on platforms where a 64-bit integer is another type.
  appendf(out, "battle %s, seed %llu, tick limit %.0f\n", scenario.name.c_str(),
          static_cast<unsigned long long>(result.seed), scenario.tick_limit);
  // Tested before the winner, so a battle that broke off is reported as a fault whatever the
  // winner field holds.
  if (!result.fault.empty()) {
    appendf(out, "stopped by a fault in tick %.0f: %s\n", result.ticks, result.fault.c_str());
  } else if (result.winner == 0) {
    appendf(out, "winner: none (tick limit) after %.0f ticks, cluster %.0f\n", result.ticks,
            result.cluster);
  } else {
    appendf(out, "winner: %s side after %.0f ticks, cluster %.0f\n",
            side_name(result.winner).c_str(), result.ticks, result.cluster);
  }
  // The column widths must match those of the row format below, or the headings shift.
  appendf(out, "%4s %-5s %-14s %10s %10s %8s %5s %6s %6s %7s\n", "myid", "side", "character",
          "hurt dealt", "hurt taken", "heals", "kills", "ultras", "deaths", "hp");
  for (const CharacterResult& c : result.characters) {
    std::string name = c.name.empty() ? "unit" : c.name;
    // The plus sign is added before the name is cut to 14 characters, so a summon shows at most 13
    // of its own.
    if (c.summon) name = "+" + name;
    appendf(out, "%4.0f %-5s %-14s %10.0f %10.0f %8.0f %5.0f %6.0f %6.0f %7.0f\n", c.myid,
            side_name(c.side).c_str(), name.substr(0, 14).c_str(), c.hurt_dealt, c.hurt_taken,
            c.heals_given, c.kills, c.ultras, c.deaths, c.hp);
  }
  appendf(out, "digest %s\n", DigestSink::hex(result.digest).c_str());
  return out;
}

}  // namespace battleai::engine
