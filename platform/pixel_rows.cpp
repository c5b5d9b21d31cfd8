#include "platform/pixel_rows.h"

#include <algorithm>

// The hot kernels are built for AVX-512, AVX2 and the baseline, and the
// loader picks the best one for the processor: a full playfield frame blends
// about two million pixels.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KOLVANE_ROW_KERNEL __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define KOLVANE_ROW_KERNEL
#endif

namespace kolvane {

bool ClipSpan(int64_t position, int64_t size, int limit, Span& span) {
  if (size <= 0 || limit <= 0) return false;
  const int64_t first = std::max<int64_t>(position, 0);
  const int64_t end = std::min<int64_t>(position + size, limit);
  if (first >= end) return false;
  span.target = static_cast<int>(first);
  span.offset = first - position;
  span.count = static_cast<int>(end - first);
  return true;
}

void FillRow(uint32_t* dst, int count, uint32_t value) {
  std::fill(dst, dst + count, value);
}

void CopyRow(uint32_t* dst, const uint32_t* src, int count) {
  std::copy(src, src + count, dst);
}

KOLVANE_ROW_KERNEL
void CopyBlockKeyed(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t key) {
  for (int y = 0; y < height; ++y) {
    uint32_t* __restrict out = dst.first + y * dst.stride;
    const uint32_t* __restrict in = src.first + y * src.stride;
    for (int x = 0; x < width; ++x) out[x] = in[x] == key ? out[x] : in[x];
  }
}

KOLVANE_ROW_KERNEL
void CopyBlockMasked(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                     int height) {
  for (int y = 0; y < height; ++y) {
    uint32_t* __restrict out = dst.first + y * dst.stride;
    const uint32_t* __restrict in = src.first + y * src.stride;
    const uint32_t* __restrict keep = mask.first + y * mask.stride;
    for (int x = 0; x < width; ++x) out[x] = (in[x] & keep[x]) | (out[x] & ~keep[x]);
  }
}

// Works byte by byte (the unused top byte of every pixel is 0 on both sides
// and stays 0) so the vectoriser can use 16-bit lanes: the products and the
// division by 255 all fit in 16 bits. Same result as BlendPixel.
KOLVANE_ROW_KERNEL
void BlendBlockMasked(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                      int height, uint32_t alpha) {
  const auto a = static_cast<uint16_t>(alpha);
  const auto inverse = static_cast<uint16_t>(255 - alpha);
  for (int y = 0; y < height; ++y) {
    auto* __restrict out = reinterpret_cast<uint8_t*>(dst.first + y * dst.stride);
    const auto* __restrict top = reinterpret_cast<const uint8_t*>(src.first + y * src.stride);
    const auto* __restrict keep = reinterpret_cast<const uint8_t*>(mask.first + y * mask.stride);
    for (int i = 0; i < width * 4; ++i) {
      const auto sum = static_cast<uint16_t>(a * top[i] + inverse * out[i] + 127);
      const auto blended = static_cast<uint8_t>((sum + 1 + (sum >> 8)) >> 8);
      out[i] = static_cast<uint8_t>((blended & keep[i]) | (out[i] & ~keep[i]));
    }
  }
}

KOLVANE_ROW_KERNEL
void BlendRowPerPixel(uint32_t* __restrict dst, const uint32_t* __restrict src,
                      const uint8_t* __restrict alphas, int count) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], alphas[i]);
}

}  // namespace kolvane
