// Hurt redirection: the fatal-hurt transfer, the share among friends, the
// rebound and absorb after a hurt, and the one-time test.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battleai/actions/actionhelper.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/skills/exechelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "hurt/fightparams.h"
#include "hurt/hurteffects.h"
#include "hurt/layereffects.h"
#include "hurt/scratch.h"

namespace battleai {

namespace {

// Fighting parameter of the absorb curve.
constexpr int kAbsorbParams = 10;

// A share target is dead when its CD_CURRENTACTION data is a dead action.
bool is_dead(Character* character) {
  const double action = character->get_data(CD_CURRENTACTION).as_number(-1);
  return ActionHelper::is_deadaction(clamp_cast<int>(action));
}

}  // namespace

// Tells whether hpdelta would use up the transfer's hit points, then asks the effect. An exactly
// lethal hurt counts: with 100 hit points, a hurt of 100 goes on to the question and one of 99
// does not. A yes does not promise a receiver, so transferhurt can still refuse.
bool HurtHelper::cantransferhurt(Character* transfer, double hpdelta) {
  const double hp = hurteff::attr(layer_, transfer, AttrType::HP);
  // Written as a negated comparison so that a NaN on either side also ends in false.
  if (!(hp <= hpdelta)) return false;
  return layer_.g_effecthelper().get_eff<eEFFECT_FATAL_HURT_TRANS>().check_do(transfer, 0) > 0;
}

// Returns true when the hurt has been passed on, false when it stays with the transfer. A
// simulation is answered as soon as a valid effect is found, before the checks on the receiver and
// without dealing anything.
bool HurtHelper::transferhurt(Character* source, Character* transfer, HurtParam& param) {
  auto& trans = layer_.g_effecthelper().get_eff<eEFFECT_FATAL_HURT_TRANS>();
  const double tick = aicontext(layer_).get_currenttick();
  InnerEffect* valideff = trans.get_valideff(transfer, tick, source);
  if (valideff == nullptr) return false;
  if (param.is_simu) return true;
  Character* receiver = valideff->get_origin();
  if (receiver == nullptr) return false;  // nobody left to receive it

  // A transfer never hands a hurt back to a character passing it on.
  Scratch& s = *scratch_;
  if (receiver == transfer) return false;
  // Example: A passes to B, and B's own effect points back to A. The stack already holds A with
  // this param, so B's call returns false and B keeps the hurt. Entries are matched by the address
  // of param, so a separate hurt with its own HurtParam is not held up by them.
  for (std::size_t i = 0; i < s.transferdepth; ++i) {
    if (s.transfers[i].param == &param && s.transfers[i].transfer == receiver) return false;
  }
  // The depth is shared by all hurts being passed on at the moment, not counted per hurt. At the
  // limit the hurt stays with the transfer and the trip is counted.
  if (s.transferdepth == Scratch::kMaxTransferDepth) {
    ++s.stats.transfer_trips;
    return false;
  }
  // Pushed before hurttarget runs, so that a transfer nested inside it finds this one on the
  // stack.
  s.transfers[s.transferdepth++] = Scratch::Passing{transfer, &param};
  s.stats.transfer_depth =
      std::max(s.stats.transfer_depth, static_cast<std::uint64_t>(s.transferdepth));
  // Pops in a destructor so that the entry goes on every way out of the block, an exception
  // included. The block closes before trigger, which therefore runs with this transfer off the
  // stack.
  struct Pop {
    Scratch& s;
    ~Pop() { --s.transferdepth; }
  };
  {
    Pop pop{s};
    hurttarget(source, receiver, param);
  }

  trans.trigger(transfer, tick, source, valideff);
  // The nested hurttarget may already have put the receiver into a dead action; the second test
  // keeps its death from being handled twice.
  if (receiver->get_attr(AttrType::HP) <= 0 &&
      !ActionHelper::is_deadaction(receiver->get_currentaction())) {
    characterdeadbyhurt(receiver, source, param.skillid, param.skill_level, 0, 0);
  }
  return true;
}

// Deals equal parts to the sharers and returns what the target itself still takes. Example: 100
// with two sharers gives parts of floor(100 / 3) = 33; the remainder goes 67, 34, 1, and the
// target takes 33 + 1 = 34.
double HurtHelper::sharehurt(Character* source, Character* target, HurtParam& param) {
  const double amount = param.hpdelta;
  if (amount <= 0 || !hurteff::has(layer_, target, eEFFECT_SHARE_HURT)) return amount;
  auto& share = layer_.g_effecthelper().get_eff<eEFFECT_SHARE_HURT>();

  // Share targets: living friends other than the target with a valid share.
  auto friendslease = scratch_->characters.borrow();
  std::vector<Character*>& friends = friendslease.list();
  const CharacterList hostfriends = target->get_currentfriendlist();
  friends.assign(hostfriends.begin(), hostfriends.end());
  auto sharerslease = scratch_->characters.borrow();
  // Collected in full before any part is dealt, so the hurts below never run while a friend list
  // is being walked, and the divisor n stays fixed.
  std::vector<Character*>& sharers = sharerslease.list();
  const Value targetmyid = target->get_data(CD_MYID);
  for (Character* f : friends) {
    const Value myid = f->get_data(CD_MYID);
    if (myid == targetmyid || is_dead(f)) continue;
    if (share.get_firstvalideff(f) != nullptr) sharers.push_back(f);
  }
  if (sharers.empty()) return amount;

  const double n = static_cast<double>(sharers.size());
  double avghurt = std::floor(amount / (n + 1));
  // A part is at least 1, so small hurts run out before the sharers do. Example: 2 among three
  // sharers gives parts of 1; the first sharer takes 1, the remainder reaches 0 and the other two
  // take nothing.
  if (avghurt < 1) avghurt = 1;
  const double rethurt = avghurt;
  double remainder = amount - avghurt;
  Scratch& s = *scratch_;
  if (!param.is_simu) s.start_share();
  for (Character* f : sharers) {
    if (remainder <= 0) break;
    // Past a limit of the share guard the rest stays with the target.
    if (!param.is_simu && !s.take_sharepart()) break;
    // Subtracted only after the guard has agreed, so a refused part stays in the remainder. In a
    // simulation this is the whole pass: the same arithmetic, with no effect triggered and nobody
    // hurt.
    remainder = remainder - avghurt;
    if (param.is_simu) continue;
    const Scratch::SharePart dealing(s);
    share.trigger(f);
    // A fresh copy for each sharer keeps the changes out of the caller's param and out of the next
    // part.
    HurtParam part = param;
    part.hpdelta = avghurt;
    part.is_rawhurt = true;
    hurttarget(source, f, part);
    if (f->get_attr(AttrType::HP) <= 0) {
      characterdeadbyhurt(f, source, part.skillid, part.skill_level, part.hurtid, 0);
    }
  }
  // A part raised to 1 can overshoot a fractional amount: 1.5 with one sharer leaves 0.5, then
  // -0.5. Without this the target's own part would shrink below 1 and floor to 0.
  if (remainder < 0) remainder = 0;
  return std::floor(rethurt + remainder);
}

// Nets what the target sends back against what the source absorbs, so the source sees one change
// of hit points. Example: a rebound of 30 and an absorb of 50 give -20, and the source gains 20.
// Equal amounts cancel and nothing runs.
void HurtHelper::reboundandabsorb(Character* source, Character* target, HurtParam& param) {
  EffectHelper& effects = layer_.g_effecthelper();
  const double amount = param.hpdelta;
  const bool physical = param.hurttype == PHYSICAL_HURT_TYPE;
  const bool magical = param.hurttype == MAGICAL_HURT_TYPE;
  EffectPresence::Questions ofsource(effects.presence(), source);
  EffectPresence::Questions oftarget(effects.presence(), target);

  // 1-2: the rebound.
  double tmphpdelta1 = 0;
  if (amount > 0) {
    // (The source's hit points are read only for the question.)
    if (oftarget.may<eEFFECT_REBOUND_HP>()) {
      const double sourcehp = hurteff::attr(layer_, source, AttrType::HP);
      tmphpdelta1 = effects.get_eff<eEFFECT_REBOUND_HP>().check_do(target, sourcehp);
    }
    if (physical) {
      tmphpdelta1 = oftarget.may<eEFFECT_REBOUND_BA_HURT>()
                        ? effects.get_eff<eEFFECT_REBOUND_BA_HURT>().check_do(target, amount)
                        : 0;
    } else if (magical) {
      tmphpdelta1 = oftarget.may<eEFFECT_REBOUND_MA_HURT>()
                        ? effects.get_eff<eEFFECT_REBOUND_MA_HURT>().check_do(target, amount)
                        : 0;
    }
  }
  // Callers must have filled this in even for a hurt of 0, since it is dereferenced on the next
  // line.
  ai_assert(param.hpdelta_beforeavoidhurt.has_value(), "hpdelta before avoid hurt is nil!");
  const double beforeavoid = *param.hpdelta_beforeavoidhurt;
  // Works from the hurt before avoidance and sits outside the amount test, so a hurt reduced to 0
  // can still be sent back. It adds to the rebound found above.
  if (beforeavoid > 0 && oftarget.may<eEFFECT_283>() && hurteff::has(layer_, target, eEFFECT_283)) {
    tmphpdelta1 = tmphpdelta1 + hurteff::hurt_rebound(layer_, target, param.hurttype, beforeavoid);
  }

  // 3: the absorb rate of the source.
  const double hpadd1 = source->get_attr(AttrType::HPAdd1);
  const double extrahpadd1 =
      ofsource.may<eEFFECT_CHANGE_HPADD1_BY_MARK>() || oftarget.may<eEFFECT_CHANGE_HPADD1_BY_MARK>()
          ? effects.get_eff<eEFFECT_CHANGE_HPADD1_BY_MARK>().get_extrahpadd1(source, target)
          : 0;
  const double source_hpadd1 = hpadd1 + extrahpadd1;
  const FightParams& p = roundtable_.params(kAbsorbParams);
  const double lv = hurteff::attr(layer_, target, AttrType::Lv);
  const double denominator = source_hpadd1 * p.p2 + p.p3 * lv + p.p4;
  // A curve that meets a zero denominator absorbs at no rate (before the
  // bounds), not at an infinite one.
  double vmpps = denominator != 0 ? p.p1 * source_hpadd1 / denominator : 0;
  // The effect swaps the configured bounds for [0, 1], so the source absorbs at most the whole
  // hurt.
  if (ofsource.may<eEFFECT_IGNORE_FIGHT_PARAM_LIMIT>() &&
      effects.get_eff<eEFFECT_IGNORE_FIGHT_PARAM_LIMIT>().check_do(source) > 0) {
    vmpps = clamp_bounds(vmpps, 0, 1.0);
  } else {
    vmpps = clamp_bounds(vmpps, p.p7, p.p8);
  }

  // 4: the absorb: of any physical hurt, of a magical one while effect 177
  // lets the source suck blood. By default only hurt that took hit points
  // away is absorbed; with legacy results a hurt of 0 or less is too (a
  // negative absorb, which nets into a rebound).
  bool absorbs = physical;
  if (magical) {
    absorbs = ofsource.may<eEFFECT_MAG_BLOOD_SUCK>() &&
              effects.get_eff<eEFFECT_MAG_BLOOD_SUCK>().check_do(source, 0) > 0;
  }
  if (!(amount > 0) && !layer_.legacy_results()) absorbs = false;
  const double tmphpdelta2 = absorbs ? amount * vmpps : 0;

  // 5-8: rebound and absorb netted.
  const double resulthp = tmphpdelta1 - tmphpdelta2;
  if (resulthp > 0) {
    // A copy, so the caller's param keeps its own amount and flags. The source is passed as both
    // dealer and victim, and the target is recorded in stathurtsourcealt.
    HurtParam rebound = param;
    rebound.is_skiprebound = true;
    rebound.hpdelta = resulthp;
    rebound.stathurtsourcealt = target;
    rebound.is_ignorehitlabel = false;
    // Held to the end of the branch, so it covers both the nested hurt and the death handling,
    // which may change effects.
    EffectPresence::Pause pause(effects.presence());
    hurttarget(source, source, rebound);
    if (source->get_attr(AttrType::HP) <= 0) {
      characterdeadbyhurt(source, target, param.skillid, param.skill_level, 0, 0);
    }
  } else if (resulthp < 0) {
    const double label = param.hittype == NORMAL_HIT ? kHitLabelGain : kHitLabelGainCrit;
    EffectPresence::Pause pause(effects.presence());
    layer_.g_hitlabel().execute(label, -resulthp, source);
    // Read after the label has run, so the gain is added to the current value. resulthp is
    // negative here: 80 - (-20) = 100.
    const double hp = source->get_attr(AttrType::HP);
    source->update_hp(hp - resulthp);
  }
}

// Answers true unless the records show more than one round, so a missing record or a caster of
// neither kind counts as one-time. An id that is not above 0 gives false.
bool HurtHelper::is_onetimehurt(double casterid, InnerEffect* innereffect) {
  if (!(casterid > 0)) return false;
  ConfigDataHelper& data = layer_.g_datahelper();
  if (layer_.g_exechelper().is_hurtexec(casterid)) {
    const HurtRecord* hurt = scratch_->hurtrecord(layer_, casterid);
    if (hurt != nullptr) {
      const double duration = hurt->duration.value_or(0);
      const double freq = hurt->freq.value_or(0);
      // Example: a duration of 3 at a freq of 1 is three rounds, so false; a duration equal to the
      // freq is a single round and stays one-time. Testing freq first avoids a division by zero.
      if (duration > 0 && freq > 0 && duration / freq > 1) return false;
    }
  } else if (layer_.g_exechelper().is_effectexec(casterid)) {
    const EffectExecRecord* effect = data.get_effectdata(casterid);
    if (effect != nullptr && innereffect != nullptr) {
      const double period = effect->period.value_or(0);
      const InnerEffectRecord* inner = get_innereffdata(layer_, innereffect);
      if (inner != nullptr) {
        const double interval = inner->interval.value_or(0);
        // The same test for effects: the effect's period over the interval of its inner effect.
        // Without an inner effect there is no interval to compare, and the answer stays true.
        if (interval > 0 && period / interval > 1) return false;
      }
    }
  }
  return true;
}

}  // namespace battleai
