// Driving the real game procedures on the scripted host: the menu and the
// play loop run as in the game, and a Shutdown comes back as a GameExit.
#pragma once

#include <functional>
#include <string>

#include "core/game.h"
#include "platform/platform.h"
#include "platform/text/font_face.h"
#include "tests/support/scripted_game.h"

namespace kolvane::testing {

// Pointer positions that hit the title menu's buttons.
inline constexpr int kNewGameX = 400, kNewGameY = 175;
inline constexpr int kHelpButtonX = 400, kHelpButtonY = 295;
inline constexpr int kCreditsButtonX = 400, kCreditsButtonY = 355;
inline constexpr int kQuitX = 400, kQuitY = 425;

// A game on a scripted platform whose clock advances with the frames.
struct DrivenGame {
  // A game that fails to end by itself is closed after this many presents.
  DrivenGame() { sp.host.closeAfterPresents = 20000; }
  HeadlessPlatform sp{LoadFontFace};
  Game game{sp.platform};
  ScriptedHost& host() { return sp.host; }
  GameState& state() { return game.state; }

  // Runs fn; returns true when the game ended through Shutdown.
  bool EndsGame(const std::function<void()>& fn);
  // Start-up as the game does it, picking path in the first menu.
  void StartOn(const std::string& path);
  // Plays frames until done() holds (checked after each frame) or the limit;
  // returns the frames played. A Shutdown ends it too (shutDown set).
  int PlayUntil(const std::function<bool()>& done, int limit);
  bool shutDown = false;

  // Moves the pointer over field (x, y) of the map as currently scrolled and
  // plays one frame, so the next frame's click lands there.
  void PointAtField(int x, int y);
  // One click with the given event on the field pointed at, in one frame.
  void Click(WindowEvent event);
};

}  // namespace kolvane::testing
