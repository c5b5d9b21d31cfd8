#include "platform/host/frame_upload.h"

#include <algorithm>
#include <cstring>

namespace kolvane {

void CopyChangedRows(const PixelBuffer& frame, const WindowPixels& window, bool everyRow,
                     std::vector<RowBand>& bands) {
  bands.clear();
  const int width = std::min(frame.width, window.width);
  const int height = std::min(frame.height, window.height);
  if (width <= 0 || height <= 0 || window.first == nullptr) return;
  const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
  for (int y = 0; y < height; ++y) {
    uint8_t* target = window.first + y * window.pitch;
    const uint32_t* source = frame.Row(y);
    if (!everyRow && std::memcmp(target, source, rowBytes) == 0) continue;
    std::memcpy(target, source, rowBytes);
    if (!bands.empty() && bands.back().first + bands.back().count == y) {
      ++bands.back().count;
    } else {
      bands.push_back(RowBand{y, 1});
    }
  }
}

}  // namespace kolvane
