// What the real-window tests look for in the game's screen: pixels the game
// fixes and the screens they mark.
#pragma once

#include "tests/e2e/x_display.h"

namespace kolvane::e2e {

inline constexpr Rgb8 kPanelRed{118, 10, 10};        // frame of every button and menu panel
inline constexpr Rgb8 kStatusFrame{161, 161, 162};   // status panel frame
inline constexpr Rgb8 kStatusInside{200, 200, 200};  // status panel inside
inline constexpr Rgb8 kPauseRed{160, 10, 10};        // the letters of "PAUSE"

// A point on the frame of the "Neues Spiel" button.
inline constexpr int kNewGameX = 400, kNewGameY = 175;

inline bool MenuShown(const Screenshot& s) {
  return s.At(302, 152) == kPanelRed && s.At(302, 272) == kPanelRed &&
         s.At(302, 332) == kPanelRed && s.At(497, 447) == kPanelRed;
}
inline bool PlayfieldShown(const Screenshot& s) {
  return s.At(2, 442) == kStatusFrame && s.At(10, 446) == kStatusInside;
}
inline bool Paused(const Screenshot& s) {
  return s.AnyIn(300, 400, 260, 60, kPauseRed);
}

}  // namespace kolvane::e2e
