#include "assets/assets.h"
#include "assets/catalogue.h"
#include "platform/image/sprite_file.h"

namespace kolvane {

namespace {

constexpr Colour kGridLine = Rgb(10, 10, 10);  // near-black: stays visible in a quad
constexpr Colour kPointerBlue = Rgb(0, 0, 255);

// Lines along all four edges of a field; on a 50 x 50 image those at 50 are
// clipped, so fields side by side are parted by one dark line.
void DrawGridLines(Canvas& canvas, SpriteId sprite) {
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
  // Both lines start at the top left corner: one runs down the left edge, the other slants to the
  // right.
  canvas.DrawLineBy(0, 0, 0, 20, kPointerBlue);
  canvas.DrawLineBy(0, 0, 10, 20, kPointerBlue);
  canvas.EndDrawing();
}

// A field's picture with its grid lines, unless it lies over a field that
// has them already (the start marker), as its quad.
void LoadFieldLook(Canvas& canvas, const FieldLook& look) {
  LoadSpriteFile(canvas, SpriteOf(look), GamePicture(look.picture), kTextureSprite);
  if (look.gridLines) DrawGridLines(canvas, SpriteOf(look));
  canvas.MakeQuad(QuadOf(look), SpriteOf(look));
}

}  // namespace

void LoadPlayfieldSprites(Canvas& canvas) {
  for (const TerrainKind& kind : kTerrainKinds) LoadFieldLook(canvas, kind.look);
  for (const ObjectKind& kind : kObjectKinds) LoadFieldLook(canvas, kind.look);
  LoadSpriteFile(canvas, kThreatSprite, GamePicture(kThreatPicture), kTextureSprite);
  canvas.MakeQuad(kThreatQuad, kThreatSprite);
  BuildPlayPointer(canvas);
  for (const PictureSprite& arrow : kArrowPictures) {
    LoadSpriteFile(canvas, arrow.sprite, GamePicture(arrow.picture), kTextureSprite);
    canvas.MakeQuad(arrow.quad, arrow.sprite);
  }
}

void BuildStatusPanel(Canvas& canvas) {
  canvas.MakeSprite(kPanelSprite, 200, 160);
  canvas.BeginDrawing(canvas.SpriteTarget(kPanelSprite));
  canvas.FillBox(0, 0, 200, 160, Rgb(161, 161, 162));
  canvas.FillBox(5, 5, 190, 150, Rgb(200, 200, 200));
  canvas.EndDrawing();
  LoadSpriteFile(canvas, kConvoyIconSprite, GamePicture(kConvoyIconPicture), kTextureSprite);
  canvas.SetSpriteKey(kConvoyIconSprite, kMagenta);
  canvas.MakeQuad(kConvoyIconQuad, kConvoyIconSprite);
}

void LoadConvoySprite(Canvas& canvas) {
  LoadSpriteFile(canvas, kConvoySprite, GamePicture(kConvoyPicture));
  canvas.SetSpriteKey(kConvoySprite, kMagenta);
}

}  // namespace kolvane
