// Canvas: drawing what the frame recorded. A frame drawn from its clear is
// compared with the one the frame holds (frame_diff.h): when little changed,
// only the rectangles that changed are drawn again, each from the clear up
// with every drawing that touches it, and a view that moved is copied
// across first. Otherwise, and for drawings over what the frame holds, each
// drawing goes to the frame as it always did, quads through the compositor.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/draw/canvas.h"
#include "platform/draw/canvas_impl.h"
#include "platform/draw/line_raster.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

namespace {

constexpr size_t kMostShownDraws = 16384;

bool Inside(const DamageRect& a, const DamageRect& b) {
  return b.left <= a.left && b.top <= a.top && a.right <= b.right && a.bottom <= b.bottom;
}

// Whether an opaque drawing after drawing i (`covers`, by index) hides all
// of what drawing i shows inside the rectangle: the map beneath the panel.
bool HiddenLater(const std::vector<RecordedDraw>& draws, const std::vector<size_t>& covers,
                 size_t i, const DamageRect& r) {
  const DamageRect b = draws[i].bounds;
  const DamageRect shown{std::max(b.left, r.left), std::max(b.top, r.top),
                         std::min(b.right, r.right), std::min(b.bottom, r.bottom)};
  for (auto c = covers.rbegin(); c != covers.rend() && *c > i; ++c)
    if (Inside(shown, draws[*c].bounds)) return true;
  return false;
}

// Every pixel of the frame from (x - dx, y - dy); what comes from outside it
// is left as it was, to be drawn again.
void MoveFrame(PixelBuffer& frame, int64_t dx, int64_t dy) {
  const int width = frame.width, height = frame.height;
  const int to = static_cast<int>(std::max<int64_t>(dx, 0));
  const int from = static_cast<int>(std::max<int64_t>(-dx, 0));
  const auto count = static_cast<size_t>(width - std::max(to, from));
  const auto move = [&](int y) {
    std::memmove(frame.Row(y) + to, frame.Row(static_cast<int>(y - dy)) + from,
                 count * sizeof(FramePixel));
  };
  if (dy > 0) {
    for (int y = height - 1; y >= dy; --y) move(y);
  } else {
    for (int y = 0; y < height + dy; ++y) move(y);
  }
}

}  // namespace

DamageRect Canvas::Impl::MeasureLabel(const RecordedDraw& d, const FrameRecord& in) {
  const DrawExtra& extra = in.ExtraOf(d);
  const TextMask& mask = RenderedMask(masks, d.key.content, *extra.font, in.TextOf(d));
  return LabelBounds(d.key, extra, mask.width, mask.height, frame.width, frame.height);
}

void Canvas::Impl::DrawRecorded() {
  if (!record.Pending()) return;
  if (record.RepeatsShown()) {
    // The frame as it was: nothing to draw, nothing to send.
    record.repeating = false;
    ++framesDrawn.changes;
    return;
  }
  WriteOutRepeated(record);
  FrameRecord& now = record.recorded;
  const LabelMeasure measure = [this](const RecordedDraw& d, const FrameRecord& in) {
    return MeasureLabel(d, in);
  };
  const bool fromClear = now.FromClear();
  if (fromClear && record.shownKnown && record.onlyChanges &&
      DiffFrames(now, record.shown, record.repeated, frame.width, frame.height, measure, differ,
                 change)) {
    DrawChange(change);
    ++framesDrawn.changes;
    if (change.dx != 0 || change.dy != 0) ++framesDrawn.moved;
  } else {
    for (const RecordedDraw& d : now.draws) DrawWhole(d);
    MeasureLabels(now, measure);
    if (fromClear) ++framesDrawn.whole;
  }
  if (fromClear) {
    std::swap(record.shown, now);
    record.shownKnown = true;
  } else if (record.shownKnown) {
    record.shown.Append(now);  // drawn over the frame `shown` made
    // Frames that never clear would pile up here: past a few busy frames'
    // worth the record is let go, and the next clear draws its frame whole.
    if (record.shown.draws.size() > kMostShownDraws) {
      record.shownKnown = false;
      record.shown.Clear();
    }
  }
  now.Clear();
}

// Quads at their own size go to the compositor, labels through the label
// memo; the rest is drawn at once, as a rectangle drawn again draws it.
void Canvas::Impl::DrawWhole(const RecordedDraw& d) {
  const DrawKey& k = d.key;
  switch (k.kind) {
    case DrawKind::kClear:
      if (quadDrawing == QuadDrawing::kDirect) {
        FillRow(frame.pixels.data(), static_cast<int>(frame.pixels.size()), k.pixel);
        damage.AddAll();
      } else {
        RecordFrameClear(batch, k.pixel);
      }
      return;
    case DrawKind::kLabel:
      DrawLabelNow(true, k, record.recorded.ExtraOf(d), record.recorded.TextOf(d));
      return;
    case DrawKind::kQuad:
      // Scaled quads are drawn at once, after what was recorded before them.
      if (quadDrawing != QuadDrawing::kDirect && k.width == d.quad->Pixels().width &&
          k.height == d.quad->Pixels().height) {
        RecordQuadDraw(batch, *d.quad, k.x, k.y, static_cast<int>(k.pixel), frame.width,
                       frame.height);
        return;
      }
      break;
    default:
      break;
  }
  // An opaque blit or a filled box writes what is mostly there already when
  // the frame is drawn whole again (the panel's picture and boxes); the rest
  // draws on it.
  const bool writesAll = k.kind != DrawKind::kQuad && Opaque(d);
  const DamageRect b = d.bounds;
  RedrawOne(FrameToDraw(b.top, b.bottom - b.top, b.left, b.right,
                        writesAll ? FrameWrite::kWritesBack : FrameWrite::kDraws),
            d, 0, 0);
}

