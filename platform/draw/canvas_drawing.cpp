// Canvas: 2D drawing on the frame or a sprite, between BeginDrawing and
// EndDrawing. Outside such a pair the drawing operations draw nothing: the
// game always names its target first, and a stray call must not scribble on
// whatever was drawn on last.
#include <algorithm>

#include "platform/draw/canvas.h"
#include "platform/draw/canvas_impl.h"
#include "platform/draw/line_raster.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

// Sends each box or line one of two ways, by the target named here. For the frame it becomes a
// DrawKey passed to Record, and its pixels are made when the frame is next settled; for a sprite
// it is drawn at once into the buffer from SpriteToDraw. The mode is read at the call, so a later
// SetDrawMode leaves recorded boxes alone. Mode and label box start afresh with each BeginDrawing,
// while the font carries over.
void Canvas::BeginDrawing(DrawTarget target) {
  impl_->drawing = true;
  impl_->target = target;
  impl_->mode = kDrawFilled;
  impl_->labelBox = LabelBox{};
}

void Canvas::EndDrawing() {
  impl_->drawing = false;
}

void Canvas::SetDrawMode(int mode) {
  impl_->mode = mode;
}

// Coordinates are 64-bit so that sums such as x + w - 1 cannot overflow for boxes given in int.
void FillClipped(PixelBuffer& target, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t pixel) {
  Span columns, rows;
  if (!ClipSpan(x, w, target.width, columns) || !ClipSpan(y, h, target.height, rows)) return;
  for (int r = 0; r < rows.count; ++r) {
    FillRow(target.Row(rows.target + r) + columns.target, columns.count, pixel);
  }
}

// The box's outermost pixels only: top and bottom rows, left and right columns.
void OutlineClipped(PixelBuffer& target, int64_t x, int64_t y, int64_t w, int64_t h,
                    uint32_t pixel) {
  FillClipped(target, x, y, w, 1, pixel);
  // With h = 1 this is the top row again, and corners are written twice; the same pixel value
  // makes that harmless.
  FillClipped(target, x, y + h - 1, w, 1, pixel);
  FillClipped(target, x, y, 1, h, pixel);
  FillClipped(target, x + w - 1, y, 1, h, pixel);
}

void Canvas::FillBox(int x, int y, int width, int height, Colour colour) {
  if (!impl_->drawing || width <= 0 || height <= 0) return;
  const bool outline = (impl_->mode & kDrawOutline) != 0;
  if (impl_->target.frame) {
    DrawKey key;
    key.kind = DrawKind::kBox;
    key.flags = outline ? kDrawBoxLine : 0;
    key.pixel = PixelOf(colour);
    key.x = x, key.y = y, key.width = width, key.height = height;
    impl_->Record(key);
    return;
  }
  // Fetched only once a box is sure to be drawn, since the call settles the frame and unshares the
  // pixels from quads.
  PixelBuffer* target = impl_->SpriteToDraw();
  if (target == nullptr) return;
  if (outline) {
    OutlineClipped(*target, x, y, width, height, PixelOf(colour));
  } else {
    FillClipped(*target, x, y, width, height, PixelOf(colour));
  }
}

void Canvas::Impl::DrawLineSteps(int x, int y, int64_t dx, int64_t dy, int64_t lastStep,
                                 Colour colour) {
  if (!drawing) return;
  if (target.frame) {
    DrawKey key;
    key.kind = DrawKind::kLine;
    key.pixel = PixelOf(colour);
    key.x = x, key.y = y;
    DrawExtra steps;
    steps.dx = dx, steps.dy = dy, steps.lastStep = lastStep;
    Record(key, nullptr, nullptr, &steps);
    return;
  }
  if (PixelBuffer* pixels = SpriteToDraw())
    RasterLine(*pixels, x, y, dx, dy, lastStep, PixelOf(colour));
}

void Canvas::DrawLine(int x1, int y1, int x2, int y2, Colour colour) {
  // Widened before subtracting, as the distance between two ints may not fit in an int.
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  // From (0, 0) to (5, 2) the last step is 5: six steps, both ends included.
  impl_->DrawLineSteps(x1, y1, dx, dy, std::max(std::llabs(dx), std::llabs(dy)), colour);
}

void Canvas::DrawLineBy(int x, int y, int dx, int dy, Colour colour) {
  const int64_t steps =
      std::max(std::llabs(static_cast<int64_t>(dx)), std::llabs(static_cast<int64_t>(dy)));
  // For (5, 2) the last step is 4, leaving out the end; for (0, 0) it is -1, an empty range.
  impl_->DrawLineSteps(x, y, dx, dy, steps - 1, colour);
}

}  // namespace kolvane
