// The battleai program as a server or a cluster job runs it: outputs
// checked before the work, an interrupted batch that leaves nothing, the
// threads a CPU mask allows, shard sets that must be whole, memory that does
// not grow with the seeds, and verify's paths, root and JSON verdict.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch.h"

namespace battleai::engine {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a real child process and judges it from outside, by exit code, output
// streams, peak memory and the files it leaves. Most tests make a scratch folder, put a private
// copy of the duel and its configuration in it, and call run_cli, which forks, redirects, executes
// and waits before it returns. The interrupt test forks for itself, since it must signal the child
// while that is still at work. Exit codes carry the meaning throughout: 0 for success, 1 for a
// refusal or error, 2 for a log that verify finds to differ.
const std::string kBattles = BATTLEAI_BATTLES_DIR;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces a sanitizer with these macros, Clang through __has_feature. The second check is
// nested because a compiler without __has_feature could not parse the call, even behind a
// defined() test in the same condition.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The outcome of one finished run. An exit of 127 means that the child could not redirect its
// streams or start the program, so it is not a code of the program itself.
struct CliRun {
  int exit = -1;  // -1: ended by a signal
  std::string out;
  std::string err;
  long max_rss_kb = 0;
};

// Runs the program with `args` in `folder` (stdout and stderr kept in files
// there); `before_exec` runs in the child first.
template <typename BeforeExec>
CliRun run_cli(const fs::path& folder, const std::vector<std::string>& args,
               BeforeExec before_exec) {
  // Files rather than pipes, so that a child with much output cannot block on a full pipe while
  // the parent waits for it. The names are fixed, so two runs must not share a folder at the same
  // time.
  const fs::path out = folder / "stdout.txt", err = folder / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    before_exec();
    // Open descriptors survive execv, so the program writes to these files without knowing it. On
    // failure the child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test process.
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
      _exit(127);
    // The first argument is the program's own path, by convention, and execv needs the null
    // pointer at the end. The casts only satisfy its signature: it does not change the strings.
    std::vector<char*> argv{const_cast<char*>(BATTLEAI_CLI)};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(BATTLEAI_CLI, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
  // largest peak among the children waited for so far, and a later, smaller run could not be told
  // from an earlier one.
  wait4(pid, &status, 0, &usage);
  CliRun r;
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file_text(out);
  r.err = read_file_text(err);
  // Linux gives ru_maxrss in kilobytes.
  r.max_rss_kb = usage.ru_maxrss;
  // Removed once read, so that a test that looks at its folder does not find the capture files.
  fs::remove(out);
  fs::remove(err);
  return r;
}

CliRun run_cli(const fs::path& folder, const std::vector<std::string>& args) {
  return run_cli(folder, args, [] {});
}

// The duel, its configuration copied beside it: folder/duel.json and
// folder/config/.
fs::path duel_in(const fs::path& folder, const std::string& more = "") {
  // Copies the files directly in the folder, not subfolders. Existing files are not overwritten
  // but raise an error, so call this once per folder.
  fs::copy(kBattles + "../config_battle", folder / "config");
  std::string scenario = read_file_text(kBattles + "duel.json");
  // 16 is the length of "../config_battle". If the sample stops naming that folder, find returns
  // npos and replace throws, so the test fails here instead of running on the wrong configuration.
  scenario.replace(scenario.find("../config_battle"), 16, "config");
  if (!more.empty()) scenario.insert(scenario.find('{') + 1, more);
  write_file_text(folder / "duel.json", scenario);
  return folder / "duel.json";
}

TEST(CliTest, ExitCodesOfParseErrorsAndHelp) {
  const fs::path folder = scratch_folder("cli_parse");
  const std::string duel = kBattles + "duel.json";
  EXPECT_EQ(run_cli(folder, {"batch", duel}).exit, 1);  // --seeds missing
  EXPECT_EQ(run_cli(folder, {"simulate", duel, "--no-such-option"}).exit, 1);
  EXPECT_EQ(run_cli(folder, {}).exit, 1);
  EXPECT_EQ(run_cli(folder, {"--help"}).exit, 0);
  const CliRun negative = run_cli(folder, {"simulate", duel, "--seed", "-1"});
  EXPECT_EQ(negative.exit, 1);
  EXPECT_NE(negative.err.find("--seed -1: expected a whole number >= 0"), std::string::npos)
      << negative.err;
  // A missing folder is one line, not one per table.
  const CliRun missing = run_cli(folder, {"check", (folder / "none").string()});
  EXPECT_EQ(missing.exit, 1);
  EXPECT_EQ(missing.err, "battleai check: " + (folder / "none").string() +
                             ": not a folder (a configuration folder holds the tables)\n");
}

// The cases cover a missing folder, a folder given as a file, an output that is also an input, and
// a device that refuses writes. In each the output path is the last argument, which the loop
// relies on.
TEST(CliTest, OutputsAreCheckedBeforeTheFirstBattle) {
  const fs::path folder = scratch_folder("cli_outputs");
  const fs::path duel = duel_in(folder);
  const fs::path result = folder / "r.json";
  // A real result file, because the merge and report cases need valid input to get as far as the
  // check of their output.
  ASSERT_EQ(
      run_cli(folder, {"batch", duel.string(), "--seeds", "2", "--json", result.string()}).exit, 0);
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      // 100,000 battles would take a while: the refusal comes first.
      {{"batch", duel.string(), "--seeds", "100000", "--json", "/nonexistent/x.json"},
       "battleai batch: /nonexistent/x.json: cannot be written (the folder /nonexistent does not "
       "exist)"},
      {{"batch", duel.string(), "--seeds", "100000", "--report", folder.string()}, "is a folder"},
      {{"batch", duel.string(), "--seeds", "2", "--json", (folder / "config/units.json").string()},
       "units.json: is an input of this run"},
      {{"batch", duel.string(), "--seeds", "2", "--json", "/dev/full"},
       "battleai batch: /dev/full: cannot be written (No space left on device)"},
      {{"simulate", duel.string(), "--log", duel.string()}, "duel.json: is an input of this run"},
      {{"simulate", duel.string(), "--log", "/dev/full"}, "battleai simulate: /dev/full: cannot"},
      {{"merge", result.string(), "--json", result.string()}, "r.json: is an input of this run"},
      {{"merge", result.string(), "--json", "/dev/full"}, "battleai merge: /dev/full: cannot"},
      {{"report", result.string(), "-o", result.string()}, "r.json: is an input of this run"},
      {{"report", result.string(), "-o", "/dev/full"}, "battleai report: /dev/full: cannot"},
  };
  // This file is both input and output in some cases. Comparing its text at the end shows that a
  // refused run did not truncate it on opening.
  const std::string before = read_file_text(result);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const CliRun r = run_cli(folder, c.args);
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // /dev/full opens normally and fails when written to, so such a run may already have printed
    // its results. The other outputs are refused before that.
    if (c.args.back() != "/dev/full") {
      EXPECT_EQ(r.out, "");  // nothing was played
    }
  }
  EXPECT_EQ(read_file_text(result), before);
}

