#include "platform/draw/row_signature.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/draw/kernel_selfcheck.h"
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
  RowSignature signature;
  CheckedKernels().signRow(row, count, signature);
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

void SignRowScalarInto(const uint32_t* row, int count, RowSignature& signature) {
  signature = SignRowScalar(row, count);
}

}  // namespace kolvane
