// Drawing the map, pass by pass, every field in every frame, column by
// column. The four map passes run inside the play loop's quad batch;
// DrawConvoy after it.
#pragma once

#include "core/game.h"

namespace kolvane {

inline constexpr int kThreatAlphaPerCannon = 70;
inline constexpr int kArrowAlpha = 130;

void DrawTerrain(Game& game);
void DrawObjects(Game& game);
// Only while showRange is 1: alpha 70 per cannon in range, at most 255.
void DrawThreatOverlay(Game& game);
void DrawArrows(Game& game);
// The convoy marker, keyed, on the convoy's field (read under clockLock).
void DrawConvoy(Game& game);

// Alpha of the threat overlay over a field with this threat.
int ThreatAlpha(int threat);

}  // namespace kolvane