TEST(CliTest, AnInterruptedBatchLeavesNoOutput) {
  const fs::path folder = scratch_folder("cli_sigint");
  const fs::path duel = duel_in(folder);
  const fs::path out = folder / "out";
  fs::create_directory(out);
  for (const int sig : {SIGINT, SIGTERM}) {
    // The child's stderr goes through this pipe, so the parent can wait for a sign of progress
    // instead of guessing how long the start takes.
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stdout) || dup2(said[1], 2) < 0) _exit(127);
      const std::string json = (out / "r.json").string(), html = (out / "r.html").string();
      execl(BATTLEAI_CLI, BATTLEAI_CLI, "batch", duel.c_str(), "--seeds", "1000000", "--threads",
            "2", "--json", json.c_str(), "--report", html.c_str(), "-v", nullptr);
      _exit(127);
    }
    // The parent's copy of the write end must go, or the read below would never see the end of the
    // stream if the child died before printing a line.
    close(said[1]);
    // The verbose line comes once the outputs are open and the battles start.
    char c = 0;
    while (::read(said[0], &c, 1) == 1 && c != '\n') {
    }
    // Gives the battles time to get under way, so the signal lands in the middle of the work. A
    // million seeds keep the batch from finishing first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    close(said[0]);
    // True only if the program caught the signal and exited by itself. The default action of
    // either signal would end it without an exit status.
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Both signals use the same folder, so the second round also depends on the first having left
    // it empty.
    EXPECT_TRUE(fs::is_empty(out)) << "no output, no temporary file";
  }
}

TEST(CliTest, TheDefaultThreadsAreTheCpusTheProcessMayUse) {
  const fs::path folder = scratch_folder("cli_threads");
  // As `taskset -c 0 battleai batch ...` runs it.
  const CliRun one = run_cli(folder, {"batch", kBattles + "duel.json", "--seeds", "2", "-v"}, [] {
    // Set in the child before the exec, which keeps the CPU mask. The test process and later runs
    // keep their own.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    sched_setaffinity(0, sizeof set, &set);
  });
  EXPECT_EQ(one.exit, 0);
  EXPECT_NE(one.err.find("battleai batch: 1 thread,"), std::string::npos) << one.err;
}

