// CallLog: the ordered record of every host call that the test host's
// services and objects receive, so that tests can assert the order of draws
// and host calls.
//
// Entry format: `<object>.<method>(<arg>, <arg>, ...)`, where <object> is
//   - a service by its table name: "aicontext", "aiactioncontroller", ...;
//   - "char <myid>" for a character, "ie <uid>" for an inner effect,
//     "effectcaster <myid>", "specialskill <skill id>",
//     "projectile <projectile id>", "projectilecaster", "summoncaster",
//     "callback";
// and each argument is rendered as
//   - a number as the engine's event log writes it
//     (battleai/engine/numbertext.h): 120, 0.5, -1, 100000 (not 1e+05);
//   - true / false; nil for nullptr, a nil Value or an absent optional;
//   - an object by its name as above ("char 3");
//   - a string as it stands, unquoted; a key (keys.h) by its text;
//   - a list of numbers as [1, 2, 3]; an ultra freeze record likewise;
//   - the hurt parameter record as "hurtparam".
// Examples: "aicontext.get_randomnumber()", "char 3.set_val(combatpower, 120)",
// "aiactioncontroller.enter_idleaction(char 1, 1, char 1)".
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battleai/host/host.h"

namespace battleai::testing {

// Implemented by test host objects so that the log can name them without
// calling (and so recording) one of their host methods.
class LogNamed {
 public:
  virtual ~LogNamed() = default;
  virtual std::string log_name() const = 0;
};

class ListChurn;

class CallLog {
 public:
  // Appends one entry, unless recording is switched off.
  void record(std::string entry);
  bool enabled() const { return enabled_; }
  // Recording is on by default; tests that set up a lot may switch it off.
  void set_enabled(bool enabled) { enabled_ = enabled; }

  const std::vector<std::string>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // The entries that contain `needle`, in order.
  std::vector<std::string> filter(std::string_view needle) const;
  // The entries that contain any of `needles`, in order, each once.
  std::vector<std::string> filter_any(std::initializer_list<std::string_view> needles) const;
  // The entries that start with `prefix`, in order ("aicontext.", "char 3.").
  std::vector<std::string> with_prefix(std::string_view prefix) const;
  // How many entries contain `needle`.
  std::size_t count(std::string_view needle) const;
  // All entries, one per line, for failure messages.
  std::string str() const;

  // The list churn shared by the objects that record here (see
  // test_host.h); nullptr when lists are handed out as they stand.
  ListChurn* list_churn() const { return churn_; }
  void set_list_churn(ListChurn* churn) { churn_ = churn; }

 private:
  bool enabled_ = true;
  ListChurn* churn_ = nullptr;
  std::vector<std::string> entries_;
};

// Rendering of the argument kinds that cross the host boundary.
std::string RenderArg(double v);
std::string RenderArg(int v);
std::string RenderArg(bool v);
std::string RenderArg(std::string_view v);
std::string RenderArg(const char* v);
std::string RenderArg(Key v);  // its text
std::string RenderArg(const std::string& v);
std::string RenderArg(const Value& v);
std::string RenderArg(Character* v);
std::string RenderArg(InnerEffect* v);
std::string RenderArg(EffectCaster* v);
std::string RenderArg(SummonCaster* v);
std::string RenderArg(Projectile* v);
std::string RenderArg(std::span<const double> v);
std::string RenderArg(const UltraFreezeRecord& v);
std::string RenderArg(const HurtParam& v);

template <typename T>
std::string RenderArg(const std::optional<T>& v) {
  return v ? RenderArg(*v) : std::string("nil");
}

// "<object>.<method>(<args>)".
template <typename... Args>
std::string FormatCall(std::string_view object, std::string_view method, const Args&... args) {
  std::string out;
  out.append(object).append(".").append(method).append("(");
  bool first = true;
  ((out.append(first ? "" : ", ").append(RenderArg(args)), first = false), ...);
  out.append(")");
  return out;
}

}  // namespace battleai::testing
