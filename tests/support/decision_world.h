// A small battle for decision tests: a layer in per-record mode over the
// test host, a free character (myid 1) with five skills and an attack
// sequence, and one rival (myid 2) in range in front of it. Each test case
// may build its own world, so that cases of one table share nothing.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battleai/config/configdata.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "support/layer_fixture.h"
#include "support/test_host.h"

namespace battleai::testing {

struct DecisionWorld {
  static constexpr double kCharacterId = 900;
  // Skill ids by skill index: 0 normal, 1 ultra, 2 to 4 further skills.
  static constexpr double kSkillIds[5] = {5001, 5002, 5003, 5004, 5005};

  // The character: facing +x at x 0, attack interval 30, skills at levels
  // 1 to 5 by index, sequence [0, 2, 1, 3] (second sequence [3]). Every
  // skill is an ordinary one (cast condition 0) of search type 1 and range
  // 300. The rival stands at x 100. The layer is booted with
  // BootOptions::legacy_results as given.
  explicit DecisionWorld(bool legacy_results = false)
      : me(host.add_character(1, kOur)), rival(host.add_character(2, kEnemy)) {
    host.aicontext.state.offers_configdata_json = true;
    layer = BootTestLayer(host.services(), console, legacy_results);
    host.link_teams();
    set_character_record(R"({"sk":[5001,5002,5003,5004,5005],"seq":[0,2,1,3],"seq2":[3]})");
    for (double id : kSkillIds)
      set_skill(id, 0, "0", 1);
    me.state.attrs[AttrType::ID] = kCharacterId;
    me.state.attrs[AttrType::HP] = 1000;
    me.state.attrs[AttrType::AInterval] = 30;
    me.state.skills = {{5001, 1}, {5002, 2}, {5003, 3}, {5004, 4}, {5005, 5}};
    rival.state.attrs[AttrType::X] = 100;
    rival.state.attrs[AttrType::HP] = 1000;
    host.log().clear();
  }

  void add_record(RecordKind kind, double id, std::string json) {
    host.add_record(kind, id, std::move(json));
  }
  void set_character_record(std::string json) {
    add_record(RecordKind::kCharacter, kCharacterId, std::move(json));
  }
  // A skill record: cast condition (conf 10), cast parameters (conf 11, as
  // JSON text), search type (conf 12) and range (conf 14). Set it before the
  // layer first reads the skill: records are decoded once.
  // `exe` is the skill's `exe` list as JSON text.
  void set_skill(double id, int castcondition, const std::string& castparams, int searchtype,
                 double range = 300, const std::string& exe = "[]") {
    const std::string n = std::to_string(static_cast<long long>(id));
    add_record(RecordKind::kSkill, id,
               R"({"conf":[)" + n + ",1,1,0,0,0,0,0,0," + std::to_string(castcondition) + "," +
                   castparams + "," + std::to_string(searchtype) + ",0," +
                   std::to_string(static_cast<long long>(range)) + R"(,0,1,[],1],"exe":)" + exe +
                   "}");
  }

  // Makes the next sequence pick land on `position`.
  void pick_position(double position) { me.state.skillseqindex = position - 1; }

  // The logged entries that contain any of `needles`, in order.
  std::vector<std::string> trace(std::initializer_list<std::string_view> needles) {
    return host.log().filter_any(needles);
  }
  // The actions entered (and the captain's selector asked), in order.
  std::vector<std::string> entries() {
    std::vector<std::string> out;
    for (const std::string& entry : host.log().with_prefix("aiactioncontroller.")) {
      if (entry.find("enter") != std::string::npos || entry.find("captain") != std::string::npos)
        out.push_back(entry);
    }
    return out;
  }

  TestHost host;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
  TestCharacter& me;
  TestCharacter& rival;
};

// Expected entries of the character's actions.
inline std::string AttackEntry(double seqindex, double skillid, double level) {
  return FormatCall("aiactioncontroller", "attackaction_enter", std::string("char 1"), seqindex,
                    skillid, level, true, 0.0, false);
}
inline std::string ForceAttackEntry(double seqindex, double skillid, double level) {
  return FormatCall("aiactioncontroller", "attackaction_force_enter", std::string("char 1"),
                    seqindex, skillid, level, true, 0.0, false);
}
inline std::string IdleEntry(double ticks) {
  return FormatCall("aiactioncontroller", "enter_idleaction", std::string("char 1"), ticks,
                    std::string("char 1"));
}
inline constexpr const char* kMoveEntry = "aiactioncontroller.enter_moveaction(char 1)";
inline constexpr const char* kTurnEntry = "aiactioncontroller.enter_turnaction(char 1)";

}  // namespace battleai::testing
