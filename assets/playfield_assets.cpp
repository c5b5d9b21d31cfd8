#include "assets/assets.h"
#include "assets/catalogue.h"
#include "platform/image/sprite_file.h"

namespace kolvane {

namespace {

constexpr Colour kGridLine = Rgb(10, 10, 10);  // near-black: stays visible in a quad
constexpr Colour kPointerBlue = Rgb(0, 0, 255);

struct FileSprite {
  int sprite;
  const char* path;
};

constexpr FileSprite kFieldImages[] = {
    {kGrassSprite, "gfx\\grass.bmp"},  {kForestSprite, "gfx\\wald.bmp"},
    {kWaterSprite, "gfx\\wasser.bmp"}, {kCannonSprite, "gfx\\gegner.bmp"},
    {kFortSprite, "gfx\\fort.bmp"},    {kThreatSprite, "gfx\\rot_klein.bmp"},
    {kStartSprite, "gfx\\start.bmp"},
};

// Each arrow picture becomes the quad kArrowQuadBase + its arrow code, so
// the arrow byte of a cell names its quad without a table; the order of the
// list changes nothing.
constexpr FileSprite kArrowImages[] = {
    {kArrowLeftSprite, "gfx\\pfeil_links.bmp"},
    {kArrowDownSprite, "gfx\\pfeil_unten.bmp"},
    {kArrowRightSprite, "gfx\\pfeil_rechts.bmp"},
    {kArrowUpSprite, "gfx\\pfeil_oben.bmp"},
};

// Lines along all four edges of a field; on a 50 x 50 image those at 50 are
// clipped, so fields side by side are parted by one dark line.
void DrawGridLines(Canvas& canvas, int sprite) {
  canvas.BeginDrawing(canvas.SpriteTarget(sprite));
  canvas.DrawLine(0, 0, 0, 50, kGridLine);
  canvas.DrawLine(50, 0, 50, 50, kGridLine);
  canvas.DrawLine(0, 0, 50, 0, kGridLine);
  canvas.DrawLine(0, 50, 50, 50, kGridLine);
  canvas.EndDrawing();
}

void BuildPlayPointer(Canvas& canvas) {
  canvas.MakeSprite(kPlayPointerSprite, 10, 20);
  canvas.BeginDrawing(canvas.SpriteTarget(kPlayPointerSprite));
  canvas.DrawLineBy(0, 0, 0, 20, kPointerBlue);
  canvas.DrawLineBy(0, 0, 10, 20, kPointerBlue);
  canvas.EndDrawing();
}

}  // namespace

void LoadPlayfieldSprites(Game& game) {
  Canvas& canvas = game.pf.canvas();
  for (const FileSprite& image : kFieldImages)
    LoadSpriteFile(canvas, image.sprite, image.path, kTextureSprite);
  for (int sprite = kGrassSprite; sprite <= kFortSprite; ++sprite) {
    DrawGridLines(canvas, sprite);
    canvas.MakeQuad(sprite, sprite);
  }
  canvas.MakeQuad(kStartQuad, kStartSprite);
  canvas.MakeQuad(kThreatQuad, kThreatSprite);
  BuildPlayPointer(canvas);
  for (const FileSprite& image : kArrowImages)
    LoadSpriteFile(canvas, image.sprite, image.path, kTextureSprite);
  for (const FileSprite& image : kArrowImages)
    canvas.MakeQuad(kArrowQuadBase + (image.sprite - kArrowUpSprite + 1), image.sprite);
}

void BuildStatusPanel(Game& game) {
  Canvas& canvas = game.pf.canvas();
  canvas.MakeSprite(kPanelSprite, 200, 160);
  canvas.BeginDrawing(canvas.SpriteTarget(kPanelSprite));
  canvas.FillBox(0, 0, 200, 160, Rgb(161, 161, 162));
  canvas.FillBox(5, 5, 190, 150, Rgb(200, 200, 200));
  canvas.EndDrawing();
  LoadSpriteFile(canvas, kConvoyIconSprite, "gfx\\wagen.bmp", kTextureSprite);
  canvas.SetSpriteKey(kConvoyIconSprite, kMagenta);
  canvas.MakeQuad(kConvoyIconQuad, kConvoyIconSprite);
}

void LoadConvoySprite(Game& game) {
  Canvas& canvas = game.pf.canvas();
  LoadSpriteFile(canvas, kConvoySprite, "gfx\\wagen2.bmp");
  canvas.SetSpriteKey(kConvoySprite, kMagenta);
}

}  // namespace kolvane
