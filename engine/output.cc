// Output files: checked early, written to a temporary file and renamed into
// place.
#include "battleai/engine/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace battleai::engine {

namespace {

namespace fs = std::filesystem;

// Writes an output file so that a reader finds either the old content or the complete new one. The
// constructor checks the name and opens a temporary file beside the target, write fills it, and
// commit flushes, syncs, closes and renames it. Without a commit the destructor removes the
// temporary file. Devices and pipes are written directly, and an empty temp_ marks that case
// throughout.
std::string reason(int error) {
  return std::strerror(error);
}

// The folder a file name lies in ("." for a bare name).
std::string folder_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Six characters for a temporary name, from the clock and the process.
std::string suffix(unsigned attempt) {
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto v = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  v ^= static_cast<std::uint64_t>(getpid()) << 32;
  // The multiplier changes the name on each attempt even if the clock has not moved. Uniqueness
  // comes from O_EXCL at the open, not from here.
  v += attempt * 0x9E3779B97F4A7C15ULL;
  std::string out;
  for (int i = 0; i < 6; ++i) {
    out += kDigits[v % 36];
    v /= 36;
  }
  return out;
}

}  // namespace

// Compares device and inode, so links and different spellings of one file match. A file that does
// not exist matches nothing.
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

OutputFile::OutputFile(std::string path, const std::vector<std::string>& inputs)
    : path_(std::move(path)), target_(path_) {
  if (path_.empty()) throw OutputError("an output file needs a name");
  // The system calls stop at a zero byte and would act on a shorter name than the one given.
  if (path_.find('\0') != std::string::npos)
    throw OutputError(path_ + ": a file name holds no zero byte");
  for (const std::string& input : inputs) {
    if (same_file(path_, input))
      throw OutputError(path_ + ": is an input of this run (" + input + "); write elsewhere");
  }
  struct stat st {};
  const bool exists = ::stat(path_.c_str(), &st) == 0;  // through a link
  if (exists && S_ISDIR(st.st_mode)) throw OutputError(path_ + ": is a folder");
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe: written straight to.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot be written", errno);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      const int error = errno;
      ::close(fd);
      fail("cannot be written", error);
    }
    return;
  }
  std::error_code ec;
  // Renaming onto a link would replace the link itself, so the target becomes the file it points
  // to.
  if (exists && fs::is_symlink(path_, ec)) target_ = fs::canonical(path_, ec).string();
  if (ec) fail("cannot be written", ec.value());
  const std::string folder = folder_of(target_);
  struct stat fst {};
  if (::stat(folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode))
    throw OutputError(path_ + ": cannot be written (the folder " + folder + " does not exist)");
  const std::string base = fs::path(target_).filename().string();
  for (unsigned attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    // The temporary file lies in the target's own folder because rename does not work across file
    // systems.
    const std::string temp = (fs::path(folder) / ("." + base + ".tmp-" + suffix(attempt))).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      fail("cannot be written", errno);
    }
    // Set before anything else can fail: a throwing constructor runs no destructor, so fail must
    // find the name here to remove the file.
    temp_ = temp;
    if (exists) ::fchmod(fd, st.st_mode & 07777);  // the replaced file's permissions
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      const int error = errno;
      ::close(fd);
      fail("cannot be written", error);
    }
  }
  if (file_ == nullptr) fail("cannot be written", EEXIST);
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

// Never returns. It clears file_ and temp_, so the destructor does not close or unlink a second
// time.
void OutputFile::fail(const std::string& what, int error) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  throw OutputError(path_ + ": " + what + " (" + reason(error) + ")");
}

void OutputFile::write(std::string_view text) {
  if (file_ == nullptr) throw OutputError(path_ + ": written after it was closed");
  if (text.empty()) return;
  // A short write may leave errno untouched; clearing it first keeps an old error out of the
  // message, and EIO stands in.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    fail("cannot be written", errno != 0 ? errno : EIO);
}

void OutputFile::commit() {
  if (file_ == nullptr) throw OutputError(path_ + ": committed twice");
  errno = 0;
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0)
    fail("cannot be written", errno != 0 ? errno : EIO);
  const int fd = ::fileno(file_);
  if (!temp_.empty() && ::fsync(fd) != 0) fail("cannot be written", errno);
  std::FILE* file = file_;
  // fclose ends the stream even when it fails, so file_ is cleared first to keep fail from closing
  // it again.
  file_ = nullptr;
  if (std::fclose(file) != 0) fail("cannot be written", errno);
  if (temp_.empty()) return;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("cannot be put in place", errno);
  // After the rename the temporary name is gone; clearing it tells the destructor that nothing is
  // left to remove.
  temp_.clear();
  // The rename itself reaches the disk with its folder.
  const int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace battleai::engine
