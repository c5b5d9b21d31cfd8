#include "platform/draw/frame_damage.h"

#include <algorithm>
#include <cstring>

namespace kolvane {

namespace {

// Rectangles that waste at most this many pixels together are merged as
// they come: the rows of one label's outline, a field and the row below it.
// A share of the union instead would let a few merges snowball into one
// rectangle over the pointer and the clock at opposite corners.
constexpr int64_t kMergeSlack = 256;

// Pixels compared at a time when looking again; a run of differences ends
// after this many chunks alike, so that the pointer and the clock on the
// same rows stay two rectangles.
constexpr int kChunk = 16;
constexpr int kChunksAlikeBetweenRuns = 4;

DamageRect Union(const DamageRect& a, const DamageRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

DamageRect Overlap(const DamageRect& a, const DamageRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The pixels the union of the two spans that neither covers.
int64_t Waste(const DamageRect& a, const DamageRect& b) {
  return Union(a, b).Area() - (a.Area() + b.Area() - Overlap(a, b).Area());
}

int Clip(int64_t value, int size) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, size));
}

}  // namespace

void FrameDamage::Fit(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = std::max(width, 0), height_ = std::max(height, 0);
  againLeft_.assign(static_cast<size_t>(height_), 0);
  againRight_.assign(static_cast<size_t>(height_), 0);
  againTop_ = againBottom_ = 0;
  before_ = PixelBuffer{};
  rects_.clear();
  moved_ = false;
  AddAll();
}

bool FrameDamage::LookedAtAgain(const DamageRect& r) const {
  if (r.top < againTop_ || r.bottom > againBottom_) return false;
  for (int y = r.top; y < r.bottom; ++y) {
    const auto row = static_cast<size_t>(y);
    if (r.left < againLeft_[row] || r.right > againRight_[row]) return false;
  }
  return true;
}

void FrameDamage::Add(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const DamageRect r{Clip(left, width_), Clip(top, height_), Clip(right, width_),
                     Clip(bottom, height_)};
  if (r.Empty()) return;
  if (moved_) AddTo(move_.after, r);
  if (LookedAtAgain(r)) return;
  AddRect(r);
}

void FrameDamage::Move(int dx, int dy) {
  const bool alone = !moved_ && rects_.empty() && againTop_ >= againBottom_;
  AddAll();
  moved_ = alone;
  if (alone) move_.dx = dx, move_.dy = dy, move_.after.clear();
}

void FrameDamage::AddRect(DamageRect r) {
  AddTo(rects_, r);
}

void FrameDamage::AddTo(std::vector<DamageRect>& rects, DamageRect r) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      if (Waste(rects[i], r) <= kMergeSlack) {
        r = Union(rects[i], r);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  rects.push_back(r);
  while (rects.size() > kMostDamageRects) {
    size_t bestI = 0, bestJ = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        if (const int64_t waste = Waste(rects[i], rects[j]); waste < best)
          best = waste, bestI = i, bestJ = j;
    rects[bestI] = Union(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
}

void FrameDamage::LookAgain(const PixelBuffer& frame, int y, int64_t left, int64_t right) {
  if (y < 0 || y >= height_ || frame.width != width_ || frame.height != height_) return;
  const int l = Clip(left, width_), r = Clip(right, width_);
  if (l >= r) return;
  if (before_.width != width_ || before_.height != height_) before_ = PixelBuffer(width_, height_);
  const auto row = static_cast<size_t>(y);
  int& keptLeft = againLeft_[row];
  int& keptRight = againRight_[row];
  const auto keep = [&](int from, int to) {
    if (from < to)
      std::memcpy(before_.Row(y) + from, frame.Row(y) + from,
                  static_cast<size_t>(to - from) * sizeof(FramePixel));
  };
  if (keptLeft >= keptRight) {
    keep(l, r);
    keptLeft = l, keptRight = r;
  } else {
    // What was kept aside stays: it is the older picture. The gap between
    // the old and the new columns is kept too, since the run is one span.
    const int newLeft = std::min(l, keptLeft), newRight = std::max(r, keptRight);
    keep(newLeft, keptLeft);
    keep(keptRight, newRight);
    keptLeft = newLeft, keptRight = newRight;
  }
  if (againTop_ >= againBottom_) {
    againTop_ = y, againBottom_ = y + 1;
  } else {
    againTop_ = std::min(againTop_, y), againBottom_ = std::max(againBottom_, y + 1);
  }
}

// Inside a damaged rectangle nothing needs looking at: it is sent anyway
// (the whole frame, after a scroll).
void FrameDamage::LookAgain(const PixelBuffer& frame, int64_t left, int64_t top, int64_t right,
                            int64_t bottom) {
  const DamageRect area{Clip(left, width_), Clip(top, height_), Clip(right, width_),
                        Clip(bottom, height_)};
  if (area.Empty()) return;
  if (moved_) AddTo(move_.after, area);  // after a move, what is written counts whole
  for (const DamageRect& r : rects_)
    if (r.left <= area.left && area.right <= r.right && r.top <= area.top &&
        area.bottom <= r.bottom)
      return;
  for (int y = Clip(top, height_); y < Clip(bottom, height_); ++y) LookAgain(frame, y, left, right);
}

const std::vector<DamageRect>& FrameDamage::Finish(const PixelBuffer& frame) {
  const bool fits = frame.width == width_ && frame.height == height_;
  for (int y = againTop_; y < againBottom_; ++y) {
    const auto row = static_cast<size_t>(y);
    const int left = againLeft_[row], right = againRight_[row];
    againLeft_[row] = againRight_[row] = 0;
    if (left >= right) continue;
    if (!fits) {
      AddRect({left, y, right, y + 1});
      continue;
    }
    const FramePixel* now = frame.Row(y);
    const FramePixel* was = before_.Row(y);
    int runLeft = -1, runRight = -1, alike = 0;
    for (int x = left; x < right; x += kChunk) {
      const int end = std::min(x + kChunk, right);
      if (std::memcmp(now + x, was + x, static_cast<size_t>(end - x) * sizeof(FramePixel)) == 0) {
        if (runLeft >= 0 && ++alike >= kChunksAlikeBetweenRuns) {
          AddRect({runLeft, y, runRight, y + 1});
          runLeft = -1;
        }
        continue;
      }
      if (runLeft < 0) runLeft = x;
      runRight = end;
      alike = 0;
    }
    if (runLeft >= 0) AddRect({runLeft, y, runRight, y + 1});
  }
  againTop_ = againBottom_ = 0;
  return rects_;
}

int64_t FrameDamage::AddedArea() const {
  int64_t area = 0;
  for (const DamageRect& r : rects_) area += r.Area();
  return area;
}

void FrameDamage::Forget() {
  rects_.clear();
  moved_ = false;
  move_.after.clear();
  for (int y = againTop_; y < againBottom_; ++y)
    againLeft_[static_cast<size_t>(y)] = againRight_[static_cast<size_t>(y)] = 0;
  againTop_ = againBottom_ = 0;
}

}  // namespace kolvane
