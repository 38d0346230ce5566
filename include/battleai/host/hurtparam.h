// HurtParam: the hurt parameter record. One record carries one hurt on one
// target down through hurttarget and everything it calls; those functions
// change `hpdelta` in place, so the caller reads the final amount from it.
// A host sees the record where an effect check hands it over (effect 242's
// check_do_242) and may read every field; it must not keep the reference past
// that call.
//
// The record is plain data: copying it copies every field (rebound and share
// records are such copies with a few fields overwritten). Fields that a
// reader tells apart from 0 when they were never set are std::optional.
#pragma once

#include <optional>

namespace battleai {

class Character;
class InnerEffect;
class Projectile;

struct HurtParam {
  // Set by make_hurtparam from its arguments.
  Projectile* projectile = nullptr;  // projectile that carried the hurt, or nullptr
  double skillid = 0;                // 0 for simulations and some effect hurts
  double skill_level = 0;
  double hpdelta = 0;  // current amount; positive takes hit points away
  // The amount as created; make_hurtparam sets it to hpdelta, and hurttarget
  // sets it to hpdelta when it is absent.
  std::optional<double> inithpdelta;
  double hurttype = 0;  // HurtType value, or below 0 for a typeless hurt
  double hurtprop = 0;  // HurtPropertyType value
  double hittype = 0;   // HitType value
  double hurtid = 0;    // hurt exec id; 0 for effect hurts
  // True: no rebound or absorb step after the hurt.
  bool is_skiprebound = false;
  // Exec id that caused the hurt (the hurt exec id for skill hurts, the
  // triggering caster id for effect hurts); decides the one-time test.
  double casterid = 0;

  // Set by make_hurtparam to their defaults.
  bool is_ignorehitlabel = false;  // true: no hit label for the main amount
  bool is_simu = false;            // true: only work the amount out, change nothing
  // True: the hurt is the received part of a sacrifice and skips the
  // sacrifice step. Absent (a record not made by make_hurtparam) also skips it;
  // only an explicit false runs the step.
  std::optional<bool> is_fromsacrificerecv = false;
  bool is_fromeffect = false;    // dealt by an effect: no element bonus, no summon factors
  bool is_rawhurt = false;       // skips the whole mitigation stage; set on shared parts
  double alternatehitlabel = 0;  // hit label id used instead of hittype when above 0

  // Set later in the pipeline; absent (0, nullptr, nullopt) until then.
  double markid = 0;  // mark id of the execution (set by executehurt); 0 for none
  // The amount before avoidance, set by hurttarget; read by the rebound step.
  std::optional<double> hpdelta_beforeavoidhurt;
  // Character credited in the statistics instead of the source (rebound copies).
  Character* stathurtsourcealt = nullptr;
  // Inner effect whose periodic hurt this is (given by the host); read by the
  // one-time test.
  InnerEffect* innereffect = nullptr;
};

// A fresh record: the ten given fields, inithpdelta equal to hpdelta and
// every other field at its default.
inline HurtParam make_hurtparam(Projectile* projectile, double skillid, double skill_level,
                                double hpdelta, double hurttype, double hurtprop, double hittype,
                                double hurtid, bool is_skiprebound, double casterid) {
  HurtParam p;
  p.projectile = projectile;
  p.skillid = skillid;
  p.skill_level = skill_level;
  p.hpdelta = hpdelta;
  p.inithpdelta = hpdelta;
  p.hurttype = hurttype;
  p.hurtprop = hurtprop;
  p.hittype = hittype;
  p.hurtid = hurtid;
  p.is_skiprebound = is_skiprebound;
  p.casterid = casterid;
  return p;
}

}  // namespace battleai
