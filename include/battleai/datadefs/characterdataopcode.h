// Character data opcodes: the slots read and written with get_data and
// set_data of a character. The registry entry g_cddata holds the table.
#pragma once

namespace battleai {

enum CharacterDataOpcode : int {
  CD_OPCODE_INVALID = 0,
  CD_MYID = 1,
  CD_TOTALTICK = 2,
  CD_LOCALTICK = 3,
  CD_STARTTICK = 4,
  CD_K = 5,  // character kind; 100 is a cannon
  CD_TEAMSIDE = 6,
  CD_DIRECTION = 7,
  CD_ALTACCUTICK = 8,
  CD_CURRENTACTION = 9,
  CD_SEX = 10,
  CD_LASTHURTEXEC_INITHURTDELTA = 11,
  CD_LASTHURTEXEC_REALHURTDELTA = 12,
  CD_LASTHURTEXEC_ORIGINCHARACTER = 13,
  CD_NORMAL_SKILL_ID = 14,
  CD_LASTHURTEXEC_ID = 15,
  CD_KILLER = 16,
  CD_KILLER_SKILL_ID = 17,
  CD_ATTACKER = 18,
  CD_ENERGYADD_ONHIT = 19,
  CD_TRAVERSAL_STARTTICK = 20,
  CD_IS_EFF_181_RUNNING = 21,
  CD_SUMMON_PROP_ID = 22,
  CD_JUEXING_LEVEL = 23,
};

// The registry entry g_cddata. The opcodes themselves are the enumeration
// above, usable everywhere; the entry marks the point of boot after which the
// modules that read opcodes are created, and it does not exist while the
// configuration preloads.
struct CdDataTable {};

}  // namespace battleai