TEST(CliTest, MergeRefusesAnIncompleteShardSetUnlessPartial) {
  const fs::path folder = scratch_folder("cli_merge");
  const fs::path duel = duel_in(folder);
  std::vector<std::string> parts;
  // Nine seeds do not divide evenly by four, so the shards differ in size and the merge has to
  // join uneven parts.
  for (int k = 1; k <= 4; ++k) {
    parts.push_back((folder / ("part" + std::to_string(k) + ".json")).string());
    ASSERT_EQ(run_cli(folder, {"batch", duel.string(), "--seeds", "9", "--shard",
                               std::to_string(k) + "/4", "--json", parts.back()})
                  .exit,
              0);
  }
  const fs::path single = folder / "single.json", merged = folder / "merged.json";
  ASSERT_EQ(
      run_cli(folder, {"batch", duel.string(), "--seeds", "9", "--json", single.string()}).exit, 0);
  // parts counts from 0 and shards from 1, so leaving out parts[2] is what makes shard 3 the
  // missing one.
  const CliRun three = run_cli(folder, {"merge", parts[0], parts[1], parts[3]});
  EXPECT_EQ(three.exit, 1);
  EXPECT_NE(three.err.find("battleai merge: shard 3 of 4 missing"), std::string::npos) << three.err;
  EXPECT_EQ(run_cli(folder, {"merge", parts[0], parts[1], parts[3], "--partial"}).exit, 0);
  EXPECT_EQ(
      run_cli(folder, {"merge", parts[3], parts[1], parts[0], parts[2], "--json", merged.string()})
          .exit,
      0);
  // The shards were given out of order, yet the merged file must equal the single run byte for
  // byte.
  EXPECT_EQ(read_file_text(merged), read_file_text(single));
  // Errors name their file, once.
  const CliRun twice = run_cli(folder, {"merge", parts[0], parts[0]});
  EXPECT_EQ(twice.err, "battleai merge: " + parts[0] + ": shard 1 given twice\n");
  const CliRun other = run_cli(folder, {"merge", parts[0], kBattles + "duel.json"});
  // rfind from position 0 matches only at the start, so the message must begin with the file at
  // fault, here a scenario where a result is expected.
  EXPECT_EQ(other.err.rfind("battleai merge: " + kBattles + "duel.json: ", 0), 0u) << other.err;
}

