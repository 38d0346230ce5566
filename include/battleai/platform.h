// Platform interfaces of the layer: the console, the plain file reader and the
// remote debugger client. Each has a default implementation; tests and hosts
// may pass their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace battleai {

// Where the layer prints its console lines ("preloadconfig start", ...).
class Console {
 public:
  virtual ~Console() = default;
  // Prints one line; `line` carries no newline.
  virtual void print(std::string_view line) = 0;
};

// Console that writes each line to standard output (the default).
class StdoutConsole : public Console {
 public:
  void print(std::string_view line) override;
};

// Reads a whole file. Used on every platform but "IOS" and "ANDROID", which
// read through the host's aicontext.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // The file's whole text, or nullopt when it cannot be read.
  virtual std::optional<std::string> read_file(const std::string& path) = 0;
};

// The most bytes a file read whole may hold unless the reader is given
// another bound: 1 GiB, some thirty times the largest configuration
// generated for the benchmarks (a table of 34 MB).
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// The whole text of the regular file `path`, or nullopt when it cannot be
// read: missing, unreadable, not a regular file (a folder, a FIFO, a device
// such as /dev/zero), larger than `max_bytes`, or a read error. Never waits
// on a FIFO: the file is opened without blocking and tested before a byte is
// read. The text has room for 64 more bytes without reallocating.
std::optional<std::string> read_regular_file(const std::string& path,
                                             std::uint64_t max_bytes = kMaxFileBytes);

// FileReader over the process's file system (the default): read_regular_file
// with a bound of `max_bytes`.
class PlainFileReader : public FileReader {
 public:
  explicit PlainFileReader(std::uint64_t max_bytes = kMaxFileBytes) : max_bytes_(max_bytes) {}
  std::optional<std::string> read_file(const std::string& path) override;

 private:
  std::uint64_t max_bytes_;
};

// The remote debugger client. Boot starts it on desktop platforms with its
// own default connection settings and never on the others.
class DebuggerClient {
 public:
  virtual ~DebuggerClient() = default;
  virtual void start() = 0;
};

}  // namespace battleai
