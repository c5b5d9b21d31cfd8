// The real game with dialog helpers that misbehave, and with temporary
// folders that cannot take the helper's private folder: the game never
// waits on a helper that has ended, reads no more than a path's worth of
// its answer, ends whatever it started, says what went wrong in one line
// and stays in the title menu; its private folder goes with it, and the
// folder a killed game left is removed by the next game that starts.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/game_screens.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/session_test.h"

namespace kolvane::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kHelpY = 295;  // a point on the frame of the "Hilfe" button

bool HelpShown(const Screenshot& s) {
  return s.At(102, 300) == kPanelRed && s.At(697, 457) == kPanelRed;
}

long PidIn(const std::string& file) {
  std::ifstream in(file);
  long pid = 0;
  return in >> pid ? pid : 0;
}

struct FakeHelper {
  const char* name;
  const char* script;  // KID in it becomes the file for a child's pid
  const char* line;    // the game's one line about it; nullptr: none, or no matter which
  bool anyLine;        // the line depends on what a child managed to write first
  friend void PrintTo(const FakeHelper& c, std::ostream* out) { *out << c.name; }
};

class BrokenHelper : public SessionTest, public ::testing::WithParamInterface<FakeHelper> {};

TEST_P(BrokenHelper, LeavesTheGameInTheMenuWithNothingLeft) {
  const FakeHelper& fake = GetParam();
  // The game finds its helper beside itself first: a copy of the game with
  // the fake beside it.
  const testing::TempDir alone;
  const fs::path bin = alone.path() / "bin", tmp = alone.path() / "tmp";
  fs::create_directories(bin);
  fs::create_directories(tmp);
  fs::copy_file(KOLVANE_GAME_BINARY, bin / "kolvane");
  const std::string kid = (alone.path() / "kid").string();
  std::string script = std::string("#!/bin/sh\n") + fake.script + "\n";
  for (size_t at; (at = script.find("KID")) != std::string::npos;) script.replace(at, 3, kid);
  WriteText(bin / "kolvane-dialog", script);
  fs::permissions(bin / "kolvane-dialog", fs::perms::owner_all);

  SessionOptions options;
  options.game = (bin / "kolvane").string();
  options.env = {{"TMPDIR", tmp.string()}};
  ASSERT_NO_FATAL_FAILURE(StartGame(options));
  const long before = ResidentKb(game->pid());

  game->Click(kNewGameX, kNewGameY);
  if (fake.line != nullptr) {
    EXPECT_TRUE(WaitUntil([&] { return game->Log().find(fake.line) != std::string::npos; },
                          kStepSeconds, std::chrono::milliseconds(40)))
        << "no \"" << fake.line << "\": " << game->Log();
  }
  if (std::string(fake.script).find("KID") != std::string::npos) {
    ASSERT_TRUE(
        WaitUntil([&] { return PidIn(kid) > 0; }, kStepSeconds, std::chrono::milliseconds(40)))
        << "the fake named no child";
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(PidIn(kid)); }, kStepSeconds,
                          std::chrono::milliseconds(40)))
        << "the helper's child outlived it";
  }
  // The game waits no more: it takes the next click.
  game->MoveTo(250, 250);
  game->Click(kNewGameX, kHelpY);
  EXPECT_TRUE(game->WaitFor(HelpShown))
      << "the game did not take a click after the dialog. " << game->Log();
  EXPECT_EQ(DialogFoldersIn(tmp), std::vector<std::string>{});
  EXPECT_LT(ResidentKb(game->pid()) - before, 4 * 1024) << "the answer filled the game's memory";
  const std::string log = game->Log();
  if (fake.line != nullptr) {
    EXPECT_EQ(testing::Occurrences(log, "kolvane: "), 1) << log;
  } else if (!fake.anyLine) {
    EXPECT_EQ(log.find("kolvane: "), std::string::npos) << log;
  }
  game->SendCloseRequest();
  EXPECT_EQ(game->WaitExit(), 0) << game->Log();
}

INSTANTIATE_TEST_SUITE_P(
    Fakes, BrokenHelper,
    ::testing::Values(
        FakeHelper{"Floods", "exec cat /dev/zero",
                   "kolvane: the file dialog sent an answer longer than 4096 bytes\n", false},
        FakeHelper{"AnswersTooLong", "printf '/%05000d\\000' 0; exit 0",
                   "kolvane: the file dialog sent an answer longer than 4096 bytes\n", false},
        // Exits at once, as a cancelled dialog does, but its child lives on.
        FakeHelper{"ExitsLeavingAChild", "sleep 100000 & echo $! > KID; exit 0", nullptr, false},
        // The child holds the answer pipe open and writes to it.
        FakeHelper{"ChildHoldsTheAnswerPipe",
                   "(while :; do printf x; sleep 0.01; done) & echo $! > KID; exit 0", nullptr,
                   true},
        // The child names itself before its first byte: the game may end
        // the whole helper on that flood before the helper's shell runs on.
        FakeHelper{"FloodingChild", "sh -c 'echo $$ > KID; exec cat /dev/zero' & wait",
                   "kolvane: the file dialog sent an answer longer than 4096 bytes\n", false},
        FakeHelper{"Dies", "kill -9 $$", "kolvane: the file dialog ended by signal 9\n", false}),
    [](const ::testing::TestParamInfo<FakeHelper>& param) {
      return std::string(param.param.name);
    });

