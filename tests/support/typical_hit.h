// The numbers of the typical physical hit, shared by the hurt tests and the
// hurt benchmark: the attacker's and the target's attributes and fighting
// parameters 1 to 10. Plain data without the test framework, so that the
// benchmark can include it.
#pragma once

#include <array>

#include "battleai/datadefs/attrtype.h"

namespace battleai::typical_hit {

struct AttrValue {
  int attr;
  double value;
};

// Attacker: myid 1, our side, attacking.
inline constexpr AttrValue kAttackerAttrs[] = {{AttrType::X, 100},        {AttrType::Lv, 60},
                                               {AttrType::HPTop, 20000},  {AttrType::HP, 20000},
                                               {AttrType::BAPower, 1000}, {AttrType::MAPower, 400},
                                               {AttrType::BACrit, 600},   {AttrType::BACritM, 200},
                                               {AttrType::BAHit, 500},    {AttrType::BABreak, 200}};

// Target: myid 2, enemy side, idle.
inline constexpr AttrValue kTargetAttrs[] = {
    {AttrType::X, 300},       {AttrType::Lv, 60},        {AttrType::HPTop, 20000},
    {AttrType::HP, 20000},    {AttrType::BADodge, 300},  {AttrType::BACritResist, 100},
    {AttrType::BARepel, 800}, {AttrType::BACritMAdd, 50}};

// Fighting parameters 1 to 10 as stored, before the division by 100 at load.
inline constexpr std::array<std::array<double, 8>, 10> kFightParams = {{
    {1000, 120000, 0, 0, 0, 0, 0, 75},
    {1000, 120000, 0, 0, 0, 0, 0, 75},
    {2000, 3000, 500, 20000, 50, 100, 0, 5000},
    {2000, 3000, 500, 20000, 50, 100, 0, 5000},
    {4000, 500, 30000, 50, 100, 0, 0, 6000},
    {4000, 500, 30000, 50, 100, 0, 0, 6000},
    {6000, 500, 20000, 50, 100, 0, 0, 8000},
    {6000, 500, 20000, 50, 100, 0, 0, 8000},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {5000, 100, 500, 20000, 0, 0, 0, 50},
}};

}  // namespace battleai::typical_hit
