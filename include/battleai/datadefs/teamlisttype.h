// TeamListType: the kinds of team list that a character and the battle keep.
#pragma once

namespace battleai {

// Lists that a character keeps.
enum CharacterTeamListType : int {
  CTEAM_FRIENDS = 0,
  CTEAM_TMP_FRIENDS = 1,
  CTEAM_RIVALS = 2,
  CTEAM_TMP_RIVALS = 3,
};

// Lists that the battle keeps per side and cluster.
enum AIContextTeamListType : int {
  AITEAM_ORIGIN = 0,
  AITEAM_FRIENDS_FOR_CLUSTER = 1,
  AITEAM_RIVALS_FOR_CLUSTER = 2,
};

}  // namespace battleai
