// Drawing the map, pass by pass, every field in every frame, column by
// column. The four map passes run inside the play loop's quad batch;
// DrawConvoy after it.
#pragma once

#include "core/game_state.h"
#include "platform/draw/canvas.h"

namespace kolvane {

inline constexpr int kThreatAlphaPerCannon = 70;
inline constexpr int kArrowAlpha = 130;

void DrawTerrain(const GameState& state, Canvas& canvas);
void DrawObjects(const GameState& state, Canvas& canvas);
// Only while showRange is 1: alpha 70 per cannon in range, at most 255.
void DrawThreatOverlay(const GameState& state, Canvas& canvas);
void DrawArrows(const GameState& state, Canvas& canvas);
// The convoy marker, keyed, on the convoy's field (read under clockLock).
void DrawConvoy(GameState& state, Canvas& canvas);

// The passes under the arrows, in their order: terrain, objects, the threat
// overlay. The play loop handles a map click after them and before
// DrawArrows, inside its quad batch, so it calls this and not DrawMapFrame.
void DrawMapBelowArrows(const GameState& state, Canvas& canvas);

// One frame of the map as the play loop draws it, without its clicks and
// steps: cleared to black, the passes below the arrows and the arrows in one
// quad batch, the convoy after it. The overlay shows only while showRange is
// 1; no status panel or pointer. Used by the level tool's preview, the frame
// benchmark, the level fuzzer and the render tests.
void DrawMapFrame(GameState& state, Canvas& canvas);

// The quad each code draws with (the table's, core/field_table.h), kNoQuad
// for a code no row names; the arrows' is ArrowQuad (assets/catalogue.h).
// Shared with the overview, which draws the same fields small.
QuadId TerrainQuadOf(Terrain terrain);
QuadId ObjectQuadOf(Object object);

// Alpha of the threat overlay over a field with this threat.
int ThreatAlpha(int threat);

}  // namespace kolvane
