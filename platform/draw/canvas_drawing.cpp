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

void FillClipped(PixelBuffer& target, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t pixel) {
  Span columns, rows;
  if (!ClipSpan(x, w, target.width, columns) || !ClipSpan(y, h, target.height, rows)) return;
  for (int r = 0; r < rows.count; ++r) {
    FillRow(target.Row(rows.target + r) + columns.target, columns.count, pixel);
  }
}

namespace {

// The box's outermost pixels only: top and bottom rows, left and right columns.
void OutlineClipped(PixelBuffer& target, int64_t x, int64_t y, int64_t w, int64_t h,
                    uint32_t pixel) {
  FillClipped(target, x, y, w, 1, pixel);
  FillClipped(target, x, y + h - 1, w, 1, pixel);
  FillClipped(target, x, y, 1, h, pixel);
  FillClipped(target, x + w - 1, y, 1, h, pixel);
}

}  // namespace

// A filled box covers what lies beneath (the panel's boxes, drawn every
// frame alike); an outline draws on it.
void Canvas::FillBox(int x, int y, int width, int height, Colour colour) {
  const bool outline = (impl_->mode & kDrawOutline) != 0;
  PixelBuffer* target = impl_->DrawingPixels(y, height, x, int64_t{x} + std::max(width, 0),
                                             outline ? FrameWrite::kDraws : FrameWrite::kCovers);
  if (target == nullptr || width <= 0 || height <= 0) return;
  if (outline) {
    OutlineClipped(*target, x, y, width, height, PixelOf(colour));
  } else {
    FillClipped(*target, x, y, width, height, PixelOf(colour));
  }
}

void Canvas::DrawLine(int x1, int y1, int x2, int y2, Colour colour) {
  PixelBuffer* target =
      impl_->DrawingPixels(std::min(y1, y2), std::llabs(static_cast<int64_t>(y2) - y1) + 1,
                           std::min(x1, x2), int64_t{std::max(x1, x2)} + 1);
  if (target == nullptr) return;
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  RasterLine(*target, x1, y1, dx, dy, std::max(std::llabs(dx), std::llabs(dy)), PixelOf(colour));
}

void Canvas::DrawLineBy(int x, int y, int dx, int dy, Colour colour) {
  const int64_t endX = static_cast<int64_t>(x) + dx;
  PixelBuffer* target =
      impl_->DrawingPixels(std::min<int64_t>(y, static_cast<int64_t>(y) + dy), std::llabs(dy) + 1,
                           std::min<int64_t>(x, endX), std::max<int64_t>(x, endX) + 1);
  if (target == nullptr) return;
  const int64_t steps =
      std::max(std::llabs(static_cast<int64_t>(dx)), std::llabs(static_cast<int64_t>(dy)));
  RasterLine(*target, x, y, dx, dy, steps - 1, PixelOf(colour));
}

}  // namespace kolvane
