// What the real-window tests that play a game share: the game started to its
// title menu, a failed test's last screenshot and output kept, level files
// written for the dialog and opened through it, and the player's HOME read
// before and after, to see that the game left it as it was.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/e2e/game_session.h"
#include "tests/support/scripted_game.h"

namespace kolvane::e2e {

// Starts the game and waits for its title menu; on failure says why, with
// the game's output. Used by every test that starts a game, fixture or not:
// ASSERT_TRUE(StartedToMenu(game)).
::testing::AssertionResult StartedToMenu(GameSession& game);

// The fixture of the tests with one game at a time in `game`. A test (or a
// SetUp of its own) calls StartGame; TearDown leaves the last screenshot and
// the game's output in the build tree, named after the test, when it failed.
class SessionTest : public ::testing::Test {
 protected:
  void StartGame(const SessionOptions& options = {});
  void TearDown() override;

  // Writes the level into the session's work folder (which the dialog is
  // typed into) under name; its path.
  std::string Write(const testing::LevelFixture& level, const std::string& name);
  // "Neues Spiel", the path typed into the dialog, and the paused game.
  void Open(const std::string& path);

  std::unique_ptr<GameSession> game;
};

// Every file and folder under root, by its path below root, with the bytes of
// each file ("<folder>" for a folder).
using HomeSnapshot = std::map<std::string, std::string>;
HomeSnapshot Snapshot(const std::string& root);

// Fails the test for every entry of before that after lacks or holds
// changed, and for every entry new in after that mayBeNew does not allow.
void ExpectHomeKept(const HomeSnapshot& before, const HomeSnapshot& after,
                    const std::function<bool(const std::string& name)>& mayBeNew);

// Writes text to path, making the folders above it.
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace kolvane::e2e
