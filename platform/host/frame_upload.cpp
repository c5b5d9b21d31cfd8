/*
 * Reduces the damage to rectangles inside the visible area, then copies those from frame to window
 * row by row.
 */
#include "platform/host/frame_upload.h"

#include <algorithm>
#include <cstring>

namespace kolvane {

void RectsToSend(const std::vector<DamageRect>* damage, bool everything, int width, int height,
                 std::vector<DamageRect>& send) {
  send.clear();
  if (width <= 0 || height <= 0) return;
  // Null damage means the changes are unknown, so everything goes; an empty list sends nothing.
  if (damage == nullptr || everything) {
    send.push_back(DamageRect{0, 0, width, height});
    return;
  }
  for (const DamageRect& r : *damage) {
    // At 640 x 480, left -5, top 10, right 700, bottom 20 becomes 0, 10, 640, 20.
    const DamageRect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                             std::min(r.bottom, height)};
    if (!clipped.Empty()) send.push_back(clipped);
  }
}

void CopyRects(const PixelBuffer& frame, const WindowPixels& window,
               const std::vector<DamageRect>& rects) {
  if (window.first == nullptr) return;
  const int width = std::min(frame.width, window.width);
  const int height = std::min(frame.height, window.height);
  for (const DamageRect& r : rects) {
    // Clipping again to both buffers keeps the copy in bounds even for rectangles that did not
    // come through RectsToSend.
    const int left = std::max(r.left, 0), right = std::min(r.right, width);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height);
    if (left >= right) continue;
    const size_t bytes = static_cast<size_t>(right - left) * sizeof(FramePixel);
    for (int y = top; y < bottom; ++y)
      std::memcpy(window.first + y * window.pitch + int64_t{left} * 4, frame.Row(y) + left, bytes);
  }
}

}  // namespace kolvane
