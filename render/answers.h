// What the game answers over the playfield: the hint's mark (the field and
// the arrow it needs, or that the game cannot be won any more) and the brief
// notice of M. Drawn by the play loop after the status panel.
#pragma once

#include "core/game_state.h"
#include "platform/draw/canvas.h"

namespace kolvane {

// Where the hint's text and the sound notice stand: along the top edge,
// clear of the status panel and the banners.
inline constexpr int kHintTextX = 250, kHintTextY = 12;
inline constexpr int kNoticeX = 650, kNoticeY = 12;
inline constexpr Colour kHintColour = Rgb(250, 215, 60);

void DrawAnswers(const GameState& state, Canvas& canvas);

// The hint's words for a verdict; empty for one that draws no text.
const char* HintText(HintVerdict verdict);
// The notice M shows while `muteNoticeFrames` counts down.
const char* MuteNoticeText(int8_t muted);

}  // namespace kolvane
