// The player's controls on the playfield. The play loop calls all three in
// every frame it processes, paused or not: HandleKeys after the keyboard
// snapshot, HandleMapClick before the arrows are drawn, DrawCursor near the
// end of the frame.
#pragma once

#include "core/game.h"
#include "platform/platform.h"

namespace kolvane {

inline constexpr int kScrollStep = 5;  // pixels per processed frame

// Cursor keys scroll; Space and C toggle on release; Esc on release runs the
// title menu in the middle of this frame.
void HandleKeys(Game& game);
// A left press turns the arrow under the pointer, a right press clears it;
// acts on the map pixel DrawCursor stored in the previous frame.
void HandleMapClick(Game& game);
// Stores the map pixel under the pointer and draws the pointer sprite.
void DrawCursor(Game& game);

}  // namespace kolvane
