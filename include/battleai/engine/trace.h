// The battle's event stream and the sinks that take it. A battle reports
// every event to one TraceSink, in the order it happens; sinks never call
// back into the battle.
//
// Each event is one flat record; what its fields mean depends on its kind
// (fields not named are 0). Kind: actor, other, id, a, b, code, text.
// - kAction: character, its target or 0, skill id or 0, total ticks, -,
//   the ActionType entered.
// - kExec: source, target, exec id, skill id, skill level, where it came
//   from (0 a skill exec at its tick, 1 a scheduled exec, 2 handed over by
//   the layer).
// - kHurt: source, target, hurt exec id (0 for an inner effect's change),
//   hit points lost (negative: gained), hit points left, hit type (0
//   nothing landed, 100000 normal, 100001 critical).
// - kStat: source, target, hurt type (2 heal), amount, as the layer counts.
// - kLabel: character, -, hit label id, number.
// - kEffectEnter, kEffectExit: origin, target, effect exec id, inner effect
//   uid, position in the record, effect number; text "layer" or "host"
//   (enter only) for who runs it.
// - kDeath: character, killer or 0, -, -, -, the dead action.
// - kSummon: summoner, summon, summon id.
// - kUltra: character, -, ultra skill id, result type.
// - kProjectile: origin, target, projectile exec id, x, state (0 thrown,
//   1 landed, 2 lost with its target).
// - kCluster: -, -, -, our cluster, enemy cluster.
// - kDraw: the character the running hook is for (0 none), -, n (100 for
//   a percent draw), value; text the hook ("executehurt", ...).
// - kEnd: -, -, -, ticks played, -, winning TeamSide (0 none).
//
// Myids are the battle's character ids (1 upward); ticks count from 1.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace battleai::engine {

enum class EventKind : std::uint8_t {
  kAction,
  kExec,
  kHurt,
  kStat,
  kLabel,
  kEffectEnter,
  kEffectExit,
  kDeath,
  kSummon,
  kUltra,
  kProjectile,
  kCluster,
  kDraw,
  kEnd,
};

// The name of a kind in the event log ("action", "exec", ...).
std::string_view event_kind_name(EventKind kind);

struct Event {
  EventKind kind = EventKind::kAction;
  double tick = 0;
  double actor = 0;
  double other = 0;
  double id = 0;
  double a = 0;
  double b = 0;
  int code = 0;
  std::string_view text;  // valid for the call only
};

// Takes the events of a battle. Implementations must not throw.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void record(const Event& event) = 0;
};

// Passes every event to two sinks, the first first; either may be nullptr.
class TeeSink : public TraceSink {
 public:
  TeeSink(TraceSink* first, TraceSink* second) : first_(first), second_(second) {}
  void record(const Event& event) override {
    if (first_ != nullptr) first_->record(event);
    if (second_ != nullptr) second_->record(event);
  }

 private:
  TraceSink* first_;
  TraceSink* second_;
};

// The event log: one JSON object per line, fields named by the kind (see
// the table above), numbers written exactly (shortest round-trip form).
// The file is not owned.
class EventLog : public TraceSink {
 public:
  explicit EventLog(std::FILE* out) : out_(out) {}
  void record(const Event& event) override;
  // One event as its log line, without the newline.
  static std::string format(const Event& event);

 private:
  std::FILE* out_;
  std::string line_;
};

// The battle digest: XXH64 (seed 0) over a fixed binary encoding of every
// event: the kind as one byte, then tick, actor, other, id, a and b as the
// little-endian bytes of their IEEE-754 doubles, code as 4 little-endian
// bytes, the text's length as 4 little-endian bytes and its bytes. Every NaN
// is hashed as the one pattern 0x7ff8000000000000: processors differ in the
// sign and payload of the NaN an operation makes (x86 gives a negative one,
// ARM a positive one). Battle adds its final state through add_number before
// it reads value().
class DigestSink : public TraceSink {
 public:
  DigestSink();
  ~DigestSink() override;
  DigestSink(const DigestSink&) = delete;
  DigestSink& operator=(const DigestSink&) = delete;

  void record(const Event& event) override { add_event(event); }
  // record() without the virtual call, for the battle that owns the sink.
  void add_event(const Event& event);
  // Adds one number (8 little-endian bytes of its double).
  void add_number(double value);
  // The digest of everything added so far.
  std::uint64_t value() const;
  // The digest as 16 lower-case hex digits.
  static std::string hex(std::uint64_t digest);

 private:
  void add_bytes(const void* data, std::size_t size);
  void flush() const;
  static unsigned char* put(unsigned char* at, double v);
  static unsigned char* put(unsigned char* at, std::uint32_t v);
  // An event's bytes before its text: kind, six numbers, code, text length.
  static constexpr std::size_t kEventBytes = 1 + 6 * 8 + 2 * 4;
  // Bytes are hashed a block at a time: the digest of a stream does not
  // depend on how it is cut.
  static constexpr std::size_t kBlock = 4096;
  void* state_;  // XXH64_state_t
  mutable std::array<unsigned char, kBlock> block_{};
  mutable std::size_t used_ = 0;
};

// Written inline: a battle digests every event it makes. Numbers are
// stored least significant byte first on every processor.
namespace digest_detail {
template <typename U>
inline unsigned char* put_little_endian(unsigned char* at, U v) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < sizeof v; ++i)
      at[i] = static_cast<unsigned char>(v >> (8 * i));
  } else {
    std::memcpy(at, &v, sizeof v);
  }
  return at + sizeof v;
}
}  // namespace digest_detail

inline unsigned char* DigestSink::put(unsigned char* at, double v) {
  std::uint64_t bits = 0x7ff8000000000000;  // every NaN
  if (v == v) std::memcpy(&bits, &v, sizeof bits);
  return digest_detail::put_little_endian(at, bits);
}

inline unsigned char* DigestSink::put(unsigned char* at, std::uint32_t v) {
  return digest_detail::put_little_endian(at, v);
}

inline void DigestSink::add_event(const Event& e) {
  if (used_ + kEventBytes > kBlock) flush();
  unsigned char* at = block_.data() + used_;
  *at++ = static_cast<unsigned char>(e.kind);
  at = put(at, e.tick);
  at = put(at, e.actor);
  at = put(at, e.other);
  at = put(at, e.id);
  at = put(at, e.a);
  at = put(at, e.b);
  at = put(at, static_cast<std::uint32_t>(e.code));
  put(at, static_cast<std::uint32_t>(e.text.size()));
  used_ += kEventBytes;
  if (!e.text.empty()) add_bytes(e.text.data(), e.text.size());
}

}  // namespace battleai::engine
