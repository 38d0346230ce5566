// Files the tools write (an event log, a batch result, a report): written
// whole or not at all, and never over one of their own inputs.
//
// An OutputFile is opened before the work that fills it starts, so that a
// name that cannot be written fails the run before anything is played:
//   - the name must not be a folder, and its folder must exist;
//   - it must not be one of the run's inputs: an existing file is compared
//     with each input by device and inode, so another spelling of an input's
//     path, a symbolic or a hard link to it is refused too;
//   - a regular file (or a new name) is written to a temporary file beside
//     it (".NAME.tmp-XXXXXX" in the same folder, created at once, so that a
//     folder that cannot be written fails here); commit() checks every
//     write and the close, syncs the file to the disk and renames it over
//     NAME. A reader sees the old file or the new one, never a part of one.
//     A symbolic link is followed: the file it names is replaced;
//   - an existing name that is neither (a device such as /dev/null or
//     /dev/stdout, a pipe) is written straight to, every write and the close
//     checked (/dev/full fails).
// An OutputFile destroyed without commit() (a failed or interrupted run)
// removes its temporary file and leaves NAME as it was. A process killed
// outright (SIGKILL, a power loss) may leave the temporary file behind,
// never a truncated NAME.
//
// An OutputFile is used on one thread.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace battleai::engine {

// Raised for an output that cannot be written; the message names the file
// ("out.json: cannot be written (No space left on device)").
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  // Checks `path` against the rules above and `inputs` (paths of the run's
  // input files; names that do not exist are skipped) and opens its
  // temporary file. Throws OutputError.
  explicit OutputFile(std::string path, const std::vector<std::string>& inputs = {});
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The open stream, for writers that write as they go (EventLog); its
  // errors are found by commit(). Null once committed.
  std::FILE* stream() const { return file_; }
  // Appends `text`; throws OutputError when the write fails.
  void write(std::string_view text);
  // Flushes, checks, syncs and closes the file and puts it in place.
  // Throws OutputError naming the file (the old file is then left as it
  // was). Called at most once.
  void commit();

  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void fail(const std::string& what, int error);

  std::string path_;    // as given, for messages
  std::string target_;  // the file renamed over (a symbolic link followed)
  std::string temp_;    // the temporary file; empty when written straight
  std::FILE* file_ = nullptr;
};

// Whether two paths name the same existing file (device and inode).
bool same_file(const std::string& a, const std::string& b);

}  // namespace battleai::engine
