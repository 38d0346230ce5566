// The catalog of search types: one row per real search type that has a
// search function. Everything that depends on a search type is generated
// from these rows: the TargetType enumeration and its names, the
// single-target and random tables, and the search function table with the
// candidate list and the selector of every type. Adding a search type is
// adding a row (and, for a type with logic of its own, its selector).
//
// Include this file only after defining
//   BATTLEAI_SEARCHTYPE(type, name, candidates, selector, single, random)
//   BATTLEAI_SEARCHTYPE_UNNAMED(type, candidates, selector, single, random)
// The unnamed rows are types without a TargetType enumerator.
//
// Columns:
// - type: the real search type.
// - name: its TargetType enumerator.
// - candidates: where its candidates come from.
//     searcher  no candidates; answered before the forced-self rule
//     named     no candidates; answered before the duel rule
//     none      no candidate list
//     friends, rivals, all (friends then rivals), rivalsfriends (rivals then
//     friends): the candidate lists of the search, or the given filter list
//     byside    friends, rivals or all by a number of the search
//     castersummons  the skill caster's own summons, unfiltered
// - selector: how the type chooses among them (selectors are defined with
//   the search functions).
// - single: S for a single-target type, _ otherwise.
// - random: R for a random type, _ otherwise.
//
// No include guard: the file is meant to be included more than once.

