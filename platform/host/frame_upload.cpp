#include "platform/host/frame_upload.h"

#include <algorithm>
#include <cstring>

namespace kolvane {

namespace {

// Makes `shown` one signature per frame row; false when it was not.
bool ShownFits(const PixelBuffer& frame, std::vector<RowSignature>& shown) {
  if (shown.size() == static_cast<size_t>(frame.height)) return true;
  shown.assign(static_cast<size_t>(frame.height), RowSignature{});
  return false;
}

// Whether row y is to be sent; records its signature.
bool TakeRow(const PixelBuffer& frame, int y, bool everyRow, std::vector<RowSignature>& shown,
             const std::vector<uint8_t>* touched) {
  if (!everyRow && touched != nullptr && static_cast<size_t>(y) < touched->size() &&
      (*touched)[static_cast<size_t>(y)] == 0)
    return false;
  const RowSignature signature = SignRowVector(frame.Row(y), frame.width);
  RowSignature& last = shown[static_cast<size_t>(y)];
  if (!everyRow && signature == last) return false;
  last = signature;
  return true;
}

void AddRow(std::vector<RowBand>& bands, int y) {
  if (!bands.empty() && bands.back().first + bands.back().count == y) {
    ++bands.back().count;
  } else {
    bands.push_back(RowBand{y, 1});
  }
}

}  // namespace

void FindChangedRows(const PixelBuffer& frame, int height, bool everyRow,
                     std::vector<RowSignature>& shown, std::vector<RowBand>& bands,
                     const std::vector<uint8_t>* touched) {
  bands.clear();
  height = std::min(height, frame.height);
  if (height <= 0 || frame.width <= 0) return;
  if (!ShownFits(frame, shown)) everyRow = true;
  for (int y = 0; y < height; ++y)
    if (TakeRow(frame, y, everyRow, shown, touched)) AddRow(bands, y);
}

// Each changed row is copied right after it is signed, while it is still in
// the first-level cache.
void CopyChangedRows(const PixelBuffer& frame, const WindowPixels& window, bool everyRow,
                     std::vector<RowSignature>& shown, std::vector<RowBand>& bands,
                     const std::vector<uint8_t>* touched) {
  bands.clear();
  const int width = std::min(frame.width, window.width);
  const int height = std::min(frame.height, window.height);
  if (width <= 0 || height <= 0 || window.first == nullptr) return;
  if (!ShownFits(frame, shown)) everyRow = true;
  const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
  for (int y = 0; y < height; ++y) {
    if (!TakeRow(frame, y, everyRow, shown, touched)) continue;
    std::memcpy(window.first + y * window.pitch, frame.Row(y), rowBytes);
    AddRow(bands, y);
  }
}

}  // namespace kolvane
