// Enumerations of hurt and hit shared by the layer and the host: the hurt
// type, the hit type (also the hit label id of a hurt), the two results of a
// hurt on a target, the element of a hurt and the talent trigger moments.
// Hurt types, hit types and elements come from configuration records and
// cross the host interface as numbers, so they are double constants; the
// results and triggers are small int codes.
#pragma once

namespace battleai {

// The kind of a hurt. Callers outside the configuration may pass a value
// below 0 (effects pass -1): a typeless hurt, which gets no avoidance, is
// counted as physical in the statistics and takes neither the physical nor
// the magical branch anywhere.
// HurtType:
inline constexpr double PHYSICAL_HURT_TYPE = 0;  // against physical defences
inline constexpr double MAGICAL_HURT_TYPE = 1;   // against magical defences
inline constexpr double HEALING_HURT_TYPE = 2;  // the hurt heals; also the statistics kind of heals

// Normal or critical; also the hit label ids of a normal and a critical
// hurt, and what executehurt returns for a hit that landed.
// HitType:
inline constexpr double NORMAL_HIT = 100000;
inline constexpr double CRITICAL_HIT = 100001;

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

// HurtPropertyType: the element of a hurt.
inline constexpr double kNoProperty = 0;
inline constexpr double kHurtLei = 1;    // thunder, blocked by effect 142
inline constexpr double kHurtGuang = 2;  // light, 143
inline constexpr double kHurtHuo = 3;    // fire, 144
inline constexpr double kHurtShui = 4;   // water, 145
inline constexpr double kHurtAn = 5;     // dark, 146
inline constexpr double kHurtDu = 6;     // poison, 147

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
