// The level tool's binary as a user's shell runs it: how it writes its
// files when another program swaps its temporary file or a signal comes,
// long names, and what it does when standard output cannot be written or
// the temporary folder is unusable. Each run compares the fixture folder
// before and after byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "level/level_file.h"
#include "level/level_text.h"
#include "tests/support/folder_state.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using testing::FolderState;
using testing::Snapshot;
using testing::TempDir;

// Where the tool's standard output goes.
enum class Stdout { kNull, kFull, kClosed };

struct Finished {
  bool exited = false;
  int code = -1;    // the exit code, when exited
  int signal = 0;   // the signal that ended it, when not
  std::string err;  // what it wrote to stderr
};

// Runs the tool from the source folder with args, where "%name" stands for
// the file name in dir, and env added to the environment.
Finished RunToolBinary(const TempDir& dir, const std::vector<std::string>& args, Stdout out,
                       const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::string> argv = {KOLVANE_MAP_TOOL};
  for (const std::string& arg : args) argv.push_back(arg[0] == '%' ? dir.File(arg.substr(1)) : arg);
  int errPipe[2];
  if (::pipe(errPipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errPipe[1], STDERR_FILENO);
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    if (out == Stdout::kClosed) {
      ::close(STDOUT_FILENO);
    } else {
      const int fd = ::open(out == Stdout::kFull ? "/dev/full" : "/dev/null", O_WRONLY);
      ::dup2(fd, STDOUT_FILENO);
      ::close(fd);
    }
    if (::chdir(KOLVANE_SOURCE_DIR) != 0) ::_exit(126);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> raw;
    for (std::string& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  ::close(errPipe[1]);
  Finished finished;
  char buffer[512];
  for (ssize_t got; (got = ::read(errPipe[0], buffer, sizeof buffer)) > 0;)
    finished.err.append(buffer, static_cast<size_t>(got));
  ::close(errPipe[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return finished;
  finished.exited = WIFEXITED(status);
  finished.code = finished.exited ? WEXITSTATUS(status) : -1;
  finished.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return finished;
}

// The environment that loads the shim into the tool. A sanitizer's runtime
// wants to come first among the libraries; the shim only passes calls on.
std::vector<std::pair<std::string, std::string>> ShimEnv(const TempDir& dir) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {{"LD_PRELOAD", KOLVANE_TEMP_SWAP_SHIM},
          {"KOLVANE_SHIM_FOLDER", dir.path().string()},
          {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}};
}

const std::string kLongName(255, 'n');
const std::string kLongExisting(255, 'e');

// The folder every run starts from: a shipped level as level.map and its
// text form as level.txt, a file another program would like destroyed, a
// link to it, and an existing file of the longest legal name.
void MakeFixture(const TempDir& dir) {
  fs::copy_file(fs::path(KOLVANE_SOURCE_DIR) / "levels" / "level1.map", dir.File("level.map"));
  LevelData level;
  std::string error;
  ASSERT_TRUE(ReadLevelFile(dir.File("level.map"), level, error)) << error;
  std::ofstream(dir.File("level.txt")) << FormatLevelText(level);
  std::ofstream(dir.File("victim")) << "the user's precious bytes";
  fs::create_symlink("victim", dir.File("link.map"));
  std::ofstream(dir.File(kLongExisting)) << "old bytes";
}

void ExpectOneKindOfLine(const Finished& run, bool oneLine) {
  std::istringstream lines(run.err);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_EQ(line.rfind("kolvane-map: ", 0), 0u) << line;
  if (oneLine) {
    EXPECT_EQ(count, 1) << run.err;
  }
}

// What a run leaves: it may change or add the one entry `changes`, which is
// then a regular file; every other entry stays as it was.
void ExpectFolder(const TempDir& dir, FolderState before, const std::string& changes) {
  FolderState after = Snapshot(dir.path());
  if (!changes.empty()) {
    ASSERT_TRUE(after.count(changes)) << changes;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File(changes)))) << changes;
    after.erase(changes);
    before.erase(changes);
  }
  EXPECT_EQ(after, before);
}