// clang-format off
BATTLEAI_SEARCHTYPE(0, TargetCaster, searcher, source, S, _)
BATTLEAI_SEARCHTYPE(1, TargetCurrent, named, target1, S, _)
BATTLEAI_SEARCHTYPE(2, TargetFriendAll, friends, attackable, _, _)
BATTLEAI_SEARCHTYPE(3, TargetFriendHPLowest, friends, lowesthpratio, S, _)
BATTLEAI_SEARCHTYPE(4, TargetFriendRandom, friends, random, S, R)
BATTLEAI_SEARCHTYPE(5, TargetEnemyAll, rivals, attackable, _, _)
BATTLEAI_SEARCHTYPE(6, TargetEnemyHPLowest, rivals, lowesthpratio, S, _)
BATTLEAI_SEARCHTYPE(7, TargetEnemyRandom, rivals, random, S, R)
BATTLEAI_SEARCHTYPE(8, TargetCasterEnemyRange, rivals, sourcebox, _, _)
BATTLEAI_SEARCHTYPE(9, TargetCasterFriendRange, friends, sourcebox, _, _)
BATTLEAI_SEARCHTYPE(10, TargetCurrentEnemyRange, rivals, targetbox, _, _)
BATTLEAI_SEARCHTYPE(11, TargetCurrentFriendRange, friends, targetbox, _, _)
BATTLEAI_SEARCHTYPE(12, TargetCasterSummon, friends, target12, _, _)
BATTLEAI_SEARCHTYPE(13, TargetAll, all, sourcebox, _, _)
BATTLEAI_SEARCHTYPE(14, TargetFurthest, rivals, farthest, S, _)
BATTLEAI_SEARCHTYPE(15, TargetSkillCaster, searcher, target15, _, _)
BATTLEAI_SEARCHTYPE(16, TargetRandomAll, rivalsfriends, random, S, R)
BATTLEAI_SEARCHTYPE(17, TargetFurthestFriend, friends, farthest, S, _)
BATTLEAI_SEARCHTYPE(18, TargetNearestFriend, friends, nearest, S, _)
BATTLEAI_SEARCHTYPE(19, TargetNearestEnemy, rivals, nearest, S, _)
BATTLEAI_SEARCHTYPE(20, TargetFriendMale, friends, male, S, _)
BATTLEAI_SEARCHTYPE(21, TargetEnemyMale, rivals, male, S, _)
BATTLEAI_SEARCHTYPE(22, TargetRangeRandomFriendOne, friends, sourceboxrandom, S, R)
BATTLEAI_SEARCHTYPE(23, TargetRangeRandomEnemyOne, rivals, sourceboxrandom, S, R)
BATTLEAI_SEARCHTYPE(24, TargetFriendRandomWithoutSearcher, friends, randomwithoutsource, S, R)
BATTLEAI_SEARCHTYPE(25, TargetEnemyRandomWithoutSearcher, rivals, randomwithoutsource, S, R)
BATTLEAI_SEARCHTYPE(26, TargetOneEnemyRandomContinueHurtNotRandomTarget, rivals, target26, S, R)
BATTLEAI_SEARCHTYPE(27, TargetAllFriendSummon, friends, summons, _, _)
BATTLEAI_SEARCHTYPE(28, TargetAllEnemySummon, rivals, summons, _, _)
BATTLEAI_SEARCHTYPE(29, TargetAllSummon, all, summons, _, _)
BATTLEAI_SEARCHTYPE(30, TargetAllAttrHighest, all, attrhighest, S, _)
BATTLEAI_SEARCHTYPE(31, TargetFriendAttrHighest, friends, attrhighest, S, _)
BATTLEAI_SEARCHTYPE(32, TargetEnemyAttrHighest, rivals, attrhighest, S, _)
BATTLEAI_SEARCHTYPE(33, TargetFriendFemale, friends, female, _, _)
BATTLEAI_SEARCHTYPE(34, TargetEnemyFemale, rivals, female, _, _)
BATTLEAI_SEARCHTYPE(35, TargetAllFemale, friends, target35, _, _)
BATTLEAI_SEARCHTYPE(36, TargetAbsoluteRangeEnemy, rivals, stationarybox, _, _)
BATTLEAI_SEARCHTYPE(37, TargetAbsoluteRangeFriend, friends, stationarybox, _, _)
BATTLEAI_SEARCHTYPE(38, TargetAbsoluteRangeAll, all, stationarybox, _, _)
BATTLEAI_SEARCHTYPE(39, TargetAbsoluteRangeAllWithoutSearcher, all, target39, _, _)
BATTLEAI_SEARCHTYPE(40, TargetSomeoneCampAndRoleWithId, all, withid, _, _)
BATTLEAI_SEARCHTYPE(41, TargetSelfAttackRangeRandomEnemy, rivals, target41, S, R)
BATTLEAI_SEARCHTYPE(42, TargetByAttacker, none, target42, S, _)
BATTLEAI_SEARCHTYPE(43, TargetScreenAbsolutePointEnemy, rivals, battlefieldbox, _, _)
BATTLEAI_SEARCHTYPE(44, TargetScreenAbsolutePointFriend, friends, battlefieldbox, _, _)
BATTLEAI_SEARCHTYPE(45, TargetAllAttrLowest, all, attrlowest, S, _)
BATTLEAI_SEARCHTYPE(46, TargetFriendAttrLowest, friends, attrlowest, S, _)
BATTLEAI_SEARCHTYPE(47, TargetEnemyAttrLowest, rivals, attrlowest, S, _)
BATTLEAI_SEARCHTYPE(48, TargetEnemyMaxHurt, rivals, target48, S, _)
BATTLEAI_SEARCHTYPE(49, TargetAllEnemyInHPRange, rivals, hprange, _, _)
BATTLEAI_SEARCHTYPE(50, TargetTraversal, rivals, target50, S, _)
BATTLEAI_SEARCHTYPE(51, TargetSummonBySummoner, none, target51, S, _)
BATTLEAI_SEARCHTYPE(52, TargetHasMark, byside, target52, _, _)
BATTLEAI_SEARCHTYPE(53, TargetSelfSummonInRange, castersummons, target53, _, _)
BATTLEAI_SEARCHTYPE(54, TargetHasLabelEnemy, rivals, labels, _, _)
BATTLEAI_SEARCHTYPE(55, TargetHasLabelAll, all, labels, _, _)
BATTLEAI_SEARCHTYPE(56, TargetRandomDeadFriend, friends, randomdead, S, R)
BATTLEAI_SEARCHTYPE(57, TargetRandomDeadEnemy, rivals, randomdead, S, R)
BATTLEAI_SEARCHTYPE(58, TargetRandomDeadAll, all, randomdead, S, R)
BATTLEAI_SEARCHTYPE(59, TargetDeadAllFriend, friends, dead, _, _)
BATTLEAI_SEARCHTYPE(60, TargetDeadAllEnemy, rivals, dead, _, _)
BATTLEAI_SEARCHTYPE(61, TargetDeadAll, all, dead, _, _)
BATTLEAI_SEARCHTYPE(62, TargetFriendHPHighest, friends, highesthpratio, S, _)
BATTLEAI_SEARCHTYPE(63, TargetEnemyHPHighest, rivals, highesthpratio, S, _)
BATTLEAI_SEARCHTYPE_UNNAMED(64, rivals, combatpower, S, _)
BATTLEAI_SEARCHTYPE_UNNAMED(65, friends, combatpower, S, _)
BATTLEAI_SEARCHTYPE_UNNAMED(66, all, combatpower, S, _)
BATTLEAI_SEARCHTYPE_UNNAMED(67, none, target67, S, _)
BATTLEAI_SEARCHTYPE(99, TargetAccordRingofLightFriend, friends, labels, _, _)
// clang-format on
