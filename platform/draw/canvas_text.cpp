// Canvas: numbered fonts and labels. A label's glyphs are blended onto the
// target by their anti-aliased coverage, so text keeps smooth edges on any
// background.
#include "platform/draw/canvas.h"
#include "platform/draw/canvas_impl.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

void Canvas::PutFont(FontId font, std::unique_ptr<GlyphSource> face) {
  impl_->fonts.erase(font);
  if (face != nullptr) impl_->fonts[font] = std::move(face);
}

bool Canvas::FirstNoFontReport() {
  if (impl_->noFontReported) return false;
  impl_->noFontReported = true;
  return true;
}

bool Canvas::FontExists(FontId font) const {
  return impl_->fonts.count(font) != 0;
}

void Canvas::UseFont(FontId font) {
  impl_->font = font;
}

namespace {

// Most of a label's cell lies between or around its letters (coverage 0) or
// inside their strokes (255), where the blend would give the background or the
// foreground unchanged; only the edges are blended.
inline uint32_t BlendCoverage(uint32_t foreground, uint32_t background, uint8_t coverage) {
  if (coverage == 0) return background;
  if (coverage == 255) return foreground;
  return BlendPixel(foreground, background, coverage);
}

// Blends the foreground through the mask's coverage, cell at (x, y), clipped.
void BlendGlyphs(PixelBuffer& target, const TextMask& mask, int x, int y, uint32_t foreground) {
  Span columns, rows;
  if (!ClipSpan(x, mask.width, target.width, columns) ||
      !ClipSpan(y, mask.height, target.height, rows)) {
    return;
  }
  for (int r = 0; r < rows.count; ++r) {
    const uint8_t* coverage =
        &mask.coverage[static_cast<size_t>(rows.offset + r) * mask.width + columns.offset];
    uint32_t* dst = target.Row(rows.target + r) + columns.target;
    for (int c = 0; c < columns.count; ++c) dst[c] = BlendCoverage(foreground, dst[c], coverage[c]);
  }
}

}  // namespace

void Canvas::DrawLabel(int x, int y, std::string_view utf8, Colour foreground, Colour background) {
  auto font = impl_->fonts.find(impl_->font);
  if (!impl_->drawing || font == impl_->fonts.end()) return;
  const TextMask& mask = font->second->Render(utf8);
  PixelBuffer* target = impl_->DrawingPixels(y, mask.height);
  if (target == nullptr) return;
  if (!(impl_->mode & kDrawTransparent))
    FillClipped(*target, x, y, mask.width, mask.height, PixelOf(background));
  BlendGlyphs(*target, mask, x, y, PixelOf(foreground));
}

// Without a background colour there is nothing to fill the cell with, so the
// label is drawn as in mode 1 whatever the mode.
void Canvas::DrawLabel(int x, int y, std::string_view utf8, Colour foreground) {
  auto font = impl_->fonts.find(impl_->font);
  if (!impl_->drawing || font == impl_->fonts.end()) return;
  const TextMask& mask = font->second->Render(utf8);
  PixelBuffer* target = impl_->DrawingPixels(y, mask.height);
  if (target == nullptr) return;
  BlendGlyphs(*target, mask, x, y, PixelOf(foreground));
}

}  // namespace kolvane
