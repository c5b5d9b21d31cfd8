#include "platform/host/frame_upload.h"

#include <algorithm>
#include <cstring>

#include "platform/draw/pixel_vectors.h"

namespace kolvane {

namespace {

using namespace vectors;
constexpr int kLanes = RowSignature::kLanes;
constexpr uint32_t kStep = 0x9E3779B1u;  // odd: multiplying by it is one-to-one
constexpr uint32_t kSeed = 0x85EBCA77u;

// Four accumulators of 16 lanes side by side hide the multiply's latency;
// lane i of accumulator k sees the columns 64 j + 16 k + i. Their lanes are
// folded by xor, which keeps a change in one lane a change. A build with
// N-pixel vectors holds each accumulator in 16 / N of them.
template <int N>
void SignRowLanes(const uint32_t* row, int count, RowSignature& signature) {
  constexpr int kParts = kLanes / N;
  Pixels<N> acc[4][kParts];
  for (auto& a : acc)
    for (Pixels<N>& part : a) part = Pixels<N>{} + kSeed;
  constexpr ptrdiff_t kGroup = 4 * ptrdiff_t{kLanes};  // columns of the four accumulators
  ptrdiff_t x = 0;
  for (; x + kGroup <= count; x += kGroup)
    for (ptrdiff_t k = 0; k < 4; ++k)
      for (ptrdiff_t p = 0; p < kParts; ++p)
        acc[k][p] = (acc[k][p] ^ Load<N>(row + x + k * kLanes + p * N)) * kStep;
  for (int k = 0; x + kLanes <= count; x += kLanes, ++k)
    for (ptrdiff_t p = 0; p < kParts; ++p)
      acc[k][p] = (acc[k][p] ^ Load<N>(row + x + p * N)) * kStep;
  for (ptrdiff_t p = 0; p < kParts; ++p) {
    const Pixels<N> folded = acc[0][p] ^ acc[1][p] ^ acc[2][p] ^ acc[3][p];
    std::memcpy(signature.lanes + p * N, &folded, sizeof folded);
  }
  // The last columns, fewer than 16, go into the folded lanes one by one.
  for (int i = 0; x < count; ++x, ++i) signature.lanes[i] = (signature.lanes[i] ^ row[x]) * kStep;
}

}  // namespace

KOLVANE_KERNEL_VERSIONS(SignRow, SignRowLanes,
                        (const uint32_t* row, int count, RowSignature& signature),
                        (row, count, signature))

RowSignature SignRowVector(const uint32_t* row, int count) {
  static const auto best = BestVersion(SignRowVersions());
  RowSignature signature;
  best(row, count, signature);
  return signature;
}

RowSignature SignRowScalar(const uint32_t* row, int count) {
  uint32_t acc[4][kLanes];
  for (auto& a : acc) std::fill(a, a + kLanes, kSeed);
  const int whole = count / kLanes * kLanes;
  for (int x = 0; x < whole; ++x) {
    // Column x's accumulator: 4 per 64 columns while whole groups of 64 last,
    // then the next ones in turn.
    const int group = x / (4 * kLanes), lastGroups = whole / (4 * kLanes);
    const int k = group < lastGroups ? (x / kLanes) % 4 : (x - lastGroups * 4 * kLanes) / kLanes;
    uint32_t& lane = acc[k][x % kLanes];
    lane = (lane ^ row[x]) * kStep;
  }
  RowSignature signature;
  for (int i = 0; i < kLanes; ++i)
    signature.lanes[i] = acc[0][i] ^ acc[1][i] ^ acc[2][i] ^ acc[3][i];
  for (int x = whole, i = 0; x < count; ++x, ++i)
    signature.lanes[i] = (signature.lanes[i] ^ row[x]) * kStep;
  return signature;
}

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
