#include "platform/pixel_rows.h"

#include <algorithm>

// The hot kernels are built twice, for AVX2 and for the baseline, and the
// loader picks the best one for the processor: a full playfield frame blends
// about two million pixels.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KOLVANE_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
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

void FillRow(uint32_t* dst, int count, uint32_t value) { std::fill(dst, dst + count, value); }

void CopyRow(uint32_t* dst, const uint32_t* src, int count) { std::copy(src, src + count, dst); }

KOLVANE_ROW_KERNEL
void CopyRowKeyed(uint32_t* __restrict dst, const uint32_t* __restrict src, int count,
                  uint32_t key) {
  for (int i = 0; i < count; ++i) dst[i] = src[i] == key ? dst[i] : src[i];
}

KOLVANE_ROW_KERNEL
void CopyRowMasked(uint32_t* __restrict dst, const uint32_t* __restrict src,
                   const uint32_t* __restrict mask, int count) {
  for (int i = 0; i < count; ++i) dst[i] = (src[i] & mask[i]) | (dst[i] & ~mask[i]);
}

KOLVANE_ROW_KERNEL
void BlendRowMasked(uint32_t* __restrict dst, const uint32_t* __restrict src,
                    const uint32_t* __restrict mask, int count, uint32_t alpha) {
  for (int i = 0; i < count; ++i) {
    const uint32_t blended = BlendPixel(src[i], dst[i], alpha);
    dst[i] = (blended & mask[i]) | (dst[i] & ~mask[i]);
  }
}

KOLVANE_ROW_KERNEL
void BlendRowPerPixel(uint32_t* __restrict dst, const uint32_t* __restrict src,
                      const uint8_t* __restrict alphas, int count) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], alphas[i]);
}

}  // namespace kolvane