struct PlaceCase {
  const char* name;
  const char* tmpdir;   // under the test's folder; "file:" a file there
  const char* runtime;  // the same for XDG_RUNTIME_DIR; "" unset
  const char* used;     // where the private folder must be: "tmpdir", "runtime" or "/tmp"
  friend void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }
};

class TemporaryFolder : public ::testing::TestWithParam<PlaceCase> {};

// With no usable TMPDIR the dialog still opens: its folder goes to
// XDG_RUNTIME_DIR, else /tmp, and is gone when the dialog closes.
TEST_P(TemporaryFolder, DialogOpensInTheFirstUsablePlace) {
  const PlaceCase& c = GetParam();
  const testing::TempDir temp;
  const auto place = [&temp](const std::string& spec) {
    if (spec.empty()) return std::string();
    const bool file = spec.rfind("file:", 0) == 0;
    const fs::path path = temp.path() / (file ? spec.substr(5) : spec);
    if (file) WriteText(path, "x");
    if (spec == "present") fs::create_directories(path);
    return path.string();
  };
  SessionOptions options;
  options.env["TMPDIR"] = place(c.tmpdir);
  if (c.runtime[0] != '\0') options.env["XDG_RUNTIME_DIR"] = place(c.runtime);
  GameSession game(options);
  ASSERT_TRUE(StartedToMenu(game));
  const fs::path used = std::string(c.used) == "/tmp" ? fs::path("/tmp")
                        : std::string(c.used) == "runtime"
                            ? fs::path(options.env["XDG_RUNTIME_DIR"])
                            : fs::path(options.env["TMPDIR"]);
  const std::string ours = "kolvane-dialog-" + std::to_string(game.pid()) + "-";
  const auto oursIn = [&ours](const fs::path& folder) {
    int count = 0;
    for (const std::string& name : DialogFoldersIn(folder)) count += name.rfind(ours, 0) == 0;
    return count;
  };
  game.Click(kNewGameX, kNewGameY);
  ASSERT_TRUE(game.WaitForDialog().has_value()) << "no dialog. " << game.Log();
  EXPECT_EQ(oursIn(used), 1) << "no private folder in " << used;
  ASSERT_TRUE(game.CancelDialog());
  EXPECT_TRUE(game.WaitFor(MenuShown));
  EXPECT_EQ(oursIn(used), 0) << "the private folder stayed in " << used;
  EXPECT_EQ(game.Log().find("kolvane: "), std::string::npos) << game.Log();
  game.SendCloseRequest();
  EXPECT_EQ(game.WaitExit(), 0) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Places, TemporaryFolder,
    ::testing::Values(PlaceCase{"Tmpdir", "present", "", "tmpdir"},
                      PlaceCase{"TmpdirMissing", "missing", "present", "runtime"},
                      PlaceCase{"TmpdirAFile", "file:a-file", "present", "runtime"},
                      PlaceCase{"NeitherUsable", "missing", "file:run", "/tmp"}),
    [](const ::testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.name); });

// A game killed with its dialog open cannot remove the private folder; the
// next game removes it as it starts, and leaves the folder of a game that
// still runs alone.
TEST(DeadGamesFolder, IsRemovedByTheNextGameOnly) {
  const testing::TempDir temp;
  const fs::path tmp = temp.path() / "tmp";
  fs::create_directories(tmp);
  SessionOptions options;
  options.env = {{"TMPDIR", tmp.string()}};
  auto killed = std::make_unique<GameSession>(options);
  ASSERT_TRUE(StartedToMenu(*killed));
  killed->Click(kNewGameX, kNewGameY);
  ASSERT_TRUE(killed->WaitForDialog().has_value()) << "no dialog. " << killed->Log();
  killed->Signal(SIGKILL);
  ASSERT_TRUE(killed->WaitExit().has_value());
  const std::vector<std::string> left = DialogFoldersIn(tmp);
  ASSERT_EQ(left.size(), 1u) << "a killed game left no folder to remove";

  GameSession running(options);
  ASSERT_TRUE(StartedToMenu(running));
  EXPECT_EQ(DialogFoldersIn(tmp), std::vector<std::string>{}) << "the dead game's folder stayed";
  running.Click(kNewGameX, kNewGameY);
  ASSERT_TRUE(running.WaitForDialog().has_value()) << "no dialog. " << running.Log();
  const std::vector<std::string> open = DialogFoldersIn(tmp);
  ASSERT_EQ(open.size(), 1u);

  GameSession next(options);
  ASSERT_TRUE(StartedToMenu(next));
  EXPECT_EQ(DialogFoldersIn(tmp), open) << "a running game's folder was removed";
  next.SendCloseRequest();
  EXPECT_EQ(next.WaitExit(), 0);
  ASSERT_TRUE(running.CancelDialog());
  running.SendCloseRequest();
  EXPECT_EQ(running.WaitExit(), 0);
  EXPECT_EQ(DialogFoldersIn(tmp), std::vector<std::string>{});
}

}  // namespace
}  // namespace kolvane::e2e
