// The busiest playfield frame the game can draw, for the frame benchmark:
// every field has terrain, an object, an arrow and a threat overlay, the
// overlay is on, the convoy, the status panel and the pointer are shown.
// Used by frame_bench.cpp, which draws it with the game's own passes and
// with the SDL peer (peer_renderer.h) from the same GameState.
#pragma once

#include "core/game.h"
#include "platform/platform.h"

namespace kolvane::bench {

inline constexpr int kScenePointerX = 400;
inline constexpr int kScenePointerY = 300;

// Loads fonts 1 and 2, the playfield sprites, the status panel and the convoy
// marker as start-up does, without a window.
void LoadSceneAssets(Game& game);

// Fills every field: terrain, object, threat 1..3 (the overlay blended
// everywhere) and arrow cycle through their codes; overlay on, convoy on a field, full health, 95 s
// left.
void FillWorstCaseCells(GameState& state);

// One frame as the play loop draws it: clear, the four map passes in one
// quad batch, the convoy, the status panel and the pointer.
void DrawSceneFrame(Game& game);

}  // namespace kolvane::bench
