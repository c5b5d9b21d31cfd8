// The status panel in the bottom-left corner, the "PAUSE" banner and the
// result banner. Drawn by the play loop after the playfield.
#pragma once

#include <string>

#include "core/game.h"
#include "platform/platform.h"

namespace kolvane {

// Where the panel's picture lies on the frame. The level tool measures which
// fields it hides from the same figures.
inline constexpr int kStatusPanelX = 0, kStatusPanelY = 440;
inline constexpr int kStatusPanelWidth = 200, kStatusPanelHeight = 160;

// Panel background, the time, the convoy icon at 150 x 78 and the health bar.
void DrawStatusPanel(Game& game);
// "Zeit: <seconds>s", timeLeft read under clockLock.
void DrawTimeLeft(Game& game);
// "PAUSE", and below it the level's name when the file has one.
void DrawPauseBanner(Game& game);
// "Gewonnen!" (1) or "Verloren!" (2) in a box over the frame, then presents it.
void DrawResultBanner(Game& game, Outcome outcome);

// The time text for a number of seconds, as the panel shows it.
std::string TimeText(int32_t seconds);

}  // namespace kolvane
