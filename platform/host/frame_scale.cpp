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

}  // namespace

void ScaleChangedRows(const PixelBuffer& frame, const WindowPixels& window, int factor,
                      bool everyRow, std::vector<RowSignature>& shown, std::vector<RowBand>& bands,
                      const std::vector<uint8_t>* touched) {
  bands.clear();
  if (factor < 1 || window.first == nullptr) return;
  const int columns = std::min(frame.width, window.width / factor);
  const int rows = std::min(frame.height, window.height / factor);
  if (columns <= 0 || rows <= 0) return;
  FindChangedRows(frame, rows, everyRow, shown, bands, touched);
  const size_t targetBytes = static_cast<size_t>(columns) * factor * sizeof(uint32_t);
  for (RowBand& band : bands) {
    for (int y = band.first; y < band.first + band.count; ++y) {
      uint8_t* first = window.first + static_cast<int64_t>(y) * factor * window.pitch;
      WidenRow(frame.Row(y), columns, factor, reinterpret_cast<uint32_t*>(first));
      for (int k = 1; k < factor; ++k) std::memcpy(first + k * window.pitch, first, targetBytes);
    }
    band = RowBand{band.first * factor, band.count * factor};  // now in window rows
  }
}

}  // namespace kolvane
