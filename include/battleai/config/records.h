// Typed configuration records. Each record is decoded once from its JSON
// object (at preload in file mode, at first use in per-record mode) and is then
// shared and read-only: hot paths read these plain fields and never touch JSON.
//
// Positions of the positional `conf` list, and of the blocks cut from `exec`,
// are mapped to the fields below by one layout table per record kind
// (src/config/layouts.h); the comments here name the position for reading
// convenience only. A position the layer does not read is not decoded, so a
// record may hold more positions of any kind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "battleai/config/values.h"

namespace battleai {

namespace config_internal {
template <typename R>
struct Layout;
}

// "_skill_list".
struct SkillRecord {
  double id = 0;
  std::uint32_t conf_size = 0;  // number of `conf` positions
  OptNum ultraenergy;           // conf 4: energy needed to cast it as an ultra
  OptNum energycost;            // conf 5: energy paid per cast (per release for energy skills)
  OptNum freezetime;            // conf 9: > 0: the ultra freezes the battle
  OptNum castcondition;         // conf 10: cast condition (floored where compared)
  NumOrList castparams;         // conf 11: cast parameters, a number or a list
  OptNum searchtype;            // conf 12: target search type
  OptNum range;                 // conf 14: skill range
  OptNum interruptbyultra;      // conf 16: 0: an ultra cannot interrupt the skill
  NumList ignorelist;           // conf 17: effect numbers the skill ignores, as written
  OptNum breakwhenenter;        // conf 18: 0: not replaceable before its first update tick
  OptNum t;                     // `t`: 1: single-target skill
  NumList exe;                  // `exe`: groups of four (exec id, -, tick, repeat type)
  NumList ignoreeffs;           // derived: conf 17 as a sorted set of effect numbers
  int castcode = 0;             // derived: conf 10 floored, 0 when absent (as an int, clamped)

  // True when the skill ignores effect number `effect`.
  bool ignores_effect(double effect) const;
};

// "_character_list", keyed by the character's `ID` attribute.
struct CharacterRecord {
  double id = 0;
  NumList sk;     // skill ids by skill index + 1
  NumList jxj;    // awakening skills, three per awakening level
  NumList seq;    // attack sequence of skill indexes
  NumList seq2;   // second attack sequence (while the character has effect 126)
  NumList label;  // character labels
};

// "_skill_hurt". Fields are named by the hurt accessors.
struct HurtRecord {
  double id = 0;
  std::uint32_t conf_size = 0;
  bool has_conf = false;         // the record holds a `conf` list
  OptNum duration;               // conf 6
  OptNum freq;                   // conf 7
  OptNum type;                   // conf 8: hurt type
  OptNum prop;                   // conf 9: hurt property
  OptNum baseapfactor;           // conf 10
  OptNum apbonus;                // conf 11
  OptNum baseextrahurt;          // conf 12
  OptNum extrahurtbonus;         // conf 13
  OptNum hitexeccondition;       // conf 14
  OptNum hitexecparam;           // conf 15
  OptNum hitexec1;               // conf 16
  OptNum hitexec2;               // conf 17
  OptNum hitexec3;               // conf 18
  OptNum hitstunp;               // conf 19
  OptNum hitspecialeffect;       // conf 20
  OptNum hitaudio;               // conf 21
  OptNum energygain;             // conf 27: energy the user gains (floored by readers)
  OptNum deadtype;               // conf 30
  OptNum dtrate;                 // conf 31
  OptNum accuinterval;           // conf 32
  OptNum accuattaddperinterval;  // conf 33
  NumList hitdeadexecids;        // conf 40
  OptNum hitlevelup;             // conf 41
  NumOrList morehitexecs;        // conf 42: optional list of further hit execs
  // Derived: conf 16, 17, 18 (0 where absent), then every element of conf 42
  // when it is a list.
  NumList hitexecs;
  // Names of the fields the record holds that the layer does not decode.
  ConfList<std::string_view> otherfields;

