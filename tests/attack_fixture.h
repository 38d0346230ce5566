// A layer in per-record mode with a caster and a rival, and builders of the
// skill and character records that attacks, ultras and deaths read.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "support/layer_fixture.h"

namespace battleai::testing {

// A `conf` list: the given 1-based positions hold the given JSON texts,
// every other position up to the highest given is null (absent).
inline std::string ConfJson(std::initializer_list<std::pair<int, std::string>> positions) {
  int size = 0;
  for (const auto& p : positions)
    size = std::max(size, p.first);
  std::vector<std::string> items(static_cast<std::size_t>(size), "null");
  for (const auto& p : positions)
    items[static_cast<std::size_t>(p.first - 1)] = p.second;
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i > 0 ? "," : "") + items[i];
  return text + "]";
}

// Skill conf positions.
inline constexpr int kConfUltraEnergy = 4;
inline constexpr int kConfEnergyCost = 5;
inline constexpr int kConfFreezeTime = 9;
inline constexpr int kConfCastCondition = 10;
inline constexpr int kConfCastParams = 11;
inline constexpr int kConfSearchType = 12;
inline constexpr int kConfRange = 14;
inline constexpr int kConfInterruptByUltra = 16;
inline constexpr int kConfBreakWhenEnter = 18;

// Caster C (myid 1, character record 900, side kOur) aiming at rival E
// (myid 2, side kEnemy); the battle is fighting. C has 100 of 100 hit
// points, attack interval 5, and skills 1001 (normal) and 1002 (ultra).
// Members are public so that tables of setup functions can reach them.
class AttackFixture : public RecordLayerFixture {
 public:
  using RecordLayerFixture::host;
  using RecordLayerFixture::layer;

  AttackFixture()
      : c(host.add_character(1, kOur)),
        e(host.add_character(2, kEnemy)),
        actions(layer->g_actionhelper()),
        attack(actions.attackaction()) {
    host.link_teams();
    host.aicontext.state.is_fighting = true;
    c.state.attrs[AttrType::ID] = 900;
    c.state.attrs[AttrType::HPTop] = 100;
    c.state.attrs[AttrType::HP] = 100;
    c.state.attrs[AttrType::AInterval] = 5;
    c.state.skills = {{1001, 1}, {1002, 2}};
    c.state.currenttarget = &e;
    e.state.attrs[AttrType::HPTop] = 100;
    e.state.attrs[AttrType::HP] = 100;
  }

  void add_json(RecordKind kind, double id, const std::string& json) { add_record(kind, id, json); }
  // Skill `id` with the given conf positions, `exe` list and further fields.
  void add_skill(double id, std::initializer_list<std::pair<int, std::string>> conf,
                 const std::string& exe = "[]", const std::string& more = "") {
    add_record(RecordKind::kSkill, id,
               R"({"conf":)" + ConfJson(conf) + R"(,"exe":)" + exe + more + "}");
  }
  // Character record `id` with skill list `sk` and awakened skills `jxj`.
  void add_character_record(double id, const std::string& sk, const std::string& jxj = "[]") {
    add_record(RecordKind::kCharacter, id,
               R"({"sk":)" + sk + R"(,"jxj":)" + jxj + R"(,"seq":[0]})");
  }

  // Lengths the host answers for skill `skillid`.
  void skill_length(double skillid, double ticks) {
    host.aiskillcontroller.state.skill_length[skillid] = ticks;
  }

  bool has_tag(const TestCharacter& ch, const std::string& tag) const {
    return ch.state.tags.count(tag) > 0;
  }

  TestCharacter& c;
  TestCharacter& e;
  ActionHelper& actions;
  AttackAction& attack;
};

}  // namespace battleai::testing
