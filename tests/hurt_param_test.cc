/*
 * Checks that make_hurtparam puts each argument in its own field and fills the rest with defaults,
 * that a copied HurtParam is independent of its source, and that the enum values keep their
 * numbers. Records are built directly, with no host or layer, so a failure here points to the
 * record or enum definitions.
 */
#include <gtest/gtest.h>

#include "battleai/host/host.h"
#include "battleai/hurt/hurtenums.h"

namespace battleai {
namespace {

TEST(HurtParamTest, MadeRecordCarriesItsArgumentsAndDefaults) {
  const HurtParam p = make_hurtparam(nullptr, 1001, 10, 250.5, MAGICAL_HURT_TYPE, kHurtHuo,
                                     CRITICAL_HIT, 20001, true, 20002);
  EXPECT_EQ(p.projectile, nullptr);
  EXPECT_EQ(p.skillid, 1001);
  EXPECT_EQ(p.skill_level, 10);
  EXPECT_EQ(p.hpdelta, 250.5);
  // The one amount argument fills both fields, so the starting amount survives later changes to
  // hpdelta.
  EXPECT_EQ(p.inithpdelta, 250.5);
  EXPECT_EQ(p.hurttype, MAGICAL_HURT_TYPE);
  EXPECT_EQ(p.hurtprop, kHurtHuo);
  EXPECT_EQ(p.hittype, CRITICAL_HIT);
  EXPECT_EQ(p.hurtid, 20001);
  EXPECT_TRUE(p.is_skiprebound);
  EXPECT_EQ(p.casterid, 20002);

  EXPECT_FALSE(p.is_ignorehitlabel);
  EXPECT_FALSE(p.is_simu);
  EXPECT_EQ(p.is_fromsacrificerecv, false);  // present and false: the sacrifice step runs
  EXPECT_FALSE(p.is_fromeffect);
  EXPECT_FALSE(p.is_rawhurt);
  EXPECT_EQ(p.alternatehitlabel, 0);

  EXPECT_EQ(p.markid, 0);
  // Absent, which differs from a stored 0.
  EXPECT_FALSE(p.hpdelta_beforeavoidhurt.has_value());
  EXPECT_EQ(p.stathurtsourcealt, nullptr);
  EXPECT_EQ(p.innereffect, nullptr);
}

TEST(HurtParamTest, CopyTakesEveryField) {
  HurtParam p =
      make_hurtparam(nullptr, 1, 2, 30, PHYSICAL_HURT_TYPE, kNoProperty, NORMAL_HIT, 4, false, 5);
  p.markid = 7;
  p.hpdelta_beforeavoidhurt = 29;
  HurtParam copy = p;
  // Changed after the copy: p must still hold 30.
  copy.hpdelta = 10;
  EXPECT_EQ(copy.markid, 7);
  EXPECT_EQ(copy.hpdelta_beforeavoidhurt, 29);
  EXPECT_EQ(p.hpdelta, 30);
}

TEST(HurtEnumsTest, ValuesAreTheSharedNumbers) {
  EXPECT_EQ(HEALING_HURT_TYPE, 2);
  EXPECT_EQ(NORMAL_HIT, 100000);
  EXPECT_EQ(CRITICAL_HIT, 100001);
  EXPECT_EQ(HitResult::HIT_BYPASS, 2);
  EXPECT_EQ(HitResult::HIT_BLOCKED, 1);
  EXPECT_EQ(kHurtDu, 6);
  EXPECT_EQ(TalentTrigger::IN_EFFECT_ACTION, 6);
}

}  // namespace
}  // namespace battleai