  // A field by its name: a hurt accessor ("duration", "hitdeadexecids", ...;
  // absent where its position is), the derived "hitexecs", or a field the
  // record holds ("conf" and any field the layer does not decode, which
  // read as other). A name that is none of these raises AssertionError
  // "hurtdata method(<name>) not found!".
  FieldValue field(std::string_view name) const;
};

// One inner effect of an effect exec record: a block of 19 `exec` elements,
// completed from `param` and `tok`.
struct InnerEffectRecord {
  OptNum ID;                   // 1: effect number
  OptNum type;                 // 2
  OptNum label;                // 3
  OptNum changetype;           // 5
  OptNum targetattribute;      // 6
  OptNum valuebase;            // 7
  OptNum changevalue;          // 8
  OptNum levelup;              // 9
  OptNum limitonoff;           // 10
  OptNum limitvallowerbase;    // 11
  OptNum limitvallowergrowth;  // 12
  OptNum limitvalupperbase;    // 13
  OptNum limitvaluppergrowth;  // 14
  OptNum exitclear;            // 16
  OptNum interval;             // 17
  OptNum hurttype;             // 19
  NumList params;              // element i of the record's `param`
  NumList hitdeadexecids;      // element i of the record's `tok`
};

// "_skill_effect". Fields are named by the effect exec accessors.
struct EffectExecRecord {
  double id = 0;
  std::uint32_t conf_size = 0;
  bool has_conf = false;  // the record holds a `conf` list
  OptNum target;          // conf 1
  OptNum period;          // conf 6
  OptNum noultra;         // conf 9: > 0: no ultra while in this exec's effect action
  OptNum ifreact;         // conf 11
  NumOrList altskill;     // conf 16: list (1, skill id) names an alternative skill
  bool has_exec = false;  // the record holds an `exec` list
  NumLists param;         // one parameter list per inner effect
  NumLists tok;           // one exec id list per inner effect
  // Derived: the three inner effects cut from `exec` (three blocks of 19
  // elements; the flat list itself is not kept).
  std::array<InnerEffectRecord, 3> innereffs{};
  // Names of the fields the record holds that the layer does not decode.
  ConfList<std::string_view> otherfields;

  // A field by its name: an effect exec accessor ("target", "period",
  // "ifreact"; absent where its position is), or a field the record holds:
  // "param" and "tok" (lists of lists), and "exec", the derived "innereffs",
  // "conf" and any field the layer does not decode (other). A
  // name that is none of these raises AssertionError
  // "effectexecdata method(<name>) not found!".
  FieldValue field(std::string_view name) const;
};

// One summon of a summon exec record: a block of 14 `exec` elements.
struct InnerSummonRecord {
  OptNum type;                // 1
  OptNum rate;                // 2
  OptNum interval;            // 3
  OptNum summonnum;           // 4
  OptNum maxsummonnum;        // 5
  OptNum onesample;           // 6
  OptNum summonid;            // 7
  OptNum showsummoninterval;  // 8
};

// `group` of a summon exec record: conf 7, 8 and 9.
struct SummonGroup {
  double id = 0;      // group id
  double weight = 0;  // group weight
  double value = 0;   // third group value
};

// "_skill_summon". `innersummons` and `group` exist only in per-record mode
// (`group` only when `conf` has at least 9 positions); file-mode records
// carry neither, so both stay empty there.
struct SummonExecRecord {
  double id = 0;
  std::uint32_t conf_size = 0;
  NumList exec;  // three blocks of 14 elements
  std::optional<std::array<InnerSummonRecord, 3>> innersummons;
  std::optional<SummonGroup> group;

  // conf 7, 8 and 9 as a group in either mode (null reads 0), or nothing
  // when `conf` has fewer than 9 positions: where a host reads the group
  // of a summon execution it plays.
  std::optional<SummonGroup> conf_group() const {
    if (conf_size < 9) return std::nullopt;
    return SummonGroup{conf7_.value_or(0), conf8_.value_or(0), conf9_.value_or(0)};
  }

 private:
  template <typename R>
  friend struct config_internal::Layout;
  OptNum conf7_, conf8_, conf9_;  // source of `group`
};

// "_skill_summon_attr".
struct SummonPropRecord {
  double id = 0;
  std::uint32_t conf_size = 0;
  OptNum hurtpercent;          // conf 22: percent applied to every hurt the summon deals
  OptNum otherside;            // conf 28: 1: fights for the summoner's opposite side
  OptNum inherit;              // `inherit`, ten-thousandths
  OptNum inheritP;             // `inheritP`, ten-thousandths per summon level
  std::uint32_t arr_size = 0;  // number of `arr` elements
  NumLists specialinherits;    // `arr` element 4 when a list: (attr, base, growth) entries
  NumList inheritsetting;      // `arr` element 5 when a list: (kind, mark id)
};

// "_skill_projectile".
struct ProjectileRecord {
  double id = 0;
  std::uint32_t conf_size = 0;
  OptNum throwtype;   // conf 2
  OptNum energyexec;  // conf 14: hurt exec whose energy gain counts (floored by readers)
};

// One level of a domineer site list record.
struct TalentLevelRecord {
  NumList special_condition;  // element 1 the talent trigger, element 3 the exec id
};

// "_domineer_site_list_hash": a talent's list of levels, level 0 first.
struct TalentRecord {
  double id = 0;
  ConfList<TalentLevelRecord> levels;
};

// "_system_config".
struct SystemConfig {
  OptNum max_energy;  // energy cap applied before an ultra's cost is paid
  OptNum get_energy;  // energy a killer gains per kill
};

}  // namespace battleai
