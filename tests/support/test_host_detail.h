// Helpers shared by the source files of the test host. Internal to it.
#pragma once

#include <vector>

#include "support/test_host.h"

namespace battleai::testing::host_detail {

// The few enumerators the test host itself needs.
constexpr int kAttrHpTop = 1;
constexpr int kAttrX = 3;
constexpr int kAttrY = 4;
constexpr int kAttrHp = 11;
constexpr int kAttrEnergy = 12;

constexpr int kCdMyid = 1;
constexpr int kCdTotalTick = 2;
constexpr int kCdLocalTick = 3;
constexpr int kCdStartTick = 4;
constexpr int kCdTeamSide = 6;
constexpr int kCdDirection = 7;
constexpr int kCdCurrentAction = 9;
constexpr int kCdNormalSkillId = 14;
constexpr int kCdKiller = 16;

constexpr int kIdleAction = 0;
constexpr int kAttackAction = 1;
constexpr int kMoveAction = 2;
constexpr int kTurnAction = 4;

constexpr int kAiTeamOrigin = 0;

inline bool IsDeadAction(int action) {
  return action >= 15 && action <= 17;
}

inline TestCharacter* AsTest(Character* c) {
  return dynamic_cast<TestCharacter*>(c);
}

// Myid of a character without recording a call on a test character.
inline double MyidOf(Character* c) {
  if (c == nullptr) return 0;
  if (TestCharacter* t = AsTest(c)) return t->state.myid;
  return c->get_myid();
}

template <typename Map, typename Key>
auto FindOr(const Map& map, const Key& key, typename Map::mapped_type fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

inline CharacterList ListOf(const std::vector<Character*>& v) {
  return CharacterList(v);
}

}  // namespace battleai::testing::host_detail
