#include "platform/draw/composite_rows.h"

#include "platform/draw/kernel_selfcheck.h"
#include "platform/draw/pixel_rows.h"
#include "platform/draw/pixel_vectors.h"

namespace kolvane {

namespace {

using namespace vectors;

// One row in whole vectors. A row's last, partial vector keeps the band
// buffer's pixels beyond the row by its lane mask; its texture pixels are
// read straight from the texture unless they would run past its end
// (`srcEnd`), then through a copy. Vectors with no drawn pixel (the key
// around the arrows and objects) are skipped. `Keyed` and `Opaque` are
// fixed per layer, so each combination gets its own loop.
template <int N, bool Keyed, bool Opaque>
[[gnu::always_inline]] inline void LayRow(uint32_t* __restrict out, const uint32_t* in,
                                          const uint32_t* srcEnd, const uint8_t* bitRow,
                                          int64_t firstBit, int width, uint16_t alpha,
                                          uint16_t inverse) {
  constexpr uint32_t kAll = Lanes<N>::kAll;
  for (int x = 0; x < width; x += N) {
    const int count = width - x < N ? width - x : N;
    uint32_t drawn = count == N ? kAll : (1u << count) - 1;
    if constexpr (Keyed) {
      drawn &= Bits<N>(bitRow, firstBit + x);
      if (drawn == 0) continue;
    }
    Pixels<N> top;
    if (in + x + N <= srcEnd) {
      top = Load<N>(in + x);
    } else {
      // Lane by lane, not through a stack buffer: the compiler gives such a
      // buffer the vector's 64-byte alignment, which AddressSanitizer's fake
      // stack does not keep.
      top = Pixels<N>{};
      for (int i = 0; i < count; ++i) top[i] = in[x + i];
    }
    if (Opaque && drawn == kAll) {
      Store<N>(out + x, top);
      continue;
    }
    const Pixels<N> bottom = Load<N>(out + x);
    Pixels<N> mixed = top;
    if constexpr (!Opaque) mixed = Blend<N>(top, bottom, alpha, inverse);
    if (drawn == kAll) {
      Store<N>(out + x, mixed);
    } else {
      Store<N>(out + x, Select<N>(drawn, mixed, bottom));
    }
  }
}

template <int N, bool Keyed, bool Opaque>
[[gnu::always_inline]] inline void LayRows(uint32_t* dst, int64_t dstStride,
                                           const CompositeLayer& layer) {
  const uint32_t* const src = layer.src;
  const uint32_t* const srcEnd = layer.srcEnd;
  const int64_t srcStride = layer.srcStride;
  const uint8_t* const bits = layer.bits.first;
  const int64_t bitStride = layer.bits.stride;
  const int64_t firstBit = layer.bits.firstBit;
  const int width = layer.width, height = layer.height;
  const auto alpha = static_cast<uint16_t>(layer.alpha);
  const auto inverse = static_cast<uint16_t>(255 - layer.alpha);
  for (int y = 0; y < height; ++y) {
    LayRow<N, Keyed, Opaque>(dst + y * dstStride, src + y * srcStride, srcEnd,
                             Keyed ? bits + y * bitStride : nullptr, firstBit, width, alpha,
                             inverse);
  }
}

template <int N>
void CompositeLayerLanes(uint32_t* dst, int64_t dstStride, const CompositeLayer& layer) {
  const bool keyed = layer.bits.first != nullptr;
  if (layer.alpha == 255) {
    keyed ? LayRows<N, true, true>(dst, dstStride, layer)
          : LayRows<N, false, true>(dst, dstStride, layer);
  } else {
    keyed ? LayRows<N, true, false>(dst, dstStride, layer)
          : LayRows<N, false, false>(dst, dstStride, layer);
  }
}

}  // namespace

KOLVANE_KERNEL_VERSIONS(CompositeLayer, CompositeLayerLanes,
                        (uint32_t * dst, int64_t dstStride, const CompositeLayer& layer),
                        (dst, dstStride, layer))

void CompositeLayerVector(uint32_t* dst, int64_t dstStride, const CompositeLayer& layer) {
  CheckedKernels().compositeLayer(dst, dstStride, layer);
}

void CompositeLayerScalar(uint32_t* dst, int64_t dstStride, const CompositeLayer& layer) {
  for (int y = 0; y < layer.height; ++y) {
    uint32_t* out = dst + y * dstStride;
    const uint32_t* in = layer.src + y * layer.srcStride;
    const uint8_t* bitRow =
        layer.bits.first != nullptr ? layer.bits.first + y * layer.bits.stride : nullptr;
    for (int x = 0; x < layer.width; ++x) {
      if (bitRow != nullptr && !KeyBitSet(bitRow, layer.bits.firstBit + x)) continue;
      out[x] = layer.alpha == 255 ? in[x] : BlendPixel(in[x], out[x], layer.alpha);
    }
  }
}

}  // namespace kolvane
