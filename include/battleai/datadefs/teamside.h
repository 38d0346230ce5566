// TeamSide: the two sides of a battle.
#pragma once

namespace battleai {

enum TeamSide : int {
  kInvalid = 0,
  kOur = 1,
  kEnemy = 2,
};

// The rival side of kEnemy is kOur; of every other side kEnemy.
constexpr int rival_teamside(int side) {
  return side == kEnemy ? kOur : kEnemy;
}

}  // namespace battleai
