/*
 * Drives a GameSession from process start to a paused level, and compares two readings of a folder
 * tree. StartGame has to come first, because Write and Open use the session it stores in game. The
 * path Write returns is the one Open types into the dialog. A failed ASSERT in StartGame or Open
 * returns from that helper alone, so a test must wrap the call in ASSERT_NO_FATAL_FAILURE to stop
 * there too.
 */
#include "tests/e2e/session_test.h"

#include <filesystem>
#include <vector>

#include "tests/e2e/game_screens.h"

namespace kolvane::e2e {

namespace fs = std::filesystem;

::testing::AssertionResult StartedToMenu(GameSession& game) {
  std::string why;
  if (!game.Start(why)) return ::testing::AssertionFailure() << why;
  // The first screen waits longer than any later step: start-up and the
  // loading screen come before it.
  if (!game.WaitFor(MenuShown, kWindowSeconds))
    return ::testing::AssertionFailure() << "no title menu. " << game.Log();
  return ::testing::AssertionSuccess();
}

void SessionTest::StartGame(const SessionOptions& options) {
  // Stored before the start is checked, so that TearDown still has a session to save from when the
  // start fails.
  game = std::make_unique<GameSession>(options);
  ASSERT_TRUE(StartedToMenu(*game));
}

void SessionTest::TearDown() {
  // game is null when a test fails before StartGame.
  if (HasFailure() && game)
    game->SaveArtifacts(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

std::string SessionTest::Write(const testing::LevelFixture& level, const std::string& name) {
  const std::string path = game->WorkFile(name);
  level.Write(path);
  return path;
}

void SessionTest::Open(const std::string& path) {
  game->Click(kNewGameX, kNewGameY);
  ASSERT_TRUE(game->AnswerDialog(path)) << "the dialog did not take " << path;
  ASSERT_TRUE(game->WaitFor([](const Screenshot& s) { return PlayfieldShown(s) && Paused(s); }))
      << "no paused game after loading " << path;
}

HomeSnapshot Snapshot(const std::string& root) {
  HomeSnapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // The marker makes a file replaced by a folder show up as a change.
    snapshot[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path().string());
  }
  return snapshot;
}

void ExpectHomeKept(const HomeSnapshot& before, const HomeSnapshot& after,
                    const std::function<bool(const std::string& name)>& mayBeNew) {
  // With before {a, b} and after {a, c}, this loop compares a and asks mayBeNew about c; the
  // second loop reports b. A changed entry fails even if mayBeNew would accept its name.
  for (const auto& [name, content] : after) {
    const auto was = before.find(name);
    if (was != before.end()) {
      EXPECT_EQ(content, was->second) << name << " changed";
    } else {
      EXPECT_TRUE(mayBeNew(name)) << "new in HOME: " << name;
    }
  }
  for (const auto& [name, content] : before)
    EXPECT_EQ(after.count(name), 1u) << "gone from HOME: " << name;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  testing::WriteBytes(path.string(), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace kolvane::e2e
