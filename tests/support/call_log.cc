/*
 * Stores host calls as lines of text in the order they happen and turns each argument kind into
 * the text used in those lines. A call is first formatted, which selects a RenderArg overload for
 * each argument by its static type, and the finished line is then recorded. The searches scan the
 * stored lines and return copies, so their results outlive a later clear.
 */
#include "support/call_log.h"

#include <array>

#include "battleai/engine/numbertext.h"

namespace battleai::testing {

// The text is already built when it arrives, so switching recording off drops the entry but does
// not save the formatting.
void CallLog::record(std::string entry) {
  if (enabled_) entries_.push_back(std::move(entry));
}

std::vector<std::string> CallLog::filter(std::string_view needle) const {
  std::vector<std::string> out;
  for (const std::string& e : entries_) {
    // This is a plain substring match: "char 1" also finds "char 10", while "char 1." does not. An
    // empty needle matches every entry.
    if (e.find(needle) != std::string::npos) out.push_back(e);
  }
  return out;
}

std::vector<std::string> CallLog::filter_any(
    std::initializer_list<std::string_view> needles) const {
  std::vector<std::string> out;
  for (const std::string& e : entries_) {
    for (std::string_view needle : needles) {
      if (e.find(needle) != std::string::npos) {
        out.push_back(e);
        // Stops at the first match, so an entry that contains several needles is still returned
        // once.
        break;
      }
    }
  }
  return out;
}

std::vector<std::string> CallLog::with_prefix(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const std::string& e : entries_) {
    if (std::string_view(e).starts_with(prefix)) out.push_back(e);
  }
  return out;
}

std::size_t CallLog::count(std::string_view needle) const {
  std::size_t n = 0;
  for (const std::string& e : entries_) {
    // Counts entries, not occurrences: a line containing the needle twice adds one.
    if (e.find(needle) != std::string::npos) ++n;
  }
  return n;
}

std::string CallLog::str() const {
  std::string out;
  for (const std::string& e : entries_)
    out.append(e).append("\n");
  return out;
}

std::string RenderArg(double v) {
  return engine::number_text(v);
}

std::string RenderArg(int v) {
  return std::to_string(v);
}
// Without this overload a bool would be promoted to int and logged as 1 or 0.
std::string RenderArg(bool v) {
  return v ? "true" : "false";
}
std::string RenderArg(std::string_view v) {
  return std::string(v);
}
std::string RenderArg(Key v) {
  return std::string(v.text());
}
// Without this overload a string literal would convert to bool and be logged as true. The pointer
// must not be null.
std::string RenderArg(const char* v) {
  return std::string(v);
}
std::string RenderArg(const std::string& v) {
  return v;
}

std::string RenderArg(const Value& v) {
  if (v.is_nil()) return "nil";
  if (v.is_bool()) return RenderArg(v.as_bool());
  if (v.is_number()) return RenderArg(v.as_number());
  // Whatever is not nil, bool or number is read as a character, so a further kind of Value needs
  // its own test before this line.
  return RenderArg(v.as_character());
}

namespace {

// Names a test host object by its own log name; a foreign object by the
// identifying host method of its kind.
template <typename T, typename Id>
std::string NameOf(T* object, const char* kind, Id id) {
  // Must come first: the cast below turns null into null, and the last line would then call a
  // method through it.
  if (object == nullptr) return "nil";
  if (auto* named = dynamic_cast<const LogNamed*>(object)) return named->log_name();
  return std::string(kind) + " " + RenderArg((object->*id)());
}

}  // namespace

std::string RenderArg(Character* v) {
  return NameOf(v, "char", &Character::get_myid);
}
std::string RenderArg(InnerEffect* v) {
  return NameOf(v, "ie", &InnerEffect::get_uid);
}
std::string RenderArg(EffectCaster* v) {
  return NameOf(v, "effectcaster", &EffectCaster::get_myid);
}
std::string RenderArg(Projectile* v) {
  return NameOf(v, "projectile", &Projectile::get_projectileid);
}

std::string RenderArg(SummonCaster* v) {
  if (v == nullptr) return "nil";
  if (auto* named = dynamic_cast<const LogNamed*>(v)) return named->log_name();
  // No id is asked for, so casters that are not LogNamed all look alike in the log.
  return "summoncaster";
}

std::string RenderArg(std::span<const double> v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) out.append(", ");
    out.append(RenderArg(v[i]));
  }
  return out.append("]");
}

std::string RenderArg(const UltraFreezeRecord& v) {
  // The array fixes the order in which the fields appear in the log, and tests that compare
  // entries depend on it.
  const std::array<double, 7> n = {v.freeze_time,
                                   v.skill_length,
                                   v.myid,
                                   v.clusternum,
                                   v.tick,
                                   v.freeze_time2,
                                   static_cast<double>(v.teamside)};
  return RenderArg(std::span<const double>(n));
}

// The contents never reach the log, so comparing entries cannot reveal a difference between two
// records.
std::string RenderArg(const HurtParam&) {
  return "hurtparam";
}

}  // namespace battleai::testing
