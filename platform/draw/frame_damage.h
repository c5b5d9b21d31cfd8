// Where the frame may differ from the frame as it was last presented: a few
// rectangles the present sends, and nothing else. Every drawing on the frame
// adds the rectangle it writes before it writes (Canvas, quad_batch.cpp).
// Parts that may be written back with what they held (a kept label copied
// again, the panel drawn whole again, a clear over a map laid out as before)
// are looked at again instead: what they held is kept aside, and only the
// pixels that came out different count when the damage is asked for. A
// view that scrolled is a move (Move), kept apart for a present that can
// move what it shows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// Frame pixels [left, right) x [top, bottom).
struct DamageRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  bool Touches(const DamageRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  int64_t Area() const { return Empty() ? 0 : int64_t{right - left} * (bottom - top); }
  bool operator==(const DamageRect&) const = default;
};

// The frame moved across since the last present, before the rest of its
// damage: every pixel from (x - dx, y - dy), then `after` drawn anew. A
// present that can move what it shows sends only `after`; any other sends
// the damage, which then is the whole frame.
struct FrameMove {
  int dx = 0, dy = 0;
  std::vector<DamageRect> after;
};

// More rectangles than this are merged, the two that waste least together
// first: each one is a request to the display server.
inline constexpr size_t kMostDamageRects = 8;

class FrameDamage {
 public:
  FrameDamage() = default;
  FrameDamage(int width, int height) { Fit(width, height); }

  // Makes it the damage of a frame of this size; a new size damages it all.
  void Fit(int width, int height);

  // The rectangle will be written (unclipped; what lies off the frame is
  // left out). Inside the parts looked at again it adds nothing.
  void Add(int64_t left, int64_t top, int64_t right, int64_t bottom);
  void AddAll() { Add(0, 0, width_, height_); }
  // Every pixel moves to (x + dx, y + dy). The whole frame is damage; when
  // nothing else changed since the last present, the move and what is drawn
  // after it are kept apart too (Moved).
  void Move(int dx, int dy);
  // The move and what came after it, when the damage since the last present
  // began with a move and held no other; nullptr otherwise.
  const FrameMove* Moved() const { return moved_ ? &move_ : nullptr; }

  // Row y, columns [left, right), may be written back with what it holds
  // now: kept aside, and compared when the damage is asked for.
  void LookAgain(const PixelBuffer& frame, int y, int64_t left, int64_t right);
  void LookAgain(const PixelBuffer& frame, int64_t left, int64_t top, int64_t right,
                 int64_t bottom);

  // The damage: the rectangles added, and those pixels looked at again that
  // differ now from what was kept aside.
  const std::vector<DamageRect>& Finish(const PixelBuffer& frame);
  // After a present: nothing differs from what it showed.
  void Forget();
  // The rectangles added so far, and their pixels together (an overlap
  // counted twice), without looking again.
  const std::vector<DamageRect>& Added() const { return rects_; }
  int64_t AddedArea() const;

 private:
  void AddRect(DamageRect r);
  static void AddTo(std::vector<DamageRect>& rects, DamageRect r);
  bool LookedAtAgain(const DamageRect& r) const;

  int width_ = 0, height_ = 0;
  std::vector<DamageRect> rects_;
  bool moved_ = false;
  FrameMove move_;
  // Per row, the columns [againLeft_, againRight_) looked at again, with
  // what they held in `before_`; none where left >= right.
  std::vector<int> againLeft_, againRight_;
  int againTop_ = 0, againBottom_ = 0;  // the rows that have any
  PixelBuffer before_;
};

}  // namespace kolvane
