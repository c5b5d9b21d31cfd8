#include "render/overview.h"

#include <algorithm>
#include <mutex>

#include "assets/catalogue.h"
#include "platform/draw/frame_size.h"
#include "render/playfield.h"

namespace kolvane {

namespace {

constexpr Colour kViewFrame = Rgb(240, 240, 240);
constexpr Colour kCaptionColour = Rgb(230, 230, 230);
constexpr int kCaptionX = 12, kCaptionY = 12, kCaptionLine = 22;
// Far enough outside the frame that a line there draws nothing, near enough
// that no arithmetic on it overflows.
constexpr long long kOffFrame = 4000;

int OverviewPosition(int field, int origin) {
  return origin + field * kOverviewField;
}

template <typename Draw>
void ForEachOverviewField(const GameState& s, Draw draw) {
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y)
      draw(s.map.cell(x, y), OverviewPosition(x, kOverviewX), OverviewPosition(y, kOverviewY));
}

int Clamped(long long value) {
  return static_cast<int>(std::clamp(value, -kOffFrame, kOffFrame));
}

// Where the normal view lies on the map, so the player sees where Tab's
// release will put them back.
void DrawViewFrame(const GameState& s, Canvas& canvas) {
  const long long x =
      kOverviewX + static_cast<long long>(s.scrollX) * kOverviewField / kFieldPixels;
  const long long y =
      kOverviewY + static_cast<long long>(s.scrollY) * kOverviewField / kFieldPixels;
  const int width = kFrameWidth * kOverviewField / kFieldPixels;
  const int height = kFrameHeight * kOverviewField / kFieldPixels;
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.SetDrawMode(kDrawOutline);
  // Two pixels wide, so that it stands out from the fields' grid lines.
  canvas.FillBox(Clamped(x), Clamped(y), width, height, kViewFrame);
  canvas.FillBox(Clamped(x + 1), Clamped(y + 1), width - 2, height - 2, kViewFrame);
  canvas.EndDrawing();
}

void DrawCaption(Canvas& canvas) {
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.SetDrawMode(kDrawTransparent);
  canvas.UseFont(kTextFont);
  canvas.DrawLabel(kCaptionX, kCaptionY, "Übersicht", kCaptionColour);
  canvas.UseFont(kSmallFont);
  canvas.DrawLabel(kCaptionX, kCaptionY + kCaptionLine + 6, "Tab loslassen: zurück",
                   kCaptionColour);
  canvas.DrawLabel(kCaptionX, kCaptionY + 2 * kCaptionLine + 6, "Pos1: Ansicht zum Konvoi",
                   kCaptionColour);
  canvas.EndDrawing();
}

// The overview's pictures are the field pictures shrunk once, nearest pixel
// by pixel centre, so that key pixels keep their exact colour. Quads at
// their own size are composited and kept like the playfield's; drawing
// resized ones takes some thirty times as long a frame.
PixelBuffer Shrunk(const PixelBuffer& source, int size) {
  PixelBuffer small(size, size);
  for (int y = 0; y < size; ++y) {
    const int sy = (2 * y + 1) * source.height / (2 * size);
    for (int x = 0; x < size; ++x) {
      const int sx = (2 * x + 1) * source.width / (2 * size);
      small.Row(y)[x] = source.Row(sy)[sx];
    }
  }
  return small;
}

// Makes sprite small and its quad from sprite full at overview size; an
// empty (missing) picture leaves both empty, as it does at full size.
void MakeSmallQuad(Canvas& canvas, SpriteId full, SpriteId small, QuadId smallQuad) {
  const PixelBuffer* picture = canvas.SpritePixels(full);
  if (picture == nullptr || picture->Empty()) return;
  canvas.PutSprite(small, Shrunk(*picture, kOverviewField), kTextureSprite);
  canvas.SetSpriteKey(small, canvas.SpriteKey(full));
  canvas.MakeQuad(smallQuad, small);
}

// The overview's twin of a full-size picture and its quad.
void MakeOverviewQuad(Canvas& canvas, SpriteId full, QuadId fullQuad) {
  MakeSmallQuad(canvas, full, OverviewSprite(fullQuad), OverviewQuad(fullQuad));
}

}  // namespace

int OverviewMapPixel(int pointer, int origin) {
  if (pointer < origin) return -1;
  return static_cast<int>(static_cast<long long>(pointer - origin) * kFieldPixels / kOverviewField);
}

void BuildOverview(Canvas& canvas) {
  for (const TerrainKind& kind : kTerrainKinds)
    MakeOverviewQuad(canvas, SpriteOf(kind.look), QuadOf(kind.look));
  for (const ObjectKind& kind : kObjectKinds)
    MakeOverviewQuad(canvas, SpriteOf(kind.look), QuadOf(kind.look));
  MakeOverviewQuad(canvas, kThreatSprite, kThreatQuad);
  for (const PictureSprite& arrow : kArrowPictures)
    MakeOverviewQuad(canvas, arrow.sprite, arrow.quad);
  MakeSmallQuad(canvas, kConvoySprite, kOverviewConvoySprite, kOverviewConvoyQuad);
}

void DrawOverviewBelowArrows(const GameState& state, Canvas& canvas) {
  const bool range = state.showRange == 1;
  ForEachOverviewField(state, [&](const MapCell& cell, int x, int y) {
    if (const QuadId quad = OverviewQuad(TerrainQuadOf(cell.terrain)); quad != kNoQuad)
      canvas.DrawQuad(quad, x, y);
    if (const QuadId quad = OverviewQuad(ObjectQuadOf(cell.object)); quad != kNoQuad)
      canvas.DrawQuad(quad, x, y);
    if (range && cell.threat >= 1)
      canvas.DrawQuad(OverviewQuad(kThreatQuad), x, y, ThreatAlpha(cell.threat));
  });
}

void DrawOverviewArrows(const GameState& state, Canvas& canvas) {
  ForEachOverviewField(state, [&](const MapCell& cell, int x, int y) {
    if (const QuadId quad = OverviewQuad(ArrowQuad(cell.arrow)); quad != kNoQuad)
      canvas.DrawQuad(quad, x, y, kArrowAlpha);
  });
}

void DrawOverviewTop(GameState& s, Canvas& canvas) {
  int fieldX, fieldY;
  {
    std::lock_guard<std::mutex> lock(s.clockLock);
    fieldX = s.convoyX;
    fieldY = s.convoyY;
  }
  canvas.BeginQuads();
  canvas.DrawQuad(kOverviewConvoyQuad, OverviewPosition(fieldX, kOverviewX),
                  OverviewPosition(fieldY, kOverviewY));
  canvas.EndQuads();
  DrawViewFrame(s, canvas);
  DrawCaption(canvas);
}

}  // namespace kolvane
