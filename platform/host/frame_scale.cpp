/*
 * Widens each damaged frame row once into the window, then duplicates that window row until the
 * block is factor rows high, with the column and row limits keeping out any block that would not
 * fit whole.
 */
#include "platform/host/frame_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kolvane {

namespace {

// Part of one frame row widened into a window row. The factor of 2 (the
// usual HiDPI desktop) gets its own loop, which the compiler turns into
// paired stores.
void WidenRow(const uint32_t* source, int count, int factor, uint32_t* target) {
  if (factor == 2) {
    for (ptrdiff_t x = 0; x < count; ++x) target[2 * x] = target[2 * x + 1] = source[x];
    return;
  }
  for (ptrdiff_t x = 0; x < count; ++x) std::fill_n(target + x * factor, factor, source[x]);
}

}  // namespace

// A factor below 1 gives 0, which also avoids dividing by zero. A window 1365 wide at factor 2 has
// room for 682 columns; its last pixel column is not written here.
int ScaledColumns(const PixelBuffer& frame, const WindowPixels& window, int factor) {
  return factor < 1 ? 0 : std::min(frame.width, window.width / factor);
}

int ScaledRows(const PixelBuffer& frame, const WindowPixels& window, int factor) {
  return factor < 1 ? 0 : std::min(frame.height, window.height / factor);
}

void ScaleRects(const PixelBuffer& frame, const WindowPixels& window, int factor,
                const std::vector<DamageRect>& rects) {
  if (factor < 1 || window.first == nullptr) return;
  const int columns = ScaledColumns(frame, window, factor);
  const int rows = ScaledRows(frame, window, factor);
  for (const DamageRect& r : rects) {
    const int left = std::max(r.left, 0), right = std::min(r.right, columns);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, rows);
    // A negative width would turn into a huge size_t below; an empty row range just skips the
    // loop.
    if (left >= right) continue;
    const size_t targetBytes = static_cast<size_t>(right - left) * factor * sizeof(uint32_t);
    for (int y = top; y < bottom; ++y) {
      // The offset is in bytes: at factor 2, y 3 and left 5 start 6 window rows down and 40 bytes
      // in.
      uint8_t* first = window.first + static_cast<int64_t>(y) * factor * window.pitch +
                       static_cast<int64_t>(left) * factor * 4;
      WidenRow(frame.Row(y) + left, right - left, factor, reinterpret_cast<uint32_t*>(first));
      for (int k = 1; k < factor; ++k) std::memcpy(first + k * window.pitch, first, targetBytes);
    }
  }
}

}  // namespace kolvane
