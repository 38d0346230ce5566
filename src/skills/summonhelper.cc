// SummonHelper: summon pools, inheritance on awakening and group sleep.
#include "battleai/skills/summonhelper.h"

#include <cmath>

#include "battleai/actions/actiontype.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/castertype.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "battleai/targets/targethelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "targets/scratchlists.h"

namespace battleai {

namespace {

constexpr std::uint32_t kOtherSidePosition = 28;  // conf position of the other-side flag

// The attributes that the general inheritance ratio sets, in order.
constexpr int kGeneralInherits[] = {
    AttrType::HPTop,      AttrType::PHY,      AttrType::AGILE,        AttrType::INT,
    AttrType::ACCURATE,   AttrType::SPIRIT,   AttrType::BAPower,      AttrType::MAPower,
    AttrType::PHY_CRIT,   AttrType::MAG_CRIT, AttrType::PHY_CRIT_MUL, AttrType::MAG_CRIT_MUL,
    AttrType::PHY_HIT,    AttrType::MAG_HIT,  AttrType::PHY_DE,       AttrType::MAG_DE,
    AttrType::PHY_PE,     AttrType::MAG_PE,   AttrType::DODGE_RATE,   AttrType::RESIST_RATE,
    AttrType::BLOOD_SUCK, AttrType::CURE,
};

// Sets the summon's attribute to the giver's times `ratio`, floored.
void inherit_attr(Character* summon, Character* giver, int attr, double ratio) {
  // Only this one attribute is read from the giver. A value of 101 at ratio 0.35 gives 35.35 and
  // is set as 35.
  const double given = giver->get_attr(attr);
  summon->set_attr(attr, std::floor(given * ratio));
}

}  // namespace

// A missing record, or one with fewer than 28 positions, counts as the normal pool whatever its
// flag holds.
int SummonHelper::summonpooltype(const SummonPropRecord* prop) {
  if (prop != nullptr && prop->conf_size >= kOtherSidePosition && prop->otherside == 1)
    return kSummonPoolOtherSide;
  return kSummonPoolNormal;
}

// An unknown summon id still gets a pool, of the normal type, because summonpooltype accepts null.
void SummonHelper::init_summonpool(SummonCaster* caster, Character* summoner, double summonid) {
  const SummonPropRecord* prop = layer_.g_datahelper().get_summonpropdata(summonid);
  aisummoncaster(layer_).init_summonpool(caster, summoner, summonid, summonpooltype(prop));
}

void SummonHelper::on_summon_awake(SummonCaster* caster, Character* character, double summonid) {
  (void)caster;
  const SummonPropRecord* prop = layer_.g_datahelper().get_summonpropdata(summonid);
  if (prop == nullptr) return;
  // find_giver reads the first inherit setting without a test of its own, so the list must be
  // known not to be empty before it is called.
  if (prop->arr_size < 5 || prop->inheritsetting.empty()) return;
  Character* giver = find_giver(character, *prop);
  if (giver == nullptr) return;
  inherit(character, giver, *prop);
}

// The first setting selects the giver: the summoner, or a marked character among friends or
// rivals. Any other type gives null, and on_summon_awake then leaves the summon's attributes as
// they are.
Character* SummonHelper::find_giver(Character* summon, const SummonPropRecord& prop) {
  const double type = prop.inheritsetting[0];
  if (type == kInheritFromSummoner) return summon->get_summonsource();
  if (type != kInheritFromMarkedFriend && type != kInheritFromMarkedRival) return nullptr;

  // num() counts from 1 while the brackets above count from 0, so this is the setting right after
  // the type.
  const double markid = prop.inheritsetting.num(2).value_or(0);
  int side = summon->get_teamside();
  double cluster = summon->get_val(keys::clusternum).as_number();
  // Side and cluster have to change together: the summon's own cluster number belongs to its own
  // side, so for rivals the host is asked which cluster is current there.
  if (type == kInheritFromMarkedRival) {
    side = rival_teamside(side);
    cluster = aicontext(layer_).get_current_team_clusternum(side);
  }
  return find_marked(side, cluster, markid);
}

// The first living non-summon of the side's cluster that carries the mark
// execution `markid`.
Character* SummonHelper::find_marked(int side, double cluster, double markid) {
  ScratchLists::Lease members = layer_.g_targethelper().lists().borrow();
  const CharacterList list = aicontext(layer_).get_teamlist(AITEAM_ORIGIN, side, cluster, true);
  members->assign(list.begin(), list.end());
  for (Character* member : *members) {
    // Summons are passed over even when they carry the mark, and so are the dead; list order
    // decides between several marked members.
    if (member->is_summon()) continue;
    if (is_dead_actiontype(member->get_currentaction())) continue;
    if (member->has_caster(eMarkExec, markid)) return member;
  }
  return nullptr;
}

// The order matters: special entries come after the general ratio and replace its result for the
// same attribute, and HP follows once its top is final.
void SummonHelper::inherit(Character* summon, Character* giver, const SummonPropRecord& prop) {
  const double level = summon->get_attr(AttrType::Lv);
  const double base = prop.inherit.value_or(0);
  // A base of 0 or less skips the general part even if the share per level is positive. With base
  // 3000, 100 per level and level 20, the ratio is (3000 + 2000) / 10000 = 0.5.
  if (base > 0) {
    const double ratio = (base + prop.inheritP.value_or(0) * level) / 10000;
    for (int attr : kGeneralInherits)
      inherit_attr(summon, giver, attr, ratio);
  }
  if (prop.arr_size >= 4) {
    for (const NumList& entry : prop.specialinherits) {
      // An entry needs attribute, base and share per level; a shorter one is skipped and the rest
      // still apply.
      if (entry.size() < 3) continue;
      const double ratio = (entry[1] + entry[2] * level) / 10000;
      inherit_attr(summon, giver, floor_to<int>(entry[0]), ratio);
    }
  }
  // HP is filled from the top as read back after inheritance, so the summon starts at full health.
  const double hptop = summon->get_attr(AttrType::HPTop);
  summon->set_attr(AttrType::HP, hptop);
}

double SummonHelper::get_group_summon_available_count(double caster_myid, Character* character,
                                                      double execid) {
  return aisummoncaster(layer_).get_group_summon_available_count(caster_myid, character, execid);
}

// Puts to sleep only the excess over the group's limit: 7 summons with a limit of 5 ask the host
// for 2, and exactly 5 ask for none.
void SummonHelper::check_sleep_group_summon(double caster_myid, Character* character, double execid,
                                            double group_id, double group_weight,
                                            double group_max_num,
                                            double current_group_summon_count) {
  (void)execid;
  // A group id or limit of 0 or less means that no limit applies.
  if (group_id <= 0 || group_max_num <= 0) return;
  if (!(current_group_summon_count > group_max_num)) return;
  aisummoncaster(layer_).sleep_group_summon(group_id, group_weight, character, caster_myid,
                                            current_group_summon_count - group_max_num);
}

void SummonHelper::on_finish_awake_summon(double caster_myid, Character* character) {
  (void)caster_myid;
  (void)character;
}

bool SummonHelper::can_hurtsummon(Character* source, double hurtid, Character* target,
                                  double skillid) {
  return aisummoncaster(layer_).can_hurtsummon(source, hurtid, target, skillid);
}

}  // namespace battleai
