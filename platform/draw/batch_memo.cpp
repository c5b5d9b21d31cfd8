#include "platform/draw/batch_memo.h"

#include <algorithm>

#include "platform/draw/pixel_rows.h"

// A paused game or a map nobody touches composites the same batch frame
// after frame; against the memo such a frame costs only what was drawn over
// the map since (the panel, the pointer), and a map whose arrow turned only
// that field's rectangle.

namespace kolvane {

namespace {

bool SameDraw(const QuadDraw& a, const QuadDraw& b) {
  return a.quad == b.quad && a.frameX == b.frameX && a.frameY == b.frameY &&
         a.sourceX == b.sourceX && a.sourceY == b.sourceY && a.width == b.width &&
         a.height == b.height && a.alpha == b.alpha;
}

CoverRect RectOf(const QuadDraw& d) {
  return {d.frameX, d.frameX + d.width, d.frameY, d.frameY + d.height};
}

// Draws the part of `d` inside `r` pixel by pixel, as drawing the quad at
// once would: its key pixels left out, the rest blended with its alpha.
void DrawInside(const QuadDraw& d, const CoverRect& r, PixelBuffer& frame) {
  const int left = std::max(d.frameX, r.left), right = std::min(d.frameX + d.width, r.right);
  const int top = std::max(d.frameY, r.top), bottom = std::min(d.frameY + d.height, r.bottom);
  const QuadTexture& quad = *d.quad;
  for (int y = top; y < bottom; ++y) {
    const int sy = d.sourceY + (y - d.frameY);
    const uint32_t* src = quad.Pixels().Row(sy) + d.sourceX - d.frameX;
    uint32_t* dst = frame.Row(y);
    for (int x = left; x < right; ++x) {
      if (!quad.Drawn(d.sourceX + (x - d.frameX), sy)) continue;
      dst[x] = d.alpha == 255 ? src[x] : BlendPixel(src[x], dst[x], d.alpha);
    }
  }
}

}  // namespace

// As many quads over the same clear as the memo's batch.
bool BatchMemo::Like(const RecordedBatch& batch, const PixelBuffer& frame) const {
  return batch.clearPending && !batch.draws.empty() && clearPixel_ == batch.clearPixel &&
         draws_.size() == batch.draws.size() && dirty_.size() == static_cast<size_t>(frame.height);
}

bool BatchMemo::Repeats(const RecordedBatch& batch, const PixelBuffer& frame) const {
  return Like(batch, frame) &&
         std::equal(batch.draws.begin(), batch.draws.end(), draws_.begin(), SameDraw);
}

bool BatchMemo::FindDamage(const RecordedBatch& batch, const PixelBuffer& frame) {
  constexpr int64_t kShare = 8;  // of the frame's pixels, at most
  damage_.clear();
  if (!Like(batch, frame)) return false;
  const int64_t limit = static_cast<int64_t>(frame.width) * frame.height / kShare;
  int64_t area = 0;
  const auto add = [&](const CoverRect& r) {
    if (std::find(damage_.begin(), damage_.end(), r) != damage_.end()) return;
    damage_.push_back(r);
    area += static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
  };
  for (size_t i = 0; i < batch.draws.size() && area <= limit; ++i) {
    const QuadDraw& now = batch.draws[i];
    const QuadDraw& was = draws_[i];
    if (SameDraw(now, was)) continue;
    add(RectOf(was));
    add(RectOf(now));
  }
  return area <= limit;
}

void BatchMemo::CompositeDamage(RecordedBatch& batch, PixelBuffer& frame,
                                FrameDamage& frameDamage) {
  PutOffRestore(frame);
  for (const CoverRect& r : damage_) {
    const int left = std::max(r.left, 0), right = std::min(r.right, frame.width);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, frame.height);
    if (left >= right || top >= bottom) continue;
    const CoverRect inside{left, right, top, bottom};
    frameDamage.Add(left, top, right, bottom);
    for (int y = top; y < bottom; ++y) FillRow(frame.Row(y) + left, right - left, batch.clearPixel);
    for (const QuadDraw& d : batch.draws)
      if (d.frameX < right && d.frameX + d.width > left && d.frameY < bottom &&
          d.frameY + d.height > top)
        DrawInside(d, inside, frame);
    for (int y = top; y < bottom; ++y)
      CopyRow(frame_.Row(y) + left, frame.Row(y) + left, right - left);
  }
  draws_.swap(batch.draws);
}

