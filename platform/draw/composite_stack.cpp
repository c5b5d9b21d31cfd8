#include "platform/draw/composite_stack.h"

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

// N pixels from column x: the bottom layer, then every layer above it where
// its key bits say it is drawn.
template <int N>
[[gnu::always_inline]] inline Pixels<N> StackVector(const uint32_t* bottom, const RowLayer* layers,
                                                    int count, int64_t x) {
  constexpr uint32_t kAll = Lanes<N>::kAll;
  Pixels<N> pixel = Load<N>(bottom + x);
  for (int l = 0; l < count; ++l) {
    const RowLayer& layer = layers[l];
    uint32_t drawn = kAll;
    if (layer.bits != nullptr) {
      drawn = Bits<N>(layer.bits, layer.firstBit + x);
      if (drawn == 0) continue;  // the key around an arrow or an object
    }
    Pixels<N> top = Load<N>(layer.src + x);
    if (layer.alpha != 255)
      top = Blend<N>(top, pixel, layer.alpha, static_cast<uint16_t>(255 - layer.alpha));
    if (drawn == kAll) {
      pixel = top;
    } else {
      const Pixels<N> keep = LaneMask<N>(drawn);
      pixel = (top & keep) | (pixel & ~keep);
    }
  }
  return pixel;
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
  for (int64_t x = 0;; x += N) {
    if (x > last) x = last;
    Store<N>(out + x, StackVector<N>(bottom, layers, count, x));
    if (x == last) break;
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

template <int N>
void CompositeStackLanes(const CompositeStack* stacks, int count) {
  if (count <= 0) return;
  for (int64_t y = 0; y < stacks[0].height; ++y)
    for (int s = 0; s < count; ++s) StackRowVector<N>(stacks[s], y);
}

}  // namespace

KOLVANE_KERNEL_VERSIONS(CompositeStack, CompositeStackLanes,
                        (const CompositeStack* stacks, int count), (stacks, count))

void CompositeStackVector(const CompositeStack* stacks, int count) {
  static const StackKernel best = BestVersion(CompositeStackVersions());
  best(stacks, count);
}

void CompositeStackScalar(const CompositeStack* stacks, int count) {
  if (count <= 0) return;
  for (int64_t y = 0; y < stacks[0].height; ++y)
    for (int s = 0; s < count; ++s) StackRowScalar(stacks[s], y);
}

}  // namespace kolvane
