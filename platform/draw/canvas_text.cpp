// Canvas: numbered fonts and labels. A label's glyphs are blended onto the
// target by their anti-aliased coverage, so text keeps smooth edges on any
// background.
#include "platform/draw/canvas.h"
#include "platform/draw/canvas_impl.h"
#include "platform/draw/label_memo.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

void Canvas::PutFont(int font, std::unique_ptr<GlyphSource> face) {
  impl_->fonts.erase(font);
  ForgetFontLabels(impl_->labels, font);
  if (face != nullptr) impl_->fonts[font] = std::move(face);
}

bool Canvas::FirstNoFontReport() {
  if (impl_->noFontReported) return false;
  impl_->noFontReported = true;
  return true;
}

bool Canvas::FontExists(int font) const {
  return impl_->fonts.count(font) != 0;
}

void Canvas::UseFont(int font) {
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

// A label drawn again at the same place over the same pixels is copied from
// the memo; otherwise it is rendered, blended and kept for the next time.
void Canvas::Impl::DrawLabelCell(int x, int y, std::string_view utf8, uint32_t foreground,
                                 uint32_t background, bool filled) {
  auto face = fonts.find(font);
  if (!drawing || face == fonts.end()) return;
  const PixelBuffer* size = target.sprite < 0 ? &frame : nullptr;
  if (size == nullptr) {
    const Sprite* sprite = FindSprite(target.sprite);
    if (sprite == nullptr) return;
    size = sprite->pixels.get();
  }
  const LabelPlace place{target.sprite, size->width, size->height, font, x, y,
                         foreground,    background,  filled};
  if (const KeptLabel* kept = FindLabel(labels, place, utf8)) {
    PixelBuffer* pixels = DrawingPixels(y, kept->cellHeight, x, int64_t{x} + kept->cellWidth);
    if (pixels == nullptr) return;
    if (LabelStillFits(*kept, *pixels)) {
      CopyKeptLabel(*kept, *pixels);
      return;
    }
  }
  const TextMask& mask = face->second->Render(utf8);
  PixelBuffer* pixels = DrawingPixels(y, mask.height, x, int64_t{x} + mask.width);
  if (pixels == nullptr) return;
  Span columns, rows;
  KeptLabel* keeping = nullptr;
  if (ClipSpan(x, mask.width, pixels->width, columns) &&
      ClipSpan(y, mask.height, pixels->height, rows)) {
    keeping = &KeepLabel(labels, place, utf8, mask.width, mask.height, *pixels, columns.target,
                         rows.target, columns.count, rows.count);
  }
  if (filled) FillClipped(*pixels, x, y, mask.width, mask.height, background);
  BlendGlyphs(*pixels, mask, x, y, foreground);
  if (keeping != nullptr) FinishKeptLabel(*keeping, *pixels);
}

void Canvas::DrawLabel(int x, int y, std::string_view utf8, Colour foreground, Colour background) {
  impl_->DrawLabelCell(x, y, utf8, PixelOf(foreground), PixelOf(background),
                       !(impl_->mode & kDrawTransparent));
}

// Without a background colour there is nothing to fill the cell with, so the
// label is drawn as in mode 1 whatever the mode.
void Canvas::DrawLabel(int x, int y, std::string_view utf8, Colour foreground) {
  impl_->DrawLabelCell(x, y, utf8, PixelOf(foreground), 0, false);
}

}  // namespace kolvane