// --- Writing a file: another program's swap, signals, long names ---

enum class Meddle { kNone, kSwapForLinkToVictim, kSignal };

struct WriteRun {
  const char* name;
  std::vector<std::string> args;
  Meddle meddle;
  int signal;           // raised at the temporary file's creation (kSignal)
  int exitCode;         // when the tool exits
  const char* said;     // a fragment of stderr
  std::string changes;  // the entry written, or ""
  friend void PrintTo(const WriteRun& run, std::ostream* os) { *os << run.name; }
};

class MapToolWrites : public ::testing::TestWithParam<WriteRun> {};

TEST_P(MapToolWrites, LeaveEveryOtherFileByteForByteAsItWas) {
  const WriteRun& run = GetParam();
  TempDir dir;
  MakeFixture(dir);
  const FolderState before = Snapshot(dir.path());
  auto env = ShimEnv(dir);
  if (run.meddle == Meddle::kSwapForLinkToVictim)
    env.emplace_back("KOLVANE_SHIM_VICTIM", dir.File("victim"));
  if (run.meddle == Meddle::kSignal)
    env.emplace_back("KOLVANE_SHIM_SIGNAL", std::to_string(run.signal));
  const Finished finished = RunToolBinary(dir, run.args, Stdout::kNull, env);
  if (run.meddle == Meddle::kSignal) {
    EXPECT_FALSE(finished.exited) << finished.err;
    EXPECT_EQ(finished.signal, run.signal) << finished.err;
  } else {
    ASSERT_TRUE(finished.exited) << "signal " << finished.signal;
    EXPECT_EQ(finished.code, run.exitCode) << finished.err;
    EXPECT_NE(finished.err.find(run.said), std::string::npos) << finished.err;
    ExpectOneKindOfLine(finished, run.exitCode == 2);
  }
  ExpectFolder(dir, before, run.changes);
}

constexpr const char* kSwapped =
    "cannot be written: its temporary file was replaced by another program; nothing written";

