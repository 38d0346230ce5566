#include "battleai/platform.h"

#include <iostream>

#if defined(_WIN32)
#include <filesystem>
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace battleai {

namespace {
// Spare capacity left after a file's text; the JSON parser reads up to this
// many bytes past the end.
constexpr std::size_t kReadPadding = 64;

#if !defined(_WIN32)
// Closes the descriptor when the read ends, however it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};
#endif
}  // namespace

void StdoutConsole::print(std::string_view line) {
  std::cout << line << '\n';
}

#if defined(_WIN32)
std::optional<std::string> read_regular_file(const std::string& path, std::uint64_t max_bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > max_bytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  text.reserve(static_cast<std::size_t>(size) + kReadPadding);
  text.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return text;
}
#else
std::optional<std::string> read_regular_file(const std::string& path, std::uint64_t max_bytes) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer; with it, the
  // open returns at once and fstat tells what it is.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > max_bytes) return std::nullopt;
  std::string text;
  // Room for the parser's padding, so the store can pad the text in place.
  text.reserve(static_cast<std::size_t>(st.st_size) + kReadPadding);
  // To the end of the file, which may have changed since fstat, never
  // beyond the bound.
  char block[1 << 16];
  for (;;) {
    const ::ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > max_bytes) return std::nullopt;
    text.append(block, static_cast<std::size_t>(n));
  }
  return text;
}
#endif

std::optional<std::string> PlainFileReader::read_file(const std::string& path) {
  return read_regular_file(path, max_bytes_);
}

}  // namespace battleai
