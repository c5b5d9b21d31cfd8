/*
 * Queues input on the scripted host before running the game code that takes it; PlayUntil plays
 * frames inside EndsGame, which turns a GameExit into shutDown.
 */
#include "tests/support/game_driver.h"

#include "core/codes.h"
#include "platform/shutdown.h"
#include "shell/run_game.h"

namespace kolvane::testing {

bool DrivenGame::EndsGame(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const GameExit&) {
    shutDown = true;
    return true;
  }
  return false;
}

void DrivenGame::StartOn(const std::string& path) {
  host().MoveTo(kNewGameX, kNewGameY);
  host().Queue(kLeftButtonDown);
  host().dialogAnswers.push_back(path);
  StartUp(game);
}

int DrivenGame::PlayUntil(const std::function<bool()>& done, int limit) {
  int frames = 0;
  EndsGame([&] {
    while (frames < limit) {
      PlayFrame(game);
      // A frame that throws GameExit is not counted.
      ++frames;
      if (done()) return;
    }
  });
  return frames;
}

void DrivenGame::PointAtField(int x, int y) {
  // Aims at the middle of a 50-pixel field: x 3 with scrollX 100 gives 75.
  host().MoveTo(x * 50 - state().scrollX + 25, y * 50 - state().scrollY + 25);
  PlayUntil([] { return true; }, 1);
}

void DrivenGame::Click(WindowEvent event) {
  host().Queue(event);
  PlayUntil([] { return true; }, 1);
}

}  // namespace kolvane::testing