void Canvas::Impl::DrawChange(const FrameChange& how) {
  if (how.dx != 0 || how.dy != 0) {
    // The picture slides through the frame's memory, no pixel copied: the
    // strips that came into view are drawn again anyway. Only past the
    // room to slide do all the pixels move.
    const FramePixel* before = frame.pixels.data();
    const bool slid = frame.pixels.Slide(-(how.dy * frame.width + how.dx));
    if (!slid) MoveFrame(frame, how.dx, how.dy);
    damage.Move(static_cast<int>(how.dx), static_cast<int>(how.dy));
    if (!how.kept.Empty()) {
      // The panel, as it was on the screen: still in memory where it lay
      // unless every pixel moved.
      if (slid) {
        KeepInPlace(before, how.kept);
        ++framesDrawn.kept;
      } else {
        Redraw(how.kept);
      }
    }
  }
  for (const DamageRect& r : how.redraw) Redraw(r);
}

void Canvas::Impl::KeepInPlace(const FramePixel* before, const DamageRect& r) {
  PixelBuffer& into = FrameToDraw(r.top, r.bottom - r.top, r.left, r.right, FrameWrite::kDraws);
  const auto width = static_cast<size_t>(r.right - r.left);
  const auto copy = [&](int y) {
    std::memmove(into.Row(y) + r.left, before + static_cast<ptrdiff_t>(y) * into.width + r.left,
                 width * sizeof(FramePixel));
  };
  // Where and whence overlap: rows are copied in the order that reads each
  // before it is written.
  if (into.Row(0) > before) {
    for (int y = r.bottom - 1; y >= r.top; --y) copy(y);
  } else {
    for (int y = r.top; y < r.bottom; ++y) copy(y);
  }
}

// The rectangle is drawn on a buffer of its own size, every drawing moved
// by its corner, so each clips to the rectangle as it clips to the frame.
void Canvas::Impl::Redraw(const DamageRect& r) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return;
  // The buffer keeps the room of the largest rectangle yet: rectangles of
  // three sizes take turns every frame, and each new size would be filled
  // with zeros first.
  redrawn.width = width, redrawn.height = height;
  if (redrawn.pixels.size() < static_cast<size_t>(width) * height)
    redrawn.pixels.resize(static_cast<size_t>(width) * height);
  FillRow(redrawn.pixels.data(), width * height, record.recorded.draws.front().key.pixel);
  const std::vector<RecordedDraw>& draws = record.recorded.draws;
  touching.clear();
  covers.clear();
  for (size_t i = 1; i < draws.size(); ++i) {
    if (!r.Touches(draws[i].bounds)) continue;
    touching.push_back(i);
    if (Opaque(draws[i])) covers.push_back(i);
  }
  for (const size_t i : touching)
    if (!HiddenLater(draws, covers, i, r)) RedrawOne(redrawn, draws[i], -r.left, -r.top);
  // Drawn again because something in it changed: all of it is damage, with
  // no copy kept aside to compare.
  PixelBuffer& into = FrameToDraw(r.top, height, r.left, r.right, FrameWrite::kDraws);
  for (int y = 0; y < height; ++y)
    std::memcpy(into.Row(r.top + y) + r.left, redrawn.Row(y),
                static_cast<size_t>(width) * sizeof(FramePixel));
}

// The game sizes its one scaled quad again each frame; what was recorded
// draws at the size it had then.
void Canvas::Impl::DrawQuadAsRecorded(PixelBuffer& into, const RecordedDraw& d, int x, int y) {
  QuadTexture& quad = *d.quad;
  const int width = quad.drawWidth, height = quad.drawHeight;
  quad.drawWidth = d.key.width, quad.drawHeight = d.key.height;
  DrawQuadTexture(into, quad, x, y, static_cast<int>(d.key.pixel), (d.key.flags & kDrawSmooth) != 0,
                  scratch, kernels);
  quad.drawWidth = width, quad.drawHeight = height;
}

void Canvas::Impl::RedrawOne(PixelBuffer& into, const RecordedDraw& d, int64_t ox, int64_t oy) {
  const DrawKey& k = d.key;
  const int64_t x = k.x + ox, y = k.y + oy;
  switch (k.kind) {
    case DrawKind::kClear:
      return;
    case DrawKind::kQuad:
      DrawQuadAsRecorded(into, d, static_cast<int>(x), static_cast<int>(y));
      return;
    case DrawKind::kBlit:
      BlitOnto(into, *d.sprite, k.pixel, x, y, (k.flags & kDrawKeyed) != 0, kernels);
      return;
    case DrawKind::kBox:
      if ((k.flags & kDrawBoxLine) != 0) {
        OutlineClipped(into, x, y, k.width, k.height, k.pixel);
      } else {
        FillClipped(into, x, y, k.width, k.height, k.pixel);
      }
      return;
    case DrawKind::kLine: {
      const DrawExtra& e = record.recorded.ExtraOf(d);
      RasterLine(into, x, y, e.dx, e.dy, e.lastStep, k.pixel);
      return;
    }
    case DrawKind::kLabel: {
      const DrawExtra& e = record.recorded.ExtraOf(d);
      const LabelBox box{e.box.left + ox, e.box.top + oy, e.box.right + ox, e.box.bottom + oy};
      DrawLabelMask(into, RenderedMask(masks, k.content, *e.font, record.recorded.TextOf(d)), box,
                    x, y, k.pixel, e.background, (k.flags & kDrawFilledCell) != 0);
      return;
    }
  }
}

}  // namespace kolvane
