#include "platform/composite_rows.h"

#include <cstring>

#include "platform/pixel_rows.h"

// Built for AVX-512, AVX2 and the baseline like the row kernels (see
// pixel_rows.cpp, also for why not under ThreadSanitizer).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define KOLVANE_LAYER_KERNEL __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define KOLVANE_LAYER_KERNEL
#endif

// The vector helpers are inlined into the kernel and never cross a library
// boundary, so the note that their calling convention depends on AVX-512
// does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kolvane {

namespace {

using Pixels16 = uint32_t __attribute__((vector_size(64)));
using Lanes32 = uint16_t __attribute__((vector_size(64)));
constexpr int kLanes = 16;

[[gnu::always_inline]] inline Pixels16 Load16(const uint32_t* from) {
  Pixels16 v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void Store16(uint32_t* to, Pixels16 v) {
  std::memcpy(to, &v, sizeof v);
}

// BlendChannel on one channel per 16-bit lane; see pixel_rows.cpp.
[[gnu::always_inline]] inline Lanes32 BlendLanes(Lanes32 top, Lanes32 bottom, uint16_t alpha,
                                                 uint16_t inverse) {
  const Lanes32 sum = top * alpha + bottom * inverse + 127;
  return (sum + 1 + (sum >> 8)) >> 8;
}

// BlendPixel on 16 pixels.
[[gnu::always_inline]] inline Pixels16 Blend16(Pixels16 top, Pixels16 bottom, uint16_t alpha,
                                               uint16_t inverse) {
  const auto rb = (Pixels16)BlendLanes((Lanes32)(top & 0xFF00FFu), (Lanes32)(bottom & 0xFF00FFu),
                                       alpha, inverse);
  const auto g = (Pixels16)BlendLanes((Lanes32)((top >> 8) & 0xFFu),
                                      (Lanes32)((bottom >> 8) & 0xFFu), alpha, inverse);
  return rb | (g << 8);
}

// 16 key bits from bit position `bit` of a row: three bytes always suffice.
[[gnu::always_inline]] inline uint32_t Bits16(const uint8_t* row, int64_t bit) {
  const uint8_t* at = row + (bit >> 3);
  const uint32_t word =
      at[0] | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16);
  return (word >> (bit & 7)) & 0xFFFFu;
}

// All ones in the lanes whose bit is set.
[[gnu::always_inline]] inline Pixels16 LaneMask(uint32_t bits) {
  const Pixels16 lane = {1u << 0,  1u << 1,  1u << 2,  1u << 3, 1u << 4,  1u << 5,
                         1u << 6,  1u << 7,  1u << 8,  1u << 9, 1u << 10, 1u << 11,
                         1u << 12, 1u << 13, 1u << 14, 1u << 15};
  return (Pixels16)((lane & bits) != 0);
}

}  // namespace

// Whole vectors only: a row's last, partial vector reads its texture pixels
// through a copy, since they may end the texture, and keeps the band
// buffer's pixels beyond the row by its lane mask. Vectors with no drawn
// pixel (the key around the arrows and objects) are skipped.
KOLVANE_LAYER_KERNEL
void CompositeLayerVector(uint32_t* dst, int64_t dstStride, const CompositeLayer& layer) {
  const auto a = static_cast<uint16_t>(layer.alpha);
  const auto inverse = static_cast<uint16_t>(255 - layer.alpha);
  const bool opaque = layer.alpha == 255;
  for (int y = 0; y < layer.height; ++y) {
    uint32_t* out = dst + y * dstStride;
    const uint32_t* in = layer.src + y * layer.srcStride;
    const uint8_t* bitRow =
        layer.bits.first != nullptr ? layer.bits.first + y * layer.bits.stride : nullptr;
    for (int x = 0; x < layer.width; x += kLanes) {
      const int count = layer.width - x < kLanes ? layer.width - x : kLanes;
      uint32_t drawn = count == kLanes ? 0xFFFFu : (1u << count) - 1;
      if (bitRow != nullptr) drawn &= Bits16(bitRow, layer.bits.firstBit + x);
      if (drawn == 0) continue;
      Pixels16 top;
      if (count == kLanes) {
        top = Load16(in + x);
      } else {
        uint32_t part[kLanes] = {};
        std::memcpy(part, in + x, static_cast<size_t>(count) * sizeof(uint32_t));
        top = Load16(part);
      }
      if (drawn == 0xFFFFu && opaque) {
        Store16(out + x, top);
        continue;
      }
      const Pixels16 bottom = Load16(out + x);
      const Pixels16 mixed = opaque ? top : Blend16(top, bottom, a, inverse);
      const Pixels16 keep = LaneMask(drawn);
      Store16(out + x, (mixed & keep) | (bottom & ~keep));
    }
  }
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
