// Platform interfaces of the layer: the console, the plain file reader and the
// remote debugger client. Each has a default implementation; tests and hosts
// may pass their own.
#pragma once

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

// FileReader over the process's file system (the default).
class PlainFileReader : public FileReader {
 public:
  std::optional<std::string> read_file(const std::string& path) override;
};

// The remote debugger client. Boot starts it on desktop platforms with its
// own default connection settings and never on the others.
class DebuggerClient {
 public:
  virtual ~DebuggerClient() = default;
  virtual void start() = 0;
};

}  // namespace battleai
