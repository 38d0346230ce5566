// Enumerations of hurt and hit shared by the layer and the host: the hurt
// type, the hit type (also the hit label id of a hurt), the two results of a
// hurt on a target, the element of a hurt and the talent trigger moments.
// Values come from configuration records as numbers; compare them as doubles.
#pragma once

namespace battleai {

// The kind of a hurt. Callers outside the configuration may pass a value
// below 0 (effects pass -1): a typeless hurt, which gets no avoidance, is
// counted as physical in the statistics and takes neither the physical nor
// the magical branch anywhere.
enum HurtType : int {
  PHYSICAL_HURT_TYPE = 0,  // against physical defences
  MAGICAL_HURT_TYPE = 1,   // against magical defences
  HEALING_HURT_TYPE = 2,   // the hurt heals; also the statistics kind of every heal
};

// Normal or critical; also the hit label ids of a normal and a critical
// hurt, and what executehurt returns for a hit that landed.
enum HitType : int {
  NORMAL_HIT = 100000,
  CRITICAL_HIT = 100001,
};

// The two results of hurttarget.
struct HitResult {
  // First result.
  enum HitResultType : int {
    HIT_HASHURT = 0,  // the hurt went through (its amount may have become 0 by a block)
    // Nothing was taken: the amount was or became 0, or a limit or reduction
    // let none of it through, without the hurt counting as stopped.
    HIT_NOHURT = 1,
    // The hurt was stopped whole (shield, lower limit, sphere, repel or
    // absorb to nothing, resist-and-rebound, a resisted fatal hurt).
    HIT_BYPASS = 2,
  };
  // Second result.
  enum BlockType : int {
    HIT_UNBLOCKED = 0,
    HIT_BLOCKED = 1,  // a property block, a count shield, or resisted and rebounded
  };
};

// The element of a hurt.
enum HurtPropertyType : int {
  kNoProperty = 0,
  kHurtLei = 1,    // thunder, blocked by effect 142
  kHurtGuang = 2,  // light, 143
  kHurtHuo = 3,    // fire, 144
  kHurtShui = 4,   // water, 145
  kHurtAn = 5,     // dark, 146
  kHurtDu = 6,     // poison, 147
};

// Moments at which a character's talents run (checkandexecutetalent).
struct TalentTrigger {
  enum : int {
    NEVER = 0,
    ALWAYS = 1,            // every hurt execution, right after the draw; the source's talents
    HIT = 2,               // every hurt past the blocks outside simulations; both sides
    BY_HIT = 3,            // never raised by the layer
    DODGE = 4,             // every dodge; the target's talents
    BY_HURL = 5,           // every heal that is applied; the target's talents
    IN_EFFECT_ACTION = 6,  // only by callers of the hook; the source's talents
  };
};

}  // namespace battleai
