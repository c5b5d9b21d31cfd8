// The whole map at once, while the player holds Tab: all 17 x 17 fields
// scaled into the frame, with the arrows, the convoy, the fort and the
// cannons' reach when it is shown, and a frame around the part of the map
// the normal view shows. The play loop draws it instead of the playfield;
// the clock and the convoy go on as they would.
#pragma once

#include "core/game_state.h"
#include "platform/draw/canvas.h"

namespace kolvane {

// A field is 35 pixels in the overview: 17 x 35 = 595 fits the frame's 600
// rows. The map lies at the right edge, clear of the status panel.
inline constexpr int kOverviewField = 35;
inline constexpr int kOverviewPixels = 17 * kOverviewField;  // 595
inline constexpr int kOverviewX = 800 - kOverviewPixels - 2, kOverviewY = 2;

// Makes the overview's own sprites and quads: the field, arrow and convoy
// pictures shrunk to 35 x 35. Called once at start-up, after the playfield's
// sprites and the convoy marker exist.
void BuildOverview(Canvas& canvas);

// The map passes under the arrows, and the arrows, at overview size; inside
// the play loop's quad batch, like their full-size twins.
void DrawOverviewBelowArrows(const GameState& state, Canvas& canvas);
void DrawOverviewArrows(const GameState& state, Canvas& canvas);
// After the batch: the convoy, the frame of the normal view and the caption.
void DrawOverviewTop(GameState& state, Canvas& canvas);

// The map pixel under a pointer coordinate in the overview whose map starts
// at origin: -1 left of or above the map, so a click there lands nowhere.
// Called by DrawCursor while the overview is shown.
int OverviewMapPixel(int pointer, int origin);

}  // namespace kolvane
