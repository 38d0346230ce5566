// The effect catalog: every effect number the layer knows, its name and the
// shape of its module, one row each. The enumerations and the module table are
// generated from these rows, so adding a host-run effect is one row here (and
// its host operation in the host's effect service).
//
// A row is X(number, name, shape). The shape is the class of the effect's
// module: a host effect facade (effects/facades.h), the class of a layer-run
// effect (effects/effNNN.h), or NoModule when the layer only names the number
// (it tests the effect's presence, or the host keeps it to itself).
//
// EffectType names the effect numbers 101 to 281, consecutively, 273 among
// them although the layer runs it. The layer-run numbers from 282 upward form
// LayerEffectType; their names are the number after eEFFECT_.
#pragma once

namespace battleai {

// clang-format off
#define BATTLEAI_EFFECT_TYPES(X) \
  X(101, eEFFECT_RESTORE, NoModule) \
  X(102, eEFFECT_RESTORE_TMP, GeneralCheck) \
  X(103, eEFFECT_NO_DIE, GeneralCheck) \
  X(104, eEFFECT_BACRIT_ADD, GeneralCheck) \
  X(105, eEFFECT_MACRIT_ADD, GeneralCheck) \
  X(106, eEFFECT_BAHIT_ADD, GeneralCheck) \
  X(107, eEFFECT_MAHIT_ADD, GeneralCheck) \
  X(108, eEFFECT_BAAVOID_ADD, GeneralCheck) \
  X(109, eEFFECT_MAAVOID_ADD, GeneralCheck) \
  X(110, eEFFECT_BAREPEL_ADD, RepelCheck) \
  X(111, eEFFECT_MAREPEL_ADD, RepelCheck) \
  X(112, eEFFECT_ALL_REPEL, RepelCheck) \
  X(113, eEFFECT_REBOUND_HP, GeneralCheck) \
  X(114, eEFFECT_NO_SKILL_MARK, NoModule) \
  X(115, eEFFECT_NO_ATTACK_MARK, NoModule) \
  X(116, eEFFECT_CHARACTER_HARD, NoModule) \
  X(117, eEFFECT_PHY_HARM_DOWN, GeneralCheck) \
  X(118, eEFFECT_MAG_HARM_DOWN, GeneralCheck) \
  X(119, eEFFECT_DEBUF_REPEL, NoModule) \
  X(120, eEFFECT_NO_HIT_DOWN_FLY_BACK, NoModule) \
  X(121, eEFFECT_ATTR_WITH_LOSEHP_ADD, NoModule) \
  X(122, eEFFECT_CAUSE_HURT_BY_CUR_HP, NoModule) \
  X(123, eEFFECT_CAUSE_HURT_BY_LOSE_HP, NoModule) \
  X(124, eEFFECT_ONLY_FINAL_SKILL, NoModule) \
  X(125, eEFFECT_CAUSE_HURT, NoModule) \
  X(126, eEFFECT_OTHER_SKLIST, NoModule) \
  X(127, eEFFECT_CHARM, NoModule) \
  X(128, eEFFECT_STRUCK_HOVER, NoModule) \
  X(129, eEFFECT_WUDI_NOSKILL_DISPEAR, GeneralCheck) \
  X(130, eEFFECT_ONLY_HURT_BY_CONTINUE, NoModule) \
  X(131, eEFFECT_HEALING_DOWN, GeneralCheck) \
  X(132, eEFFECT_EXCHANGE_MYLOWER_HP, NoModule) \
  X(133, eEFFECT_BE_TAUNTED, NoModule) \
  X(134, eEFFECT_WUDI_NOSKILL_APPEAR, NoModule) \
  X(135, eEFFECT_REBOUND_BA_HURT, GeneralCheck) \
  X(136, eEFFECT_REBOUND_MA_HURT, GeneralCheck) \
  X(137, eEFFECT_NO_UltraSkill, NoModule) \
  X(138, eEFFECT_BAREDUCE_ADD, GeneralCheck) \
  X(139, eEFFECT_MAREDUCE_ADD, GeneralCheck) \
  X(140, eEFFECT_EXCHANGE_BA_MA_POWER, NoModule) \
  X(141, eEFFECT_ONLY_HURT_ABOVE_CONDITION, GeneralCheck) \
  X(142, eEFFECT_HURT_PROPERTY_REPL_LEI, GeneralCheck) \
  X(143, eEFFECT_HURT_PROPERTY_REPL_GUANG, GeneralCheck) \
  X(144, eEFFECT_HURT_PROPERTY_REPL_HUO, GeneralCheck) \
  X(145, eEFFECT_HURT_PROPERTY_REPL_SHUI, GeneralCheck) \
  X(146, eEFFECT_HURT_PROPERTY_REPL_AN, GeneralCheck) \
  X(147, eEFFECT_HURT_PROPERTY_REPL_DU, GeneralCheck) \
  X(148, eEFFECT_HEAL_ADD, GeneralCheck) \
  X(149, eEFFECT_HURT_ADD, GeneralCheck) \
  X(150, eEFFECT_DEBUF_EFFECT, NoModule) \
  X(151, eEFFECT_GAIN_ENERGY_ON_ESCAPE, NoModule) \
  X(152, eEFFECT_CAUSE_EXTRAHURT_BY_ALLFRIENDNUM, NoModule) \
  X(153, eEFFECT_CAUSE_EXTRAHURT_BY_FRIENDNUM, NoModule) \
  X(154, eEFFECT_HURT_LIMIT, GeneralCheck) \
  X(155, eEFFECT_TRIGGER, NoModule) \
  X(156, eEFFECT_INVALIDATE_HURT_PROPERTY, NoModule) \
  X(157, eEFFECT_SHIELD_BYCOUNT_PHYSICS, CountedCheck) \
  X(158, eEFFECT_SHIELD_BYCOUNT_MAGIC, CountedCheck) \
  X(159, eEFFECT_SHIELD_BYCOUNT_BOTHPHMA, CountedCheck) \
  X(160, eEFFECT_KNOCK_OUT, NoModule) \
  X(161, eEFFECT_TRIGGER_ON_HEAL, HostTrigger<&AiEffectCaster::trigger_161>) \
  X(162, eEFFECT_CHARM_HALF, NoModule) \
  X(163, eEFFECT_DEBUF_MOVECASTER, NoModule) \
  X(164, eEFFECT_TRIGGER_ANOTHER, NoModule) \
  X(165, eEFFECT_CLEAR_BUFF, NoModule) \
  X(166, eEFFECT_PHYCRIT_MUL_REDUCE_ADD, FloatCheck) \
  X(167, eEFFECT_MAGCRIT_MUL_REDUCE_ADD, FloatCheck) \
  X(168, eEFFECT_PHYCRIT_PROB_REDUCE_ADD, GeneralCheck) \
  X(169, eEFFECT_MAGCRIT_PROB_REDUCE_ADD, GeneralCheck) \
  X(170, eEFFECT_PHYCRIT_REDUCE_ADD, GeneralCheck) \
  X(171, eEFFECT_MAGCRIT_REDUCE_ADD, GeneralCheck) \
  X(172, eEFFECT_FATAL_HURT_TRANS, Eff172) \
  X(173, eEFFECT_SUMMON_HARM_ADD, GeneralCheck) \
  X(174, eEFFECT_CAUSE_ADD_PROPERTY_HURT, HostCheck<&AiEffectCaster::check_do_174>) \
  X(175, eEFFECT_HIT_GAIN_ENERGY_ADD, GeneralCheck) \
  X(176, eEFFECT_CAUSE_ON_ATTRDELTA, NoModule) \
  X(177, eEFFECT_MAG_BLOOD_SUCK, GeneralCheck) \
  X(178, eEFFECT_LINKEN_SPHERE, HostTrigger<&AiEffectCaster::trigger_178>) \
  X(179, eEFFECT_FLIMSY_BURYING, HostTrigger<&AiEffectCaster::trigger_179>) \
  X(180, eEFFECT_SHARE_HURT, Eff180) \
  X(181, eEFFECT_CRITHIT_NOFAIL, Eff181) \
  X(182, eEFFECT_NO_TURN_ACTION, NoModule) \
  X(183, eEFFECT_PICK_RANGE_SKILL, Eff183) \
  X(184, eEFFECT_LIMIT_MOVE_RANGE, NoModule) \
  X(185, eEFFECT_LAZY_ENTER_BATTLE, NoModule) \
  X(186, eEFFECT_THRESHOLD_EXEC, NoModule) \
  X(187, eEFFECT_COUNT_MARK_LEVEL, NoModule) \
  X(188, eEFFECT_HEAL_BY_EFFECT_COUNT, NoModule) \
  X(189, eEFFECT_EXEC_BY_JUEXINGLV, NoModule) \
  X(190, eEFFECT_PHY_HARM_FACE_DOWN, GeneralCheck) \
  X(191, eEFFECT_MAG_HARM_FACE_DOWN, GeneralCheck) \
  X(192, eEFFECT_ALL_HARM_FACE_DOWN, GeneralCheck) \
  X(193, eEFFECT_INSERT_ATTACK_ACTION, NoModule) \
  X(194, eEFFECT_EXTEND_BUFF_TICK, NoModule) \
  X(195, eEFFECT_DEBUF_MOVE_EX, NoModule) \
  X(196, eEFFECT_BYPASS_AVOID, NoParamCheck) \
  X(197, eEFFECT_ATTACK_GAIN_ENERGY_ADD, NoModule) \
  X(198, eEFFECT_ATTR_CONVERT_ADD, NoModule) \
  X(199, eEFFECT_INSERT_ATTACK_ACTION_PLUS, NoModule) \
  X(200, eEFFECT_ONLY_FOR_DAZE, NoModule) \
  X(201, eEFFECT_ONLY_FOR_DAZE_PLUS, NoModule) \
  X(202, eEFFECT_MISS_EXCUTE, HostTrigger<&AiEffectCaster::trigger_202>) \
  X(203, eEFFECT_ESCAPE_PHY_EXCUTE, HostTrigger<&AiEffectCaster::trigger_203>) \
  X(204, eEFFECT_ESCAPE_MAG_EXCUTE, HostTrigger<&AiEffectCaster::trigger_204>) \
  X(205, eEFFECT_GOBACK_SAVEPOSITION, NoModule) \
  X(206, eEFFECT_COUNT_MARK_LEVEL_PLUS, NoModule) \
  X(207, eEFFECT_PROP_HURT_ADD, HostCheck<&AiEffectCaster::check_do_207>) \
  X(208, eEFFECT_BEHIT_GAIN_ENERGY_ADD, MixChangeTypeCheck) \
  X(209, eEFFECT_EXCUTE_EXEC, NoModule) \
  X(210, eEFFECT_HEAL_BY_EFFECT_COUNT_PLUS, NoModule) \
  X(211, eEFFECT_RESIST_N_REBOUND, Eff211) \
  X(212, eEFFECT_PROMOTE_SKILL_LEVEL, NoModule) \
  X(213, eEFFECT_IGNORE_NO_DIE, HostCheck<&AiEffectCaster::check_do_213>) \
  X(214, eEFFECT_ATTACKLIST_ADD_ONE, Eff214) \
  X(215, eEFFECT_CREATE_HURT_ADD_VALUE, NoModule) \
  X(216, eEFFECT_IGNORE_SILENCE, NoModule) \
  X(217, eEFFECT_ADD_HURT_ON_DIST, HostCheck<&AiEffectCaster::check_do_217>) \
  X(218, eEFFECT_ADD_HURT_ON_SAME_TARGET, HostCheck<&AiEffectCaster::check_do_218>) \
  X(219, eEFFECT_EXCUTE_ON_ATTR, NoModule) \
  X(220, eEFFECT_DUEL, NoModule) \
  X(221, eEFFECT_CRIT_ON_ATTR, HostCheck<&AiEffectCaster::check_do_221>) \
  X(222, eEFFECT_ADD_ATTR_ON_ATTR, NoModule) \
  X(223, eEFFECT_BE_TAUNTED_PRIME, NoModule) \
  X(224, eEFFECT_EXTEND_EXIST_BUFF, NoModule) \
  X(225, eEFFECT_DEBUF_CLEAR_BODY_EXEC, NoModule) \
  X(226, eEFFECT_SHIELD_BYCOUNT_ALL_HURT, CountedCheck) \
  X(227, eEFFECT_EXTEND_HIT_FLYNDOWN, NoModule) \
  X(228, eEFFECT_CAST_IFHAS_SKILL, NoModule) \
  X(229, eEFFECT_NO_HIT_FORCE_DOWN, NoModule) \
  X(230, eEFFECT_CAST_ON_HURT_RESULT, HostCheck<&AiEffectCaster::check_do_230>) \
  X(231, eEFFECT_SKIP_SKILL_SEQ, HostCheck<&AiEffectCaster::check_do_231>) \
  X(232, eEFFECT_SPECIFY_SEX_CONDITION, NoModule) \
  X(233, eEFFECT_CHANGE_SEX_EFFECT, NoModule) \
  X(234, eEFFECT_ACCORDANCE_SEX_EXEC, NoModule) \
  X(235, eEFFECT_BAMA_CRIT_NCAST, GeneralCheck) \
  X(236, eEFFECT_PRIMARYATTRIBUTE_CONDITION, NoModule) \
  X(237, eEFFECT_JUDGE_SUMMON_COUNT, NoModule) \
  X(238, eEFFECT_CURATT_MAXATT_CONDITION, NoModule) \
  X(239, eEFFECT_SLIP_NCAST, Eff239) \
  X(240, eEFFECT_SKIP_SKILLCD_NCAST, HostCheck<&AiEffectCaster::check_do_240>) \
  X(241, eEFFECT_SACRIFICE_HURT_RECV, NoModule) \
  X(242, eEFFECT_SACRIFICE_HURT_SEND, HostCheck<&AiEffectCaster::check_do_242>) \
  X(243, eEFFECT_ADD_HURT, GeneralCheck) \
  X(244, eEFFECT_REVIVE, NoModule) \
  X(245, eEFFECT_HURT_BY_DEADFRIEND, NoModule) \
  X(246, eEFFECT_KO_BY_COUNT, NoModule) \
  X(247, eEFFECT_RESIST_FATAL_HURT_NCAST, Eff247) \
  X(248, eEFFECT_FORCE_ATTACK_SELF, NilGuardCheck) \
  X(249, eEFFECT_CAST_BY_TEAM_HP_RATIO, NoModule) \
  X(250, eEFFECT_CAST_BY_TEAM_DEAD_CNT, NoModule) \
  X(251, eEFFECT_CHANGE_ATTACK_SPEED, GeneralCheck) \
  X(252, eEFFECT_BALANCE_ATTR, NoModule) \
  X(253, eEFFECT_TAUNT_EXTRA, GeneralCheck) \
  X(254, eEFFECT_DUR_HIT_CRIT_EFFECT, HostCheck<&AiEffectCaster::check_do_254>) \
  X(255, eEFFECT_ALLOW_NEGTIVE_HEAL, ZeroParamCheck) \
  X(256, eEFFECT_CAST_WHEN_FRIEND_SUMMON, NoModule) \
  X(257, eEFFECT_CAST_WHEN_FRIEND_DIE, NoModule) \
  X(258, eEFFECT_CAST_BY_SPEC_LABEL_HURT, NoModule) \
  X(259, eEFFECT_HURT_DOWN_FROM_MARK, HostCheck<&AiEffectCaster::check_do_259>) \
  X(260, eEFFECT_CAST_BY_SPEC_EFFECT, NoModule) \
  X(261, eEFFECT_CANNOT_FIND_TARGET, NoModule) \
  X(262, eEFFECT_CRIT_IF_HIT, HostCheck<&AiEffectCaster::check_do_262>) \
  X(263, eEFFECT_CANNOT_BE_FOUND_BY_SIDE, NoModule) \
  X(264, eEFFECT_CAST_BY_SPEC_STATE, NoModule) \
  X(265, eEFFECT_SHIELD_TRANSFER_HURT, HostCheck<&AiEffectCaster::check_do_265>) \
  X(266, eEFFECT_STATE_VERTIGO, HostCheck<&AiEffectCaster::check_do_266>) \
  X(267, eEFFECT_CREATE_HURT_ADD_VALUE_NEW, HostCheck<&AiEffectCaster::check_do_267>) \
  X(268, eEFFECT_DIRECT_KO, NoModule) \
  X(269, eEFFECT_CAUSE_HURT_BY_CURR_HP, Eff269) \
  X(270, eEFFECT_CONSUME_HP_ADD_CRUITHURT, NoModule) \
  X(271, eEFFECT_ENDURE_HURT_BY_CONDITION, Eff271) \
  X(272, eEFFECT_FATAL_HURT_DO_EFFECT, Eff272) \
  X(273, eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD, Eff273) \
  X(274, eEFFECT_COPY_CREATURE_ANIMATION, NoModule) \
  X(275, eEFFECT_IGNORE_FIGHT_PARAM_LIMIT, NoParamCheck) \
  X(276, eEFFECT_CAST_BY_TEAM_LOSE_HP, NoModule) \
  X(277, eEFFECT_CHANGE_ACCU_MAX_TICK, NoModule) \
  X(278, eEFFECT_CHANGE_HPADD1_BY_MARK, Eff278) \
  X(279, eEFFECT_CAST_BY_STATE, NoModule) \
  X(280, eEFFECT_FOCUS_TARGET, NoModule) \
  X(281, eEFFECT_FREEZE_IN_EFFECT_ACTION, NoModule)

// Second list, with the same row form as the first. It is not the full set of effects that the
// layer runs: 273 stands in the first list, and is_innereffectbylayer names it apart from the
// range 282 to 500. A new number must stay within that range, since EffectHelper has module slots
// only up to kMaxEffectNumber. Rows 296 and 298 still get an enumerator, but
// get_eff<eEFFECT_296>() does not compile, because its requires clause turns NoModule away. Every
// row but the last ends in a backslash, so a row added at the end needs one put on the row before
// it.
#define BATTLEAI_LAYER_EFFECTS(X) \
  X(282, eEFFECT_282, Eff282) \
  X(283, eEFFECT_283, Eff283) \
  X(284, eEFFECT_284, Eff284) \
  X(285, eEFFECT_285, Eff285) \
  X(286, eEFFECT_286, Eff286) \
  X(287, eEFFECT_287, Eff287) \
  X(288, eEFFECT_288, Eff288) \
  X(289, eEFFECT_289, Eff289) \
  X(290, eEFFECT_290, Eff290) \
  X(291, eEFFECT_291, Eff291) \
  X(292, eEFFECT_292, Eff292) \
  X(293, eEFFECT_293, Eff293) \
  X(294, eEFFECT_294, Eff294) \
  X(295, eEFFECT_295, Eff295) \
  X(296, eEFFECT_296, NoModule) \
  X(297, eEFFECT_297, Eff297) \
  X(298, eEFFECT_298, NoModule) \
  X(299, eEFFECT_299, Eff299) \
  X(300, eEFFECT_300, Eff300) \
  X(301, eEFFECT_301, Eff301) \
  X(302, eEFFECT_302, Eff302) \
  X(303, eEFFECT_303, Eff303) \
  X(304, eEFFECT_304, Eff304) \
  X(305, eEFFECT_305, Eff305) \
  X(306, eEFFECT_306, Eff306) \
  X(307, eEFFECT_307, Eff307) \
  X(308, eEFFECT_308, Eff308) \
  X(309, eEFFECT_309, Eff309) \
  X(310, eEFFECT_310, Eff310) \
  X(311, eEFFECT_311, Eff311) \
  X(312, eEFFECT_312, Eff312) \
  X(400, eEFFECT_400, Eff400)
// clang-format on

#define BATTLEAI_EFFECT_ENUMERATOR(number, name, shape) name = number,
// A row X(103, eEFFECT_NO_DIE, GeneralCheck) becomes "eEFFECT_NO_DIE = 103," here, and the
// trailing comma after the last row is legal in an enumeration. The shape is dropped unread, so
// this header needs no declaration of the module classes. It must still be one macro argument:
// HostCheck<&AiEffectCaster::check_do_174> is, but a shape with a comma between template arguments
// would be split in two and fail to expand. The enumeration is unscoped on purpose of use: its
// names convert to int by themselves, which lets get_eff<eEFFECT_NO_DIE>() pick the overload that
// takes an int N.
enum EffectType : int { BATTLEAI_EFFECT_TYPES(BATTLEAI_EFFECT_ENUMERATOR) };
// The same row macro serves both lists, so it is undefined only after this line. Both enumerations
// are unscoped and share the namespace, so a name used in both lists is a compile error, while a
// number used twice under two names is not caught here. An enumerator of either type passes where
// an int effect number is wanted, as in get_generalcheck. Comparing an enumerator of one type
// directly with one of the other is deprecated in C++20; convert to int first. With int as the
// fixed underlying type, a cast of a number without a row, such as 313, is well defined but
// matches no name.
enum LayerEffectType : int { BATTLEAI_LAYER_EFFECTS(BATTLEAI_EFFECT_ENUMERATOR) };
#undef BATTLEAI_EFFECT_ENUMERATOR

// Counts rows by expansion: each row turns into "+1" whatever its arguments are, so three rows
// would give 0 +1 +1 +1, which is 3. The leading 0 in the constant below keeps the expression
// valid even for an empty list. What is counted is rows, not distinct numbers, and only those of
// the first list. The list macros themselves stay defined after this header, unlike the small row
// macros, so that other code can expand the same rows with a macro of its own.
#define BATTLEAI_EFFECT_COUNT_ROW(number, name, shape) +1
// Number of EffectType enumerators: 101 to 281, consecutive.
inline constexpr int kEffectTypeCount = 0 BATTLEAI_EFFECT_TYPES(BATTLEAI_EFFECT_COUNT_ROW);
#undef BATTLEAI_EFFECT_COUNT_ROW
// Ties the row count to the range: 281 - 101 + 1 = 181. Deleting the row of 200, say, gives 180
// and stops the build, as does adding a row without raising the count here; if the new row extends
// the range, the last name and number change too. The test looks at the total and the last number
// only, so the order and values in between rest on the rows themselves: two rows that both said
// 150, with 151 left out, would still add up to 181. The second list has no such test, as its
// numbers jump from 312 to 400 and a count would not follow from its ends.
static_assert(kEffectTypeCount == 181 && eEFFECT_FREEZE_IN_EFFECT_ACTION == 281);

// Effect numbers run from 101 to 500.
inline constexpr int kMaxEffectNumber = 500;

}  // namespace battleai
