// Canvas: numbered fonts and labels. A label's glyphs are blended onto the
// target by their anti-aliased coverage, so text keeps smooth edges on any
// background.
#include <algorithm>
#include <cstdint>

#include "platform/draw/canvas.h"
#include "platform/draw/canvas_impl.h"
#include "platform/draw/label_memo.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

void Canvas::PutFont(FontId font, std::unique_ptr<GlyphSource> face) {
  // Recorded labels draw with the face that goes.
  if (impl_->record.Pending()) impl_->SettledFrame();
  impl_->fonts.erase(font);
  impl_->fontStamps.erase(font);
  ForgetFontLabels(impl_->labels, font);
  if (face == nullptr) return;
  impl_->fonts[font] = std::move(face);
  impl_->fontStamps[font] = impl_->NewStamp();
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

// The part of the label's cell at (x, y) inside both the target and the
// label box; false when none is.
struct LabelArea {
  Span columns, rows;
};
bool ClipLabel(const LabelBox& box, const PixelBuffer& target, int64_t x, int64_t y, int64_t width,
               int64_t height, LabelArea& area) {
  const int64_t left = std::max<int64_t>(box.left, 0);
  const int64_t top = std::max<int64_t>(box.top, 0);
  const int64_t right = std::min<int64_t>(box.right, target.width);
  const int64_t bottom = std::min<int64_t>(box.bottom, target.height);
  if (right <= left || bottom <= top) return false;
  if (!ClipSpan(x - left, width, static_cast<int>(right - left), area.columns) ||
      !ClipSpan(y - top, height, static_cast<int>(bottom - top), area.rows)) {
    return false;
  }
  area.columns.target += static_cast<int>(left);
  area.rows.target += static_cast<int>(top);
  return true;
}

void FillArea(PixelBuffer& target, const LabelArea& area, uint32_t pixel) {
  for (int r = 0; r < area.rows.count; ++r)
    FillRow(target.Row(area.rows.target + r) + area.columns.target, area.columns.count, pixel);
}

// Blends the foreground through the mask's coverage over the area.
void BlendGlyphs(PixelBuffer& target, const TextMask& mask, const LabelArea& area,
                 uint32_t foreground) {
  for (int r = 0; r < area.rows.count; ++r) {
    const uint8_t* coverage =
        &mask.coverage[static_cast<size_t>(area.rows.offset + r) * mask.width +
                       area.columns.offset];
    uint32_t* dst = target.Row(area.rows.target + r) + area.columns.target;
    for (int c = 0; c < area.columns.count; ++c)
      dst[c] = BlendCoverage(foreground, dst[c], coverage[c]);
  }
}

}  // namespace

void DrawLabelMask(PixelBuffer& target, const TextMask& mask, const LabelBox& box, int64_t x,
                   int64_t y, uint32_t foreground, uint32_t background, bool filled) {
  LabelArea area;
  if (!ClipLabel(box, target, x, y, mask.width, mask.height, area)) return;
  if (filled) FillArea(target, area, background);
  BlendGlyphs(target, mask, area, foreground);
}

void Canvas::Impl::DrawLabelCell(int x, int y, std::string_view utf8, uint32_t foreground,
                                 uint32_t background, bool filled) {
  auto face = fonts.find(font);
  if (!drawing || face == fonts.end()) return;
  DrawKey key;
  key.kind = DrawKind::kLabel;
  key.flags = filled ? kDrawFilledCell : 0;
  key.pixel = foreground;
  key.x = x, key.y = y;
  key.content = fontStamps[font];
  DrawExtra extra;
  extra.box = labelBox;
  extra.background = filled ? background : 0;
  extra.fontId = font;
  extra.font = face->second.get();
  if (!target.frame) {
    DrawLabelNow(false, key, extra, utf8);
    return;
  }
  Record(key, nullptr, nullptr, &extra, utf8);
}

// A label drawn again at the same place over the same pixels is copied from
// the memo; otherwise it is rendered, blended and kept for the next time.
void Canvas::Impl::DrawLabelNow(bool onFrame, const DrawKey& key, const DrawExtra& extra,
                                std::string_view utf8) {
  const PixelBuffer* size = onFrame ? &frame : nullptr;
  if (size == nullptr) {
    const Sprite* sprite = FindSprite(target.sprite);
    if (sprite == nullptr) return;
    size = sprite->pixels.get();
  }
  const bool filled = (key.flags & kDrawFilledCell) != 0;
  const int x = key.x, y = key.y;
  const LabelBox& box = extra.box;
  const LabelPlace place{onFrame,
                         onFrame ? SpriteId{} : target.sprite,
                         size->width,
                         size->height,
                         extra.fontId,
                         x,
                         y,
                         key.pixel,
                         extra.background,
                         filled,
                         box.left,
                         box.top,
                         box.right,
                         box.bottom};
  const auto pixelsFor = [&](int64_t first, int64_t rows, int64_t left, int64_t right,
                             FrameWrite how) {
    return onFrame ? &FrameToDraw(first, rows, left, right, how) : SpriteToDraw();
  };
  if (const KeptLabel* kept = FindLabel(labels, place, utf8)) {
    // The copy writes the kept part of the cell and no more, on the frame
    // mostly what is there already (the clock's text a second long).
    PixelBuffer* pixels = pixelsFor(kept->top, kept->height, kept->left,
                                    int64_t{kept->left} + kept->width, FrameWrite::kWritesBack);
    if (pixels == nullptr) return;
    if (LabelStillFits(*kept, *pixels)) {
      CopyKeptLabel(*kept, *pixels);
      return;
    }
  }
  const TextMask& mask = RenderedMask(masks, key.content, *extra.font, utf8);
  PixelBuffer* pixels = pixelsFor(y, mask.height, x, int64_t{x} + mask.width, FrameWrite::kDraws);
  LabelArea area;
  if (pixels == nullptr || !ClipLabel(box, *pixels, x, y, mask.width, mask.height, area)) return;
  KeptLabel& keeping =
      KeepLabel(labels, place, utf8, mask.width, mask.height, *pixels, area.columns.target,
                area.rows.target, area.columns.count, area.rows.count);
  if (filled) FillArea(*pixels, area, extra.background);
  BlendGlyphs(*pixels, mask, area, key.pixel);
  FinishKeptLabel(keeping, *pixels);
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

void Canvas::ClipLabels(int x, int y, int width, int height) {
  impl_->labelBox = LabelBox{x, y, static_cast<int64_t>(x) + std::max(width, 0),
                             static_cast<int64_t>(y) + std::max(height, 0)};
}

}  // namespace kolvane
