#include "render/playfield.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "assets/catalogue.h"
#include "core/codes.h"

namespace kolvane {

QuadId TerrainQuadOf(Terrain terrain) {
  const TerrainKind* kind = FindTerrain(terrain);
  return kind == nullptr ? kNoQuad : QuadOf(kind->look);
}

QuadId ObjectQuadOf(Object object) {
  const ObjectKind* kind = FindObject(object);
  return kind == nullptr ? kNoQuad : QuadOf(kind->look);
}

namespace {

// The screen position of a field's edge, field * 50 - scroll. Computed wide:
// with the view scrolled near the limits of int it would overflow, and such
// a field lies far off the screen anyway, so it is reported as not drawable.
bool ScreenPosition(int field, int32_t scroll, int& position) {
  const long long wide = static_cast<long long>(field) * kFieldPixels - scroll;
  if (wide < INT32_MIN / 2 || wide > INT32_MAX / 2) return false;
  position = static_cast<int>(wide);
  return true;
}

// Calls draw(cell, screenX, screenY) for every field, column by column; the
// canvas clips what lies off the screen.
template <typename Draw>
void ForEachField(const GameState& s, Draw draw) {
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      int sx, sy;
      if (ScreenPosition(x, s.scrollX, sx) && ScreenPosition(y, s.scrollY, sy))
        draw(s.map.cell(x, y), sx, sy);
    }
  }
}

}  // namespace

int ThreatAlpha(int threat) {
  return std::min(kThreatAlphaPerCannon * threat, 255);
}

void DrawTerrain(const GameState& state, Canvas& canvas) {
  ForEachField(state, [&](const MapCell& cell, int x, int y) {
    if (const QuadId quad = TerrainQuadOf(cell.terrain); quad != kNoQuad)
      canvas.DrawQuad(quad, x, y);
  });
}

void DrawObjects(const GameState& state, Canvas& canvas) {
  ForEachField(state, [&](const MapCell& cell, int x, int y) {
    if (const QuadId quad = ObjectQuadOf(cell.object); quad != kNoQuad) canvas.DrawQuad(quad, x, y);
  });
}

void DrawThreatOverlay(const GameState& state, Canvas& canvas) {
  if (state.showRange != 1) return;
  ForEachField(state, [&](const MapCell& cell, int x, int y) {
    if (cell.threat >= 1) canvas.DrawQuad(kThreatQuad, x, y, ThreatAlpha(cell.threat));
  });
}

void DrawArrows(const GameState& state, Canvas& canvas) {
  ForEachField(state, [&](const MapCell& cell, int x, int y) {
    if (const QuadId quad = ArrowQuad(cell.arrow); quad != kNoQuad)
      canvas.DrawQuad(quad, x, y, kArrowAlpha);
  });
}

void DrawConvoy(GameState& s, Canvas& canvas) {
  int fieldX, fieldY;
  {
    std::lock_guard<std::mutex> lock(s.clockLock);
    fieldX = s.convoyX;
    fieldY = s.convoyY;
  }
  int sx, sy;
  if (ScreenPosition(fieldX, s.scrollX, sx) && ScreenPosition(fieldY, s.scrollY, sy))
    canvas.BlitSpriteKeyed(kConvoySprite, sx, sy);
}

void DrawMapBelowArrows(const GameState& state, Canvas& canvas) {
  DrawTerrain(state, canvas);
  DrawObjects(state, canvas);
  DrawThreatOverlay(state, canvas);
}

void DrawMapFrame(GameState& state, Canvas& canvas) {
  canvas.ClearFrame(kBlack);
  canvas.BeginQuads();
  DrawMapBelowArrows(state, canvas);
  DrawArrows(state, canvas);
  canvas.EndQuads();
  DrawConvoy(state, canvas);
}

}  // namespace kolvane
