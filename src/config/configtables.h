// The loaded configuration: the eleven tables decoded into typed records.
// Once loaded it is immutable and may be shared between layers.
#pragma once

#include <string_view>

#include "battleai/config/configdata.h"
#include "battleai/config/records.h"
#include "config/recordtable.h"

namespace battleai {

// Owns every list the records of one load point to.
struct ConfigPools {
  ListPool<double> numbers;
  ListPool<NumList> lists;
  ListPool<TalentLevelRecord> levels;
  ListPool<char> chars;              // names of fields the layer does not decode
  ListPool<std::string_view> names;  // views of `chars`
};

struct ConfigData {
  bool per_record = false;  // true: only the three small tables were loaded

  SystemConfig systemconfig;
  NumLists fightingparameters;  // the `p` lists, already divided by 100
  NumLists convertfplist;       // (attribute index, factor in percent) pairs

  RecordTable<CharacterRecord> characters;
  RecordTable<SkillRecord> skills;
  RecordTable<HurtRecord> hurts;
  RecordTable<TalentRecord> talents;
  RecordTable<EffectExecRecord> effects;
  RecordTable<SummonExecRecord> summonexecs;
  RecordTable<SummonPropRecord> summonprops;
  RecordTable<ProjectileRecord> projectiles;

  ConfigPools pools;
};

}  // namespace battleai
