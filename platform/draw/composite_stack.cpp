#include "platform/draw/composite_stack.h"

#include <algorithm>

#include "platform/draw/kernel_selfcheck.h"
#include "platform/draw/pixel_rows.h"
#include "platform/draw/pixel_vectors.h"

namespace kolvane {

namespace {

using namespace vectors;

// A layer's part of one stack row, worked out once per row.
struct RowLayer {
  const uint32_t* src;
  const uint8_t* bits;  // nullptr: every pixel is drawn
  int64_t firstBit;
  uint16_t alpha;
};

// K vectors of N pixels at columns xs: the bottom layer, then every layer
// above it where its key bits say it is drawn. Each layer's vectors are
// independent of one another, so the processor overlaps their blends, and
// whether a layer is keyed or blended is decided once for all K. Nothing
// branches on the pixels themselves: along the edges of arrows and objects
// a test for vectors that are all key or all drawn goes the wrong way too
// often to pay.
template <int N, int K>
[[gnu::always_inline]] inline void StackVectors(const uint32_t* bottom, const RowLayer* layers,
                                                int count, const int64_t* xs, uint32_t* out) {
  Pixels<N> pixel[K];
  for (int k = 0; k < K; ++k) pixel[k] = Load<N>(bottom + xs[k]);
  for (int l = 0; l < count; ++l) {
    const RowLayer& layer = layers[l];
    Pixels<N> top[K];
    for (int k = 0; k < K; ++k) top[k] = Load<N>(layer.src + xs[k]);
    if (layer.alpha != 255) {
      const auto inverse = static_cast<uint16_t>(255 - layer.alpha);
      for (int k = 0; k < K; ++k) top[k] = Blend<N>(top[k], pixel[k], layer.alpha, inverse);
    }
    if (layer.bits == nullptr) {
      for (int k = 0; k < K; ++k) pixel[k] = top[k];
    } else {
      for (int k = 0; k < K; ++k)
        pixel[k] = Select<N>(Bits<N>(layer.bits, layer.firstBit + xs[k]), top[k], pixel[k]);
    }
  }
  for (int k = 0; k < K; ++k) Store<N>(out + xs[k], pixel[k]);
}

// Vectors a row is worked on at once: enough to keep the multipliers busy,
// few enough to stay in registers.
constexpr int kVectorsAtOnce = 4;

// StackVectors on `left` vectors, or on K when more are left.
template <int N, int K>
[[gnu::always_inline]] inline void StackVectorsUpTo(int64_t left, const uint32_t* bottom,
                                                    const RowLayer* layers, int count,
                                                    const int64_t* xs, uint32_t* out) {
  if constexpr (K > 1) {
    if (left < K) return StackVectorsUpTo<N, K - 1>(left, bottom, layers, count, xs, out);
  }
  StackVectors<N, K>(bottom, layers, count, xs, out);
}

// One row of a stack. The last vector of a row starts at width - N and so
// covers some pixels a second time; the stack alone decides them, so they
// come out the same.
template <int N>
[[gnu::always_inline]] inline void StackRowVector(const CompositeStack& stack, int64_t y) {
  RowLayer layers[kMaxStackLayers];
  int count = 0;
  for (int l = 1; l < stack.count; ++l) {
    const StackLayer& layer = stack.layers[l];
    if (y < layer.firstRow || y >= layer.endRow) continue;
    const int64_t row = y - layer.firstRow;
    layers[count++] = {
        layer.src + row * layer.srcStride,
        layer.bits.first != nullptr ? layer.bits.first + row * layer.bits.stride : nullptr,
        layer.bits.firstBit, static_cast<uint16_t>(layer.alpha)};
  }
  const uint32_t* bottom = stack.layers[0].src + y * stack.layers[0].srcStride;
  uint32_t* out = stack.dst + y * stack.dstStride;
  const int64_t last = stack.width - N;
  const int64_t vectors = (stack.width + N - 1) / N;
  int64_t xs[kVectorsAtOnce];
  for (int64_t v = 0; v < vectors; v += kVectorsAtOnce) {
    const int64_t left = vectors - v;
    for (int k = 0; k < kVectorsAtOnce; ++k) xs[k] = std::min((v + k) * N, last);
    StackVectorsUpTo<N, kVectorsAtOnce>(left, bottom, layers, count, xs, out);
  }
}

void StackRowScalar(const CompositeStack& stack, int64_t y) {
  uint32_t* out = stack.dst + y * stack.dstStride;
  for (int64_t x = 0; x < stack.width; ++x) {
    uint32_t pixel = stack.layers[0].src[y * stack.layers[0].srcStride + x];
    for (int l = 1; l < stack.count; ++l) {
      const StackLayer& layer = stack.layers[l];
      if (y < layer.firstRow || y >= layer.endRow) continue;
      const int64_t row = y - layer.firstRow;
      if (layer.bits.first != nullptr &&
          !KeyBitSet(layer.bits.first + row * layer.bits.stride, layer.bits.firstBit + x))
        continue;
      const uint32_t top = layer.src[row * layer.srcStride + x];
      pixel = layer.alpha == 255 ? top : BlendPixel(top, pixel, layer.alpha);
    }
    out[x] = pixel;
  }
}

// One row of a stack of its bottom alone (a kept stack's copy): the bottom's
// row as it is, the last vector again overlapping the one before.
template <int N>
[[gnu::always_inline]] inline void CopyRowVector(const CompositeStack& stack, int64_t y) {
  const uint32_t* from = stack.layers[0].src + y * stack.layers[0].srcStride;
  uint32_t* to = stack.dst + y * stack.dstStride;
  const int64_t last = stack.width - N;
  for (int64_t x = 0; x < last; x += N) Store<N>(to + x, Load<N>(from + x));
  Store<N>(to + last, Load<N>(from + last));
}

template <int N>
void CompositeStackLanes(const CompositeStack* stacks, int count) {
  if (count <= 0) return;
  for (int64_t y = 0; y < stacks[0].height; ++y)
    for (int s = 0; s < count; ++s) {
      if (stacks[s].count == 1)
        CopyRowVector<N>(stacks[s], y);
      else
        StackRowVector<N>(stacks[s], y);
    }
}

}  // namespace

KOLVANE_KERNEL_VERSIONS(CompositeStack, CompositeStackLanes,
                        (const CompositeStack* stacks, int count), (stacks, count))

void CompositeStackVector(const CompositeStack* stacks, int count) {
  CheckedKernels().compositeStack(stacks, count);
}

void CompositeStackScalar(const CompositeStack* stacks, int count) {
  if (count <= 0) return;
  for (int64_t y = 0; y < stacks[0].height; ++y)
    for (int s = 0; s < count; ++s) StackRowScalar(stacks[s], y);
}

}  // namespace kolvane
