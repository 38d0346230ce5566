// Skill picking: special skills, the range skill of effect 183 and the
// attack sequence.
#include "battleai/actions/pickskill.h"

#include <cmath>
#include <cstdint>

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/owneffects.h"

namespace battleai {

namespace {

// Whether `position` names an element of `seq`.
bool is_inside(std::span<const double> seq, double position) {
  // The value must survive truncation unchanged, so 1.5 fails because it truncates to 1. The
  // unsigned cast turns a negative position into a huge number, so the "no position" value -1
  // fails the size test without a check of its own.
  std::int64_t whole = 0;
  return truncate_below_2p53(position, whole) && static_cast<double>(whole) == position &&
         static_cast<std::uint64_t>(whole) < seq.size();
}

// First position of `skillindex` in `seq`, or -1.
double find_position(std::span<const double> seq, double skillindex) {
  // An index listed twice gives its earliest position.
  for (std::size_t i = 0; i < seq.size(); ++i) {
    if (seq[i] == skillindex) return static_cast<double>(i);
  }
  return -1;
}

// The record's own sequence: `seq2` while the second sequence is in use and
// the record has one, else `seq`. Empty without a record.
std::span<const double> record_sequence(const CharacterRecord* record, bool is_useseq2) {
  if (record == nullptr) return {};
  if (is_useseq2 && record->seq2.present()) return record->seq2.items();
  return record->seq.items();
}

// The result may be null; record_sequence turns that into an empty sequence.
inline const CharacterRecord* character_record(Layer& layer, Character* character) {
  const double id = character->get_attr(AttrType::ID);
  return layer.g_datahelper().get_characterdata(id);
}

// Writes only the cursor of the sequence in use. The flag must be the one used to choose the
// sequence, or the position would be applied to the wrong list.
void store_position(Character* character, bool is_useseq2, double position) {
  if (is_useseq2) {
    character->set_skillseqindex2(position);
  } else {
    character->set_skillseqindex(position);
  }
}

// Effect 294 blocks skills that move anybody.
bool is_skillblocked(Layer& layer, Character* character, double skillindex) {
  return layer.g_effecthelper().get_eff<Eff294>().is_skillblocked(character, skillindex);
}

}  // namespace

// Borrows a buffer from the picker's pool, with buffers_in_use_ as the stack depth. A nested copy
// gets the next buffer, and the pool grows only when all are taken. The buffers sit behind
// unique_ptr, so growing the pool does not move a vector that an outer copy still points to.
SkillPicker::SequenceCopy::SequenceCopy(SkillPicker& picker, std::span<const double> from)
    : picker_(picker) {
  if (picker_.buffers_in_use_ == picker_.buffers_.size()) {
    picker_.buffers_.push_back(std::make_unique<std::vector<double>>());
  }
  buffer_ = picker_.buffers_[picker_.buffers_in_use_++].get();
  buffer_->assign(from.begin(), from.end());
}

// Hands back the top slot, so copies must end in the reverse order of their creation. The cleared
// vector stays in the pool for the next copy.
SkillPicker::SequenceCopy::~SequenceCopy() {
  buffer_->clear();
  --picker_.buffers_in_use_;
}

SkillPick SkillPicker::pickskill(Character* character) {
  // The questions about the character's own effects go through its presence set.
  const OwnEffects own(layer_, character);
  return pickskill(character, own);
}

// Tries the special skills, then the range skill, then the attack sequence. Of these paths only
// the range skill stores a new cursor; a sequence pick reports its position and leaves the cursor
// as it was.
SkillPick SkillPicker::pickskill(Character* character, const OwnEffects& own) {
  const bool is_blocker = own.has(eEFFECT_294);
  if (character->get_skill_list().empty()) return SkillPick::nothing();

  if (aicontext(layer_).is_monster_can_move(character)) {
    const SkillPick special = pick_special(character, is_blocker);
    if (!special.is_nothing()) return special;
  }

  const bool is_useseq2 = own.has(eEFFECT_OTHER_SKLIST);
  // This choice is final: when the range skill yields nothing, the attack sequence is not tried.
  if (own.has(eEFFECT_PICK_RANGE_SKILL)) {
    return pick_rangeskill(character, is_blocker, is_useseq2);
  }

  // The host's alternative sequence is copied before the host is asked again.
  const std::optional<std::span<const double>> alt =
      layer_.g_effecthelper().get_eff<eEFFECT_ATTACKLIST_ADD_ONE>().get_altattackseq(character,
                                                                                     is_useseq2);
  // An alternative that is present but empty still replaces the record's sequence, and then
  // nothing is picked. The copy lives until pick_sequence has returned its result.
  if (alt) {
    const SequenceCopy copy(*this, *alt);
    return pick_sequence(character, own, is_blocker, is_useseq2, copy.items());
  }
  const CharacterRecord* record = character_record(layer_, character);
  return pick_sequence(character, own, is_blocker, is_useseq2,
                       record_sequence(record, is_useseq2));
}

// The first castable skill in kSpecialSkillOrder wins. Its position is -1 because it does not come
// from a sequence.
SkillPick SkillPicker::pick_special(Character* character, bool is_blocker) {
  for (const int condition : kSpecialSkillOrder) {
    SpecialSkill* special = character->get_special_skill(condition);
    if (special == nullptr || !special->can_cast(character)) continue;
    const double skillid = special->get_skillid();
    // Written as a negation so that a NaN id is skipped as well.
    if (!(skillid > 0)) continue;
    const double skillindex = special->get_skillidindex();
    if (is_blocker && is_blocked(character, skillindex)) continue;
    return {skillindex, -1, skillid, static_cast<double>(condition)};
  }
  return SkillPick::nothing();
}

SkillPick SkillPicker::pick_rangeskill(Character* character, bool is_blocker, bool is_useseq2) {
  const double skillindex =
      layer_.g_effecthelper().get_eff<eEFFECT_PICK_RANGE_SKILL>().get_rangeskillindex(character);
  if (!(skillindex >= 0)) return SkillPick::nothing();  // NaN too: none
  if (is_blocker && is_blocked(character, skillindex)) return SkillPick::nothing();
  const CharacterRecord* record = character_record(layer_, character);
  // With the sequence 4, 7, 9 and range skill 7, position 1 is stored, so the next sequence pick
  // starts at 2. A skill outside the sequence stores -1, which makes the next pick start at 0.
  const double position = find_position(record_sequence(record, is_useseq2), skillindex);
  store_position(character, is_useseq2, position);
  return {skillindex, position, -1, -1};
}

SkillPick SkillPicker::pick_sequence(Character* character, const OwnEffects& own,
                                     bool is_blocker, bool is_useseq2,
                                     std::span<const double> seq) {
  const double current =
      is_useseq2 ? character->get_skillseqindex2() : character->get_skillseqindex();
  double next = -1;
  if (!is_blocker) {
    next = step(character, own, seq, current);
  } else {
    // Step past blocked indexes, at most once round the sequence.
    double position = current;
    // With the sequence 5, 6, 7, cursor 0 and 6 blocked, the first step lands on 1 and the second
    // on 2, which is picked. The bound ends the search when all entries are blocked, leaving next
    // at -1.
    for (std::size_t i = 0; i < seq.size(); ++i) {
      position = step(character, own, seq, position);
      if (!is_inside(seq, position)) break;
      if (!is_blocked(character, seq[static_cast<std::size_t>(position)])) {
        next = position;
        break;
      }
    }
  }
  // Also catches an empty sequence, where step gives 0 but no element exists.
  if (!is_inside(seq, next)) return SkillPick::nothing();
  return {seq[static_cast<std::size_t>(next)], next, -1, -1};
}

inline double SkillPicker::step(Character* character, const OwnEffects& own,
                                std::span<const double> seq, double current) {
  double next = current + 1;
  // Wraps to the start: with three entries, cursor 2 gives 3 and then 0. The negated comparison
  // sends NaN to 0 too.
  if (next < 0 || !(next < static_cast<double>(seq.size()))) next = 0;
  // The effect's answer is not wrapped again, so callers must test it with is_inside before
  // indexing.
  if (own.has(eEFFECT_SKIP_SKILL_SEQ)) {
    next = layer_.g_effecthelper().get_eff<eEFFECT_SKIP_SKILL_SEQ>().check_do(character, seq, next);
  }
  return next;
}

bool SkillPicker::is_blocked(Character* character, double skillindex) {
  return is_skillblocked(layer_, character, skillindex);
}

}  // namespace battleai
