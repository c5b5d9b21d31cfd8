#include "platform/draw/line_raster.h"

#include <algorithm>
#include <cstdlib>

namespace kolvane {

namespace {

// One axis of a line: where it starts, which way it goes, how far it moves
// over the whole line, and the target's extent along it.
struct Axis {
  int64_t start;
  int64_t sign;
  int64_t distance;
  int64_t limit;
};

// The steps i (of 0..lastStep) whose major coordinate start + sign * i lies in
// [0, limit); false when there are none.
bool VisibleSteps(const Axis& major, int64_t lastStep, int64_t& first, int64_t& last) {
  first = 0;
  last = lastStep;
  if (major.sign > 0) {
    first = std::max(first, -major.start);
    last = std::min(last, major.limit - 1 - major.start);
  } else if (major.sign < 0) {
    first = std::max(first, major.start - (major.limit - 1));
    last = std::min(last, major.start);
  } else if (major.start < 0 || major.start >= major.limit) {
    return false;
  }
  return first <= last;
}

// The minor axis's offset at step i: round(i * distance / steps), halves up.
int64_t MinorOffset(int64_t step, const Axis& minor, int64_t steps) {
  if (steps == 0) return 0;
  const __int128 twice = static_cast<__int128>(2) * step * minor.distance + steps;
  return static_cast<int64_t>(twice / (static_cast<__int128>(2) * steps));
}

}  // namespace

void RasterLine(PixelBuffer& target, int64_t x, int64_t y, int64_t dx, int64_t dy, int64_t lastStep,
                uint32_t pixel) {
  if (lastStep < 0 || target.Empty()) return;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const Axis ax{x, (dx > 0) - (dx < 0), std::llabs(dx), target.width};
  const Axis ay{y, (dy > 0) - (dy < 0), std::llabs(dy), target.height};
  const Axis& major = xMajor ? ax : ay;
  const Axis& minor = xMajor ? ay : ax;
  int64_t first = 0, last = 0;
  if (!VisibleSteps(major, lastStep, first, last)) return;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t m = major.start + major.sign * i;
    const int64_t n = minor.start + minor.sign * MinorOffset(i, minor, major.distance);
    if (n < 0 || n >= minor.limit) continue;
    const int64_t px = xMajor ? m : n;
    const int64_t py = xMajor ? n : m;
    target.Row(static_cast<int>(py))[px] = pixel;
  }
}

}  // namespace kolvane
