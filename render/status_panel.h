// The status panel in the bottom-left corner, the "PAUSE" banner and the
// result banner. Drawn by the play loop after the playfield.
#pragma once

#include <string>

#include "core/game_state.h"
#include "platform/draw/canvas.h"

namespace kolvane {

// Where the panel's picture lies on the frame. The level tool measures which
// fields it hides from the same figures.
inline constexpr int kStatusPanelX = 0, kStatusPanelY = 440;
inline constexpr int kStatusPanelWidth = 200, kStatusPanelHeight = 160;

// Panel background, the time, the convoy icon at 150 x 78 and the health bar.
void DrawStatusPanel(GameState& state, Canvas& canvas);
// "Zeit: <seconds>s", timeLeft read under clockLock.
void DrawTimeLeft(GameState& state, Canvas& canvas);
// "PAUSE", and below it the level's name when the file has one.
void DrawPauseBanner(const GameState& state, Canvas& canvas);
// "Gewonnen!" (1) or "Verloren!" (2) in a box over the frame, which the
// caller then presents. A lost game says below the word why it was lost.
void DrawResultBanner(GameState& state, Canvas& canvas, Outcome outcome);

// Why a game was lost, for the line under "Verloren!": a convoy without
// health was destroyed, whatever the clock says; otherwise the time ran out.
const char* LossReasonText(int health);

// The time text for a number of seconds, as the panel shows it.
std::string TimeText(int32_t seconds);

}  // namespace kolvane
