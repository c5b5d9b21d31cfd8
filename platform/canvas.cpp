// Placeholder until the drawing core lands: draws nothing.
#include "platform/canvas.h"

namespace kolvane {

// Completes the type that canvas.h only declares. The frame is the one piece of state held here.
struct Canvas::Impl {
  PixelBuffer frame{800, 600};
};

Canvas::Canvas() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can delete an Impl only where its type is complete.
Canvas::~Canvas() = default;
void Canvas::MakeSprite(int, int, int, int) {}
void Canvas::LoadSpriteFile(int, std::string_view, int) {}
void Canvas::SetSpriteKey(int, Colour) {}
void Canvas::BlitSprite(int, int, int) {}
void Canvas::BlitSpriteKeyed(int, int, int) {}
// No overlap is ever reported, so with this canvas no title menu button fires.
bool Canvas::SpritesOverlap(int, int, int, int, int, int) const {
  return false;
}
bool Canvas::SpriteExists(int) const {
  return false;
}
int Canvas::SpriteWidth(int) const {
  return 0;
}
int Canvas::SpriteHeight(int) const {
  return 0;
}
// nullptr is the header's answer for an empty number, in line with SpriteExists returning false.
const PixelBuffer* Canvas::SpritePixels(int) const {
  return nullptr;
}
void Canvas::MakeQuad(int, int) {}
void Canvas::BeginQuads() {}
void Canvas::EndQuads() {}
void Canvas::DrawQuad(int, int, int, int) {}
void Canvas::ResizeQuad(int, int, int) {}
void Canvas::SetQuadFiltering(bool) {}
bool Canvas::QuadExists(int) const {
  return false;
}
void Canvas::BeginDrawing(DrawTarget) {}
void Canvas::EndDrawing() {}
void Canvas::SetDrawMode(int) {}
void Canvas::FillBox(int, int, int, int, Colour) {}
void Canvas::DrawLine(int, int, int, int, Colour) {}
void Canvas::DrawLineBy(int, int, int, int, Colour) {}
void Canvas::UseFont(int) {}
void Canvas::DrawLabel(int, int, std::string_view, Colour, Colour) {}
void Canvas::DrawLabel(int, int, std::string_view, Colour) {}
void Canvas::LoadFontFace(int, std::string_view, int, int, float) {}
bool Canvas::FontExists(int) const {
  return false;
}
// The one method here that changes pixels; every other drawing call leaves the frame as it was.
void Canvas::ClearFrame(Colour c) {
  for (auto& p : impl_->frame.pixels) p = PixelOf(c);
}
// Refers to the live buffer, so a later ClearFrame shows through it.
const PixelBuffer& Canvas::Frame() const {
  return impl_->frame;
}
// Coordinates are not checked here: x must be in 0..799 and y in 0..599.
Colour Canvas::PixelAt(int x, int y) const {
  return ColourOf(impl_->frame.Row(y)[x]);
}
long Canvas::SpritesCreated() const {
  return 0;
}
long Canvas::QuadsCreated() const {
  return 0;
}

}  // namespace kolvane