// The parts of rows drawn on since go in rectangles of rows alike. They are
// put back only when something reads or draws over them: most are covered
// whole by what is drawn next (the status panel's picture), and need no
// copy at all.
void BatchMemo::PutOffRestore(const PixelBuffer& frame) {
  CoverRect run{0, 0, 0, 0};
  const auto close = [&] {
    if (run.left < run.right && run.top < run.bottom) putBack_.push_back(run);
    run = CoverRect{0, 0, 0, 0};
  };
  for (int y = 0; y < frame.height; ++y) {
    const auto row = static_cast<size_t>(y);
    if (!dirty_[row]) {
      close();
      continue;
    }
    const int left = static_cast<int>(std::clamp<int64_t>(dirtyLeft_[row], 0, frame.width));
    const int right = static_cast<int>(std::clamp<int64_t>(dirtyRight_[row], 0, frame.width));
    dirty_[row] = 0;
    if (run.bottom == y && run.left == left && run.right == right) {
      ++run.bottom;
      continue;
    }
    close();
    run = CoverRect{left, right, y, y + 1};
  }
  close();
}

void BatchMemo::Update(RecordedBatch& batch, const PixelBuffer& frame, bool repeated,
                       bool damageable) {
  if (!batch.clearPending || batch.draws.empty()) {
    if (batch.draws.empty()) MarkRows(0, frame.height, kAllColumnsLeft, kAllColumnsRight);
    // The bands store back what they started from beside the draws, so only
    // the draws' own rectangles differ from the memo: the panel's icon
    // leaves the map's rows beside the panel as they were.
    for (const QuadDraw& d : batch.draws)
      MarkRows(d.frameY, d.height, d.frameX, int64_t{d.frameX} + d.width);
    return;
  }
  dirty_.assign(static_cast<size_t>(frame.height), 0);
  dirtyLeft_.assign(static_cast<size_t>(frame.height), 0);
  dirtyRight_.assign(static_cast<size_t>(frame.height), 0);
  stored_ = repeated || damageable;
  if (stored_) frame_ = frame;
  if (repeated) return;
  // The batch is emptied right after; its draws move into the memo, which
  // hands back its old vector's room for the next batch.
  draws_.swap(batch.draws);
  clearPixel_ = batch.clearPixel;
}

void BatchMemo::MarkRows(int64_t first, int64_t count, int64_t left, int64_t right) {
  if (!stored_) return;
  const auto rows = static_cast<int64_t>(dirty_.size());
  for (int64_t y = std::max<int64_t>(first, 0); y < std::min(first + count, rows); ++y) {
    const auto row = static_cast<size_t>(y);
    if (!dirty_[row]) {
      dirty_[row] = 1;
      dirtyLeft_[row] = left;
      dirtyRight_[row] = right;
    } else {
      dirtyLeft_[row] = std::min(dirtyLeft_[row], left);
      dirtyRight_[row] = std::max(dirtyRight_[row], right);
    }
  }
}

// What is drawn over a part put back is mostly drawn as it was (the panel's
// texts, the pointer at rest), so it is looked at again rather than counted
// as damage.
void BatchMemo::PutBackPart(PixelBuffer& frame, FrameDamage& damage, const CoverRect& r) const {
  damage.LookAgain(frame, r.left, r.top, r.right, r.bottom);
  for (int y = r.top; y < r.bottom; ++y)
    CopyRow(frame.Row(y) + r.left, frame_.Row(y) + r.left, r.right - r.left);
}

void BatchMemo::PutBack(PixelBuffer& frame, FrameDamage& damage, int64_t left, int64_t top,
                        int64_t right, int64_t bottom, bool covered) {
  if (putBack_.empty()) return;
  const auto clip = [](int64_t v, int size) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, size));
  };
  const CoverRect area{clip(left, frame.width), clip(right, frame.width), clip(top, frame.height),
                       clip(bottom, frame.height)};
  if (area.left >= area.right || area.top >= area.bottom) return;
  // The rectangles around the area stay to be put back, up to four of each.
  putBackLeft_.clear();
  for (const CoverRect& p : putBack_) {
    const CoverRect inside{std::max(p.left, area.left), std::min(p.right, area.right),
                           std::max(p.top, area.top), std::min(p.bottom, area.bottom)};
    if (inside.left >= inside.right || inside.top >= inside.bottom) {
      putBackLeft_.push_back(p);
      continue;
    }
    if (!covered) PutBackPart(frame, damage, inside);
    if (p.top < inside.top) putBackLeft_.push_back({p.left, p.right, p.top, inside.top});
    if (inside.bottom < p.bottom)
      putBackLeft_.push_back({p.left, p.right, inside.bottom, p.bottom});
    if (p.left < inside.left)
      putBackLeft_.push_back({p.left, inside.left, inside.top, inside.bottom});
    if (inside.right < p.right)
      putBackLeft_.push_back({inside.right, p.right, inside.top, inside.bottom});
  }
  putBack_.swap(putBackLeft_);
}

void BatchMemo::PutBackAll(PixelBuffer& frame, FrameDamage& damage) {
  for (const CoverRect& p : putBack_) PutBackPart(frame, damage, p);
  putBack_.clear();
}

void BatchMemo::Forget() {
  stored_ = false;
  draws_.clear();
}

}  // namespace kolvane
