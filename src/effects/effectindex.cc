// The index of effect modules, sorted by effect number. Layer-run effects
// added later take their place in the same table.
#include "effects/effectindex.h"

#include <algorithm>
#include <iterator>

namespace battleai {

namespace {

// Ties a number to the function that builds its module. The factory still takes the number as an
// argument, because one factory can serve several, as make_repel_check does for 110, 111 and 112.
struct IndexEntry {
  int effectnumber;
  EffectFactory create;
};

// find_effect_factory searches this table by halves, so a new row must go at its numeric place:
// 260 would stand between 259 and 262. Gaps are allowed and mean that the number has no factory
// here. The rows hold only function pointers, so no module is built until a caller runs the
// factory it got.
constexpr IndexEntry kIndex[] = {
    {102, make_general_check},
    {103, make_general_check},
    {104, make_general_check},
    {105, make_general_check},
    {106, make_general_check},
    {107, make_general_check},
    {108, make_general_check},
    {109, make_general_check},
    {110, make_repel_check},
    {111, make_repel_check},
    {112, make_repel_check},
    {113, make_general_check},
    {117, make_general_check},
    {118, make_general_check},
    {129, make_general_check},
    {131, make_general_check},
    {135, make_general_check},
    {136, make_general_check},
    {138, make_general_check},
    {139, make_general_check},
    {141, make_general_check},
    {142, make_general_check},
    {143, make_general_check},
    {144, make_general_check},
    {145, make_general_check},
    {146, make_general_check},
    {147, make_general_check},
    {148, make_general_check},
    {149, make_general_check},
    {154, make_general_check},
    {157, make_counted_check},
    {158, make_counted_check},
    {159, make_counted_check},
    {161, make_eff161},
    {166, make_float_check},
    {167, make_float_check},
    {168, make_general_check},
    {169, make_general_check},
    {170, make_general_check},
    {171, make_general_check},
    {172, make_eff172},
    {173, make_general_check},
    {174, make_eff174},
    {175, make_general_check},
    {177, make_general_check},
    {178, make_eff178},
    {179, make_eff179},
    {180, make_eff180},
    {181, make_eff181},
    {183, make_eff183},
    {190, make_general_check},
    {191, make_general_check},
    {192, make_general_check},
    {196, make_noparam_check},
    {202, make_miss_escape_trigger},
    {203, make_miss_escape_trigger},
    {204, make_miss_escape_trigger},
    {207, make_eff207},
    {208, make_mixchangetype_check},
    {211, make_eff211},
    {213, make_eff213},
    {214, make_eff214},
    {217, make_eff217},
    {218, make_eff218},
    {221, make_eff221},
    {226, make_counted_check},
    {230, make_eff230},
    {231, make_eff231},
    {235, make_general_check},
    {239, make_eff239},
    {240, make_eff240},
    {242, make_eff242},
    {243, make_general_check},
    {247, make_eff247},
    {248, make_nilguard_check},
    {251, make_general_check},
    {253, make_general_check},
    {254, make_eff254},
    {255, make_zeroparam_check},
    {259, make_eff259},
    {262, make_eff262},
    {265, make_eff265},
    {266, make_eff266},
    {267, make_eff267},
    {269, make_eff269},
    {271, make_eff271},
    {272, make_eff272},
    {275, make_noparam_check},
    {278, make_eff278},
    {293, make_eff293},
    {297, make_eff297},
    {303, make_eff303},
    {309, make_eff309},
};

constexpr bool index_is_sorted() {
  // Starts at 1 because each row is compared with the one before it. Equal numbers fail as well,
  // so a second 110 would be caught by 110 >= 110.
  for (std::size_t i = 1; i < std::size(kIndex); ++i) {
    if (kIndex[i - 1].effectnumber >= kIndex[i].effectnumber) return false;
  }
  // In a rising table the last number is the largest, so this one test bounds them all; here it is
  // 309 against 500.
  return kIndex[std::size(kIndex) - 1].effectnumber <= kMaxEffectNumber;
}
// Checked while compiling, so a misplaced row stops the build instead of making lookups miss
// entries.
static_assert(index_is_sorted(), "effect index must be sorted, unique and within range");

}  // namespace

EffectFactory find_effect_factory(int effectnumber) {
  // Finds the first row whose number is not below the one asked for, which may be a different
  // number: 114 lands on the row of 117.
  const auto* it = std::lower_bound(
      std::begin(kIndex), std::end(kIndex), effectnumber,
      [](const IndexEntry& entry, int number) { return entry.effectnumber < number; });
  // The end test must come first, because 400 lies past the last row and there is no entry to
  // read. The second test turns a near miss such as 114 into nullptr.
  if (it == std::end(kIndex) || it->effectnumber != effectnumber) return nullptr;
  return it->create;
}

}  // namespace battleai
