// AttrType: attribute indexes for get_attr and set_attr of a character.
// Values 12 to 37 carry two names; both are in use and mean the same value.
#pragma once

namespace battleai {

struct AttrType {
  enum : int {
    ID = 0,  // character configuration id (key of the character record)
    HPTop = 1,
    Lv = 2,
    X = 3,  // the facing axis
    Y = 4,
    Z = 5,
    PHY = 6,
    AGILE = 7,
    INT = 8,
    ACCURATE = 9,
    SPIRIT = 10,
    HP = 11,
    Energy = 12,
    ENG = 12,
    Speed = 13,
    SPEED = 13,
    BAPower = 14,
    PHY_AT = 14,
    MAPower = 15,
    MAG_AT = 15,
    BACrit = 16,
    PHY_CRIT = 16,
    MACrit = 17,
    MAG_CRIT = 17,
    BACritM = 18,
    PHY_CRIT_MUL = 18,
    MACritM = 19,
    MAG_CRIT_MUL = 19,
    BAHit = 20,
    PHY_HIT = 20,
    MAHit = 21,
    MAG_HIT = 21,
    BARepel = 22,
    PHY_DE = 22,
    MARepel = 23,
    MAG_DE = 23,
    BABreak = 24,
    PHY_PE = 24,
    MABreak = 25,
    MAG_PE = 25,
    BADodge = 26,
    DODGE_RATE = 26,
    MADodge = 27,
    RESIST_RATE = 27,
    HPAdd1 = 28,
    BLOOD_SUCK = 28,
    HPAdd2 = 29,
    HP_RECOVER = 29,
    ENAdd1 = 30,
    ENG_RECOVER = 30,
    HPAdd3 = 31,
    CURE = 31,
    AInterval = 32,
    ATT_INTER = 32,
    AIDist = 33,
    AT_DIST = 33,
    BACritResist = 34,
    PHY_CRIT_RISIST = 34,
    MACritResist = 35,
    MAG_CRIT_RISIST = 35,
    BACritMAdd = 36,
    PHY_CRIT_MUL_ADD = 36,
    MACritMAdd = 37,
    MAG_CRIT_MUL_ADD = 37,
    ATTR_CNT = 38,  // number of attributes
  };
};

}  // namespace battleai
