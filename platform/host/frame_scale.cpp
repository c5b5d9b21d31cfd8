#include "platform/host/frame_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kolvane {

namespace {

// One frame row widened into a window row. The factor of 2 (the usual
// HiDPI desktop) gets its own loop, which the compiler turns into paired
// stores.
void WidenRow(const uint32_t* source, int count, int factor, uint32_t* target) {
  if (factor == 2) {
    for (ptrdiff_t x = 0; x < count; ++x) target[2 * x] = target[2 * x + 1] = source[x];
    return;
  }
  for (ptrdiff_t x = 0; x < count; ++x) std::fill_n(target + x * factor, factor, source[x]);
}

void AddRows(std::vector<RowBand>& bands, int first, int count) {
  if (!bands.empty() && bands.back().first + bands.back().count == first) {
    bands.back().count += count;
  } else {
    bands.push_back(RowBand{first, count});
  }
}

}  // namespace

void ScaleChangedRows(const PixelBuffer& frame, const WindowPixels& window, int factor,
                      bool everyRow, PixelBuffer& shown, std::vector<RowBand>& bands) {
  bands.clear();
  if (factor < 1 || window.first == nullptr) return;
  const int columns = std::min(frame.width, window.width / factor);
  const int rows = std::min(frame.height, window.height / factor);
  if (columns <= 0 || rows <= 0) return;
  if (shown.width != frame.width || shown.height != frame.height) {
    shown = PixelBuffer(frame.width, frame.height);
    everyRow = true;
  }
  const size_t sourceBytes = static_cast<size_t>(columns) * sizeof(uint32_t);
  const size_t targetBytes = sourceBytes * factor;
  for (int y = 0; y < rows; ++y) {
    const uint32_t* source = frame.Row(y);
    if (!everyRow && std::memcmp(shown.Row(y), source, sourceBytes) == 0) continue;
    std::memcpy(shown.Row(y), source, sourceBytes);
    uint8_t* first = window.first + static_cast<int64_t>(y) * factor * window.pitch;
    WidenRow(source, columns, factor, reinterpret_cast<uint32_t*>(first));
    for (int k = 1; k < factor; ++k) std::memcpy(first + k * window.pitch, first, targetBytes);
    AddRows(bands, y * factor, factor);
  }
}

}  // namespace kolvane
