// Output files: written whole or not at all, never over an input, and a
// full disk or a kill in the middle of a write never leaves a part.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "battleai/engine/output.h"
#include "support/scratch.h"

namespace battleai::engine {
namespace {

namespace fs = std::filesystem;

// The names in `folder` (temporary files included).
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder))
    out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string refusal(const std::string& path, const std::vector<std::string>& inputs = {}) {
  try {
    OutputFile out(path, inputs);
    out.write("text\n");
    out.commit();
  } catch (const OutputError& e) {
    return e.what();
  }
  return "";
}

TEST(OutputFileTest, ReplacesTheFileWholeAndKeepsItsPermissions) {
  const fs::path folder = scratch_folder("output_replace");
  const fs::path file = folder / "r.json";
  write_file_text(file, "old\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    OutputFile out(file.string());
    out.write("new ");
    EXPECT_EQ(read_file_text(file), "old\n");  // untouched until the commit
    out.write("text\n");
    out.commit();
  }
  EXPECT_EQ(read_file_text(file), "new text\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Given up before the commit: the old file, and no temporary one.
  {
    OutputFile out(file.string());
    out.write("lost");
  }
  EXPECT_EQ(read_file_text(file), "new text\n");
  // Through a symbolic link: the file it names is replaced, the link kept.
  fs::create_symlink(file, folder / "link.json");
  {
    OutputFile out((folder / "link.json").string());
    out.write("linked\n");
    out.commit();
  }
  EXPECT_TRUE(fs::is_symlink(folder / "link.json"));
  EXPECT_EQ(read_file_text(file), "linked\n");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"link.json", "r.json"}));
}

TEST(OutputFileTest, RefusesWhatCannotBeWrittenOrIsAnInput) {
  const fs::path folder = scratch_folder("output_refused");
  const fs::path input = folder / "in.json";
  write_file_text(input, "input\n");
  fs::create_hard_link(input, folder / "hard.json");
  fs::create_symlink(input, folder / "soft.json");
  const std::vector<std::string> inputs = {input.string()};
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {(folder / "missing" / "x.json").string(),
       "the folder " + (folder / "missing").string() + " does not exist"},
      {folder.string(), "is a folder"},
      {"", "needs a name"},
      {"/dev/full", "/dev/full: cannot be written (No space left on device)"},
      {input.string(), "is an input of this run"},
      {(folder / "." / "in.json").string(), "is an input of this run"},
      {(folder / "hard.json").string(), "is an input of this run"},
      {(folder / "soft.json").string(), "is an input of this run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string message = refusal(c.path, inputs);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    if (!c.path.empty()) {
      EXPECT_EQ(message.rfind(c.path, 0), 0u) << message;  // names the file
    }
  }
  EXPECT_EQ(read_file_text(input), "input\n");
  EXPECT_EQ(refusal("/dev/null"), "");  // a device that takes anything
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"hard.json", "in.json", "soft.json"}));
}

// Runs `body` in a child process; answers its exit status (waitpid).
template <typename Body>
int in_child(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(OutputFileTest, AFullDiskLeavesTheOldFile) {
  const fs::path folder = scratch_folder("output_full");
  const fs::path file = folder / "r.json";
  write_file_text(file, "old\n");
  // The file size limit stands in for a disk that fills up: writes past
  // 4 KiB fail with EFBIG.
  const int status = in_child([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      OutputFile out(file.string());
      out.write(std::string(64 * 1024, 'x'));
      out.commit();
    } catch (const OutputError& e) {
      const std::string message = e.what();
      _exit(message.find(file.string() + ": cannot be written") == 0 ? 3 : 4);
    }
    _exit(5);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(read_file_text(file), "old\n");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"r.json"}));
}

TEST(OutputFileTest, AKillInTheMiddleOfAWriteLeavesTheOldFileOrNone) {
  const fs::path folder = scratch_folder("output_kill");
  for (const bool existing : {true, false}) {
    const fs::path file = folder / (existing ? "old.json" : "new.json");
    if (existing) write_file_text(file, "old\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      OutputFile out(file.string());
      out.write(std::string(1 << 20, 'x'));
      std::fflush(out.stream());
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) _exit(1);
      for (;;)
        pause();  // killed here, halfway through
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    if (existing) {
      EXPECT_EQ(read_file_text(file), "old\n");
    } else {
      EXPECT_FALSE(fs::exists(file));
    }
  }
}

}  // namespace
}  // namespace battleai::engine
