// The event log and the digest.
#include <xxhash.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>

#include "battleai/engine/numbertext.h"
#include "battleai/engine/trace.h"

namespace battleai::engine {

namespace {

// The bits of a double as the digest takes them: one pattern for every NaN.
std::uint64_t digest_bits(double v) {
  // Only a NaN differs from itself, so NaNs with different signs or payloads hash alike; 0 and -0
  // keep separate patterns.
  if (v != v) return 0x7ff8000000000000;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Field names of each kind in the log, in the order actor, other, id, a, b,
// code, text; an empty name is not written.
struct KindNames {
  std::string_view kind;
  std::array<std::string_view, 7> fields;
};

// Rows are looked up by the numeric value of EventKind, so their order must follow the enum. A row
// out of place still compiles but logs events under another kind's name and keys.
constexpr std::array<KindNames, 14> kNames = {{
    {"action", {"character", "target", "skill", "ticks", "", "action", ""}},
    {"exec", {"source", "target", "exec", "skill", "level", "from", ""}},
    {"hurt", {"source", "target", "hurt", "lost", "left", "hit", ""}},
    {"stat", {"source", "target", "hurttype", "amount", "", "", ""}},
    {"label", {"character", "", "label", "number", "", "", ""}},
    {"effect_enter", {"origin", "target", "exec", "uid", "index", "effect", "run"}},
    {"effect_exit", {"origin", "target", "exec", "uid", "index", "effect", ""}},
    {"death", {"character", "killer", "", "", "", "action", ""}},
    {"summon", {"summoner", "summon", "summonid", "caster", "", "asleep", ""}},
    {"ultra", {"character", "", "skill", "result", "freeze", "", ""}},
    {"projectile", {"origin", "target", "exec", "x", "state", "", ""}},
    {"cluster", {"", "", "", "our", "enemy", "", ""}},
    {"draw", {"character", "", "n", "value", "", "", "hook"}},
    {"end", {"", "", "", "ticks", "", "winner", ""}},
}};

// The leading comma relies on format having already written the tick and event fields.
void append_field(std::string& out, std::string_view name, double v) {
  if (name.empty()) return;
  out += ",\"";
  out += name;
  out += "\":";
  append_number_text(out, v);
}

}  // namespace

std::string_view event_kind_name(EventKind kind) {
  return kNames[static_cast<std::size_t>(kind)].kind;
}

// Verify formats replayed events through here too, then compares them with the logged lines, so
// renaming a key makes existing logs differ. An end event carries just tick, event, ticks (from a)
// and winner (from code).
std::string EventLog::format(const Event& e) {
  const KindNames& names = kNames[static_cast<std::size_t>(e.kind)];
  std::string out = "{\"tick\":";
  append_number_text(out, e.tick);
  out += ",\"event\":\"";
  out += names.kind;
  out += '"';
  append_field(out, names.fields[0], e.actor);
  append_field(out, names.fields[1], e.other);
  append_field(out, names.fields[2], e.id);
  append_field(out, names.fields[3], e.a);
  append_field(out, names.fields[4], e.b);
  append_field(out, names.fields[5], e.code);
  // A kind that names a text field writes it even when the text is empty, as "".
  if (!names.fields[6].empty()) {
    out += ",\"";
    out += names.fields[6];
    out += "\":\"";
    for (char ch : e.text) {  // hook and run names are plain identifiers
      if (ch == '"' || ch == '\\') out += '\\';
      out += ch;
    }
    out += '"';
  }
  out += '}';
  return out;
}

void EventLog::record(const Event& event) {
  if (out_ == nullptr) return;
  line_ = format(event);
  // Verify splits a log on this newline.
  line_ += '\n';
  std::fwrite(line_.data(), 1, line_.size(), out_);
}

DigestSink::DigestSink() : state_(XXH64_createState()) {
  XXH64_reset(static_cast<XXH64_state_t*>(state_), 0);
}

DigestSink::~DigestSink() {
  XXH64_freeState(static_cast<XXH64_state_t*>(state_));
}

// Small pieces gather in block_ and reach the hash in call order. With a block of 64 bytes and 60
// used, 8 more would flush first, while 4 would fit exactly and wait.
void DigestSink::add_bytes(const void* data, std::size_t size) {
  if (used_ + size > kBlock) {
    flush();
    // Too big for the block even when empty; the flush above keeps earlier bytes ahead of these.
    if (size > kBlock) {
      XXH64_update(static_cast<XXH64_state_t*>(state_), data, size);
      return;
    }
  }
  std::memcpy(block_.data() + used_, data, size);
  used_ += size;
}

// Const because value() needs it: bytes move from the block to the hash state, and the digested
// stream stays the same.
void DigestSink::flush() const {
  if (used_ == 0) return;
  XXH64_update(static_cast<XXH64_state_t*>(state_), block_.data(), used_);
  used_ = 0;
}

void DigestSink::add_number(double value) {
  const std::uint64_t bits = digest_bits(value);
  unsigned char bytes[8];
  // Lowest byte first whatever the machine's byte order: 1.0 gives six zero bytes, then f0 and 3f.
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  add_bytes(bytes, sizeof bytes);
}

std::uint64_t DigestSink::value() const {
  // Without this, bytes still in the block would be missing from the digest. Adding may continue
  // afterwards, since taking a digest leaves the hash state unchanged.
  flush();
  return XXH64_digest(static_cast<const XXH64_state_t*>(state_));
}

std::string DigestSink::hex(std::uint64_t digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, lowest four bits first, keeping leading zeros: 0x2a becomes fourteen
  // zeros and 2a.
  for (int i = 15; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kDigits[digest & 0xF];
    digest >>= 4;
  }
  return out;
}

}  // namespace battleai::engine
