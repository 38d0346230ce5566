// Skill picking: what a free character casts next. A special skill whose
// condition holds comes first, then a ranged skill forced by effect 183, then
// the next skill of the character's attack sequence (a cyclic list of skill
// indexes from its character record: `seq`, or `seq2` while the character
// has effect 126, or an alternative sequence of effect 214).
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace battleai {

class Character;
class Layer;
class OwnEffects;

// The answer of the picker. A sequence pick is (index, position, -1, -1), a
// special skill (index, -1, skill id, cast condition), nothing is all -1.
struct SkillPick {
  double skillindex = -1;        // 0 normal attack, 1 ultra, 2 to 4 further skills
  double seqindex = -1;          // position in the attack sequence, from 0
  double specialskillid = -1;    // the special skill's id
  double specialcondition = -1;  // the special skill's cast condition

  static constexpr SkillPick nothing() { return {}; }
  bool is_nothing() const { return skillindex == -1 && specialskillid <= 0; }
  bool operator==(const SkillPick&) const = default;
};

// Special skill cast conditions, in the order the picker tries them.
inline constexpr int kSpecialSkillOrder[] = {16, 17, 13, 3, 11, 9, 12};

class SkillPicker {
 public:
  explicit SkillPicker(Layer& layer) : layer_(layer) {}
  SkillPicker(const SkillPicker&) = delete;
  SkillPicker& operator=(const SkillPicker&) = delete;

  // Picks for `character` (never nullptr). Special skills are considered
  // only while the battle lets monsters move. The stored sequence position
  // is written only for the range skill of effect 183; a sequence pick
  // leaves it to the attack entry.
  //
  // A position that effect 231 answers outside the sequence, like a
  // sequence that is empty or missing, picks nothing.
  SkillPick pickskill(Character* character);
  // The same within a decision that asks about the character's own effects
  // through `own` (made for `character`).
  SkillPick pickskill(Character* character, const OwnEffects& own);

 private:
  // A copy of a sequence that the host handed over, kept for one pick.
  // Picks may nest (the host may run a selector while answering), so each
  // pick borrows its own buffer; buffers keep their capacity.
  class SequenceCopy {
   public:
    SequenceCopy(SkillPicker& picker, std::span<const double> from);
    ~SequenceCopy();
    SequenceCopy(const SequenceCopy&) = delete;
    SequenceCopy& operator=(const SequenceCopy&) = delete;
    std::span<const double> items() const { return *buffer_; }

   private:
    SkillPicker& picker_;
    std::vector<double>* buffer_;
  };

  SkillPick pick_special(Character* character, bool is_blocker);
  SkillPick pick_rangeskill(Character* character, bool is_blocker, bool is_useseq2);
  // `own` asks about the character's own effects.
  SkillPick pick_sequence(Character* character, const OwnEffects& own, bool is_blocker,
                          bool is_useseq2, std::span<const double> seq);
  // One step from `current`: the next position, wrapped to 0, or what
  // effect 231 makes of it.
  double step(Character* character, const OwnEffects& own, std::span<const double> seq,
              double current);
  bool is_blocked(Character* character, double skillindex);

  Layer& layer_;
  std::vector<std::unique_ptr<std::vector<double>>> buffers_;
  std::size_t buffers_in_use_ = 0;
};

}  // namespace battleai