INSTANTIATE_TEST_SUITE_P(
    Writers, MapToolWrites,
    ::testing::Values(
        WriteRun{"BuildWithItsTemporaryFileSwappedForALink",
                 {"build", "%level.txt", "%out.map"},
                 Meddle::kSwapForLinkToVictim,
                 0,
                 2,
                 kSwapped,
                 ""},
        WriteRun{"PreviewWithItsTemporaryFileSwappedForALink",
                 {"preview", "%level.map", "%out.png"},
                 Meddle::kSwapForLinkToVictim,
                 0,
                 2,
                 kSwapped,
                 ""},
        WriteRun{"GenerateWithItsTemporaryFileSwappedForALink",
                 {"generate", "--seed", "1", "--difficulty", "1", "%out.map"},
                 Meddle::kSwapForLinkToVictim,
                 0,
                 2,
                 kSwapped,
                 ""},
        WriteRun{"BuildInterrupted",
                 {"build", "%level.txt", "%out.map"},
                 Meddle::kSignal,
                 SIGINT,
                 0,
                 "",
                 ""},
        WriteRun{"BuildTerminated",
                 {"build", "%level.txt", "%level.map"},
                 Meddle::kSignal,
                 SIGTERM,
                 0,
                 "",
                 ""},
        WriteRun{"PreviewHungUp",
                 {"preview", "%level.map", "%out.png"},
                 Meddle::kSignal,
                 SIGHUP,
                 0,
                 "",
                 ""},
        WriteRun{"GenerateTerminated",
                 {"generate", "--seed", "1", "--difficulty", "1", "--text", "%out.txt"},
                 Meddle::kSignal,
                 SIGTERM,
                 0,
                 "",
                 ""},
        WriteRun{"BuildToANameOf255Bytes",
                 {"build", "%level.txt", "%" + kLongName},
                 Meddle::kNone,
                 0,
                 0,
                 "",
                 kLongName},
        WriteRun{"BuildOverAnExistingFileOf255Bytes",
                 {"build", "%level.txt", "%" + kLongExisting},
                 Meddle::kNone,
                 0,
                 0,
                 "",
                 kLongExisting},
        WriteRun{"GenerateToANameOf255Bytes",
                 {"generate", "--seed", "1", "--difficulty", "1", "--text", "%" + kLongName},
                 Meddle::kNone,
                 0,
                 0,
                 "",
                 kLongName},
        WriteRun{"BuildOverALinkReplacesTheLinkNotItsTarget",
                 {"build", "%level.txt", "%link.map"},
                 Meddle::kNone,
                 0,
                 0,
                 "",
                 "link.map"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Standard output and the temporary folder ---

struct OutputRun {
  const char* name;
  std::vector<std::string> args;
  Stdout out;
  std::vector<std::pair<std::string, std::string>> env;  // "%name" values are fixture files
  int exitCode;
  const char* said;     // a fragment of stderr
  std::string changes;  // the entry written, or ""
  friend void PrintTo(const OutputRun& run, std::ostream* os) { *os << run.name; }
};

class MapToolOutput : public ::testing::TestWithParam<OutputRun> {};

TEST_P(MapToolOutput, FailsLoudlyWhenNothingCanBePrinted) {
  const OutputRun& run = GetParam();
  TempDir dir;
  MakeFixture(dir);
  const FolderState before = Snapshot(dir.path());
  auto env = run.env;
  for (auto& [name, value] : env)
    if (value[0] == '%') value = dir.File(value.substr(1));
  const Finished finished = RunToolBinary(dir, run.args, run.out, env);
  ASSERT_TRUE(finished.exited) << "signal " << finished.signal << " " << finished.err;
  EXPECT_EQ(finished.code, run.exitCode) << finished.err;
  EXPECT_NE(finished.err.find(run.said), std::string::npos) << finished.err;
  ExpectOneKindOfLine(finished, run.exitCode == 2);
  ExpectFolder(dir, before, run.changes);
}

constexpr const char* kFull =
    "kolvane-map: cannot write to standard output: No space left on device";
const std::vector<std::string> kGenerate = {"generate", "--seed", "1", "--difficulty", "1"};

std::vector<std::string> Generate(const std::string& out, bool text = false) {
  std::vector<std::string> args = kGenerate;
  if (text) args.push_back("--text");
  args.push_back(out);
  return args;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, MapToolOutput,
    ::testing::Values(
        OutputRun{"TextToAFullDisk", {"text", "%level.map"}, Stdout::kFull, {}, 2, kFull, ""},
        OutputRun{"CheckToAFullDisk", {"check", "%level.map"}, Stdout::kFull, {}, 2, kFull, ""},
        OutputRun{"HelpToAFullDisk", {"--help"}, Stdout::kFull, {}, 2, kFull, ""},
        OutputRun{"CommandHelpToAFullDisk", {"build", "--help"}, Stdout::kFull, {}, 2, kFull, ""},
        OutputRun{"GenerateTextToAFullDisk",
                  Generate("%g.txt", true),
                  Stdout::kFull,
                  {},
                  2,
                  kFull,
                  "g.txt"},
        OutputRun{"TextWithStandardOutputClosed",
                  {"text", "%level.map"},
                  Stdout::kClosed,
                  {},
                  2,
                  "kolvane-map: cannot write to standard output: it is closed",
                  ""},
        OutputRun{"BuildPrintsNothingSoAClosedOutputIsFine",
                  {"build", "%level.txt", "%out.map"},
                  Stdout::kClosed,
                  {},
                  0,
                  "",
                  "out.map"},
        OutputRun{"TextToAWorkingOutput", {"text", "%level.map"}, Stdout::kNull, {}, 0, "", ""},
        OutputRun{"GenerateWithoutTheTemporaryFolder",
                  Generate("%g.map"),
                  Stdout::kNull,
                  {{"TMPDIR", "%nowhere"}},
                  0,
                  "",
                  "g.map"},
        OutputRun{"GenerateWithAFileAsTheTemporaryFolder",
                  Generate("%g.map"),
                  Stdout::kNull,
                  {{"TMPDIR", "%victim"}},
                  0,
                  "",
                  "g.map"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kolvane