// Peak memory of a whole batch at 1,000 and at 100,000 seeds. The sample is
// the cheapest battle there is (the duel stopped by a tick limit of 1), so
// that the seeds, not the battles, would show.
TEST(CliTest, BatchMemoryDoesNotGrowWithTheSeeds) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory for a while";
  const fs::path folder = scratch_folder("cli_memory");
  const fs::path tiny = duel_in(folder);
  std::string text = read_file_text(tiny);
  // 14 is the length of the key with its quotes, colon and space, so limit is where the number
  // starts. The number is replaced up to the next comma.
  const std::size_t limit = text.find("\"tick_limit\": ") + 14;
  text.replace(limit, text.find(',', limit) - limit, "1");
  write_file_text(tiny, text);
  long peak[2] = {0, 0};
  const char* seeds[2] = {"1000", "100000"};
  for (int i = 0; i < 2; ++i) {
    const CliRun r = run_cli(folder, {"batch", tiny.string(), "--seeds", seeds[i], "--threads", "2",
                                      "--json", (folder / "r.json").string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    peak[i] = r.max_rss_kb;
  }
  // Allows 5% of noise for a hundred times the seeds: after a first peak of 20000 KB, the second
  // may reach 21000 KB. Both runs use two threads, so thread stacks do not tilt the comparison.
  EXPECT_LE(peak[1], peak[0] + peak[0] / 20) << peak[0] << " KB, then " << peak[1] << " KB";
}

// A folder with the duel, its configuration and the log of one battle in
// logs/, as a client sends it.
fs::path logged_duel(const fs::path& folder) {
  const fs::path duel = duel_in(folder);
  fs::create_directory(folder / "logs");
  const CliRun r = run_cli(folder, {"simulate", duel.string(), "--log",
                                    (folder / "logs" / "duel.jsonl").string(), "--digest"});
  // EXPECT, since a fatal ASSERT returns without a value and does not compile in a function that
  // returns one.
  EXPECT_EQ(r.exit, 0) << r.err;
  return folder / "logs" / "duel.jsonl";
}

// The element points into memory the parser owns, and the next parse with the same parser
// invalidates it. Read what you need from one verdict before parsing another.
simdjson::dom::element parsed(simdjson::dom::parser& parser, const std::string& line) {
  simdjson::dom::element e;
  EXPECT_EQ(parser.parse(line).get(e), simdjson::SUCCESS) << line;
  return e;
}

TEST(CliTest, VerifyServesClientLogs) {
  const fs::path base = scratch_folder("cli_verify");
  const fs::path client = base / "client";
  fs::create_directory(client);
  const fs::path written = logged_duel(client);
  std::string log = read_file_text(written);
  // The first line names the scenario and configuration relative to the log's own folder, which is
  // why the log can still be replayed after the whole folder is renamed.
  const std::string header = log.substr(0, log.find('\n'));
  EXPECT_NE(header.find(R"("scenario":"../duel.json","config":"../config/")"), std::string::npos)
      << header;

  // The folder moved: the log still verifies, confined to where it is now.
  const fs::path moved = base / "upload";
  fs::rename(client, moved);
  const fs::path log_path = moved / "logs" / "duel.jsonl";
  simdjson::dom::parser parser;
  const CliRun agree =
      run_cli(base, {"verify", log_path.string(), "--root", moved.string(), "--json"});
  EXPECT_EQ(agree.exit, 0) << agree.err;
  simdjson::dom::element verdict = parsed(parser, agree.out);
  EXPECT_EQ(std::string_view(verdict["verdict"]), "agree");
  EXPECT_GT(std::uint64_t(verdict["events"]), 100u);
  EXPECT_FALSE(bool(verdict["config_changed"]));

  // A planted difference: the first one, field by field.
  const std::size_t hurt = log.find("\"event\":\"hurt\"");
  const std::size_t line_start = log.rfind('\n', hurt) + 1;
  // 7 is the length of the key with its quotes and colon. The value ends at a comma or closing
  // brace, whichever comes first, as the field may be the last in its object.
  const std::size_t lost = log.find("\"lost\":", hurt) + 7;
  const std::size_t lost_end = log.find_first_of(",}", lost);
  const std::string was = log.substr(lost, lost_end - lost);
  // The edit lies after line_start and adds no line break, so line_start and the line count below
  // remain valid.
  log.replace(lost, lost_end - lost, "123456");
  write_file_text(log_path, log);
  const CliRun differ =
      run_cli(base, {"verify", log_path.string(), "--root", moved.string(), "--json"});
  EXPECT_EQ(differ.exit, 2);
  verdict = parsed(parser, differ.out);
  EXPECT_EQ(std::string_view(verdict["verdict"]), "differ");
  EXPECT_EQ(std::string_view(verdict["event"]), "hurt");
  EXPECT_EQ(
      std::uint64_t(verdict["line"]),
      static_cast<std::uint64_t>(std::count(log.begin(), log.begin() + line_start, '\n') + 1));
  EXPECT_GE(double(verdict["tick"]), 1);
  EXPECT_GE(double(verdict["character"]), 1);
  simdjson::dom::array fields = verdict["differences"];
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(std::string_view(fields.at(0)["field"]), "lost");
  EXPECT_EQ(std::string_view(fields.at(0)["logged"]), "123456");
  EXPECT_EQ(std::string_view(fields.at(0)["replayed"]), was);

  // A log naming a scenario outside the root: refused, as JSON too.
  std::string escaping = read_file_text(log_path);
  const std::string outside = R"("scenario":")" + (kBattles + "duel.json") + R"(","config":")" +
                              kBattles + "../config_battle/" + "\"";
  // Replaces everything from the scenario key up to the seed key, so the configuration path is
  // swapped along with the scenario path.
  escaping.replace(escaping.find(R"("scenario":)"),
                   escaping.find(R"(,"seed")") - escaping.find(R"("scenario":)"), outside);
  const fs::path bad = moved / "logs" / "escapes.jsonl";
  write_file_text(bad, escaping);
  const CliRun refused =
      run_cli(base, {"verify", bad.string(), "--root", moved.string(), "--json"});
  EXPECT_EQ(refused.exit, 1);
  verdict = parsed(parser, refused.out);
  EXPECT_EQ(std::string_view(verdict["verdict"]), "error");
  EXPECT_NE(
      std::string(std::string_view(verdict["message"])).find("lies outside " + moved.string()),
      std::string::npos)
      << refused.out;
  // The server's own scenario and configuration instead of the log's.
  const CliRun own =
      run_cli(base, {"verify", bad.string(), "--root", moved.string(), "--scenario",
                     (moved / "duel.json").string(), "--config", (moved / "config").string()});
  EXPECT_EQ(own.exit, 2) << own.err;  // the planted difference is still there
}

}  // namespace
}  // namespace battleai::engine
