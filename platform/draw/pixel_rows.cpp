#include "platform/draw/pixel_rows.h"

#include "platform/draw/pixel_vectors.h"

#include <algorithm>
#include <cstring>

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

KOLVANE_VECTOR_KERNEL
void CopyBlockKeyed(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t key) {
  for (int y = 0; y < height; ++y) {
    uint32_t* __restrict out = dst.first + y * dst.stride;
    const uint32_t* __restrict in = src.first + y * src.stride;
    for (int x = 0; x < width; ++x) out[x] = in[x] == key ? out[x] : in[x];
  }
}

namespace {

using namespace vectors;

// One row through a 16-pixel operation. A row whose width is not a multiple
// of 16 ends with one more vector over its last 16 pixels, overlapping the
// one before; its inputs are read before the row is written, so the overlap
// gets the very values the earlier vector stored. Rows under 16 pixels go
// pixel by pixel through `single`.
template <typename Vector, typename Single>
[[gnu::always_inline]] inline void EachRow(uint32_t* out, int width, Vector vector, Single single) {
  if (width < kVectorPixels) {
    for (int x = 0; x < width; ++x) single(x);
    return;
  }
  const int last = width - kVectorPixels;
  const Pixels16 tail = vector(last, Load16(out + last));
  for (int x = 0; x + kVectorPixels <= width; x += kVectorPixels) {
    Store16(out + x, vector(x, Load16(out + x)));
  }
  Store16(out + last, tail);
}

// One row through EachRow where `keep` decides pixel by pixel: the value
// `vector` or `single` makes where its mask pixel is all ones, the old pixel
// where it is zero. Both masked operations draw through here, so the mask is
// applied one way only.
template <typename Vector, typename Single>
[[gnu::always_inline]] inline void EachMaskedRow(uint32_t* out, const uint32_t* keep, int width,
                                                 Vector vector, Single single) {
  EachRow(
      out, width,
      [&](int x, Pixels16 p) {
        const Pixels16 m = Load16(keep + x);
        return (vector(x, p) & m) | (p & ~m);
      },
      [&](int x) { out[x] = (single(x) & keep[x]) | (out[x] & ~keep[x]); });
}

}  // namespace

KOLVANE_VECTOR_KERNEL
void CopyBlockMasked(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                     int height) {
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* in = src.first + y * src.stride;
    const uint32_t* keep = mask.first + y * mask.stride;
    EachMaskedRow(
        out, keep, width, [&](int x, Pixels16) { return Load16(in + x); },
        [&](int x) { return in[x]; });
  }
}

KOLVANE_VECTOR_KERNEL
void CopyBlock(PixelBlock dst, ConstPixelBlock src, int width, int height) {
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* in = src.first + y * src.stride;
    EachRow(
        out, width, [&](int x, Pixels16) { return Load16(in + x); },
        [&](int x) { out[x] = in[x]; });
  }
}

KOLVANE_VECTOR_KERNEL
void BlendBlockMasked(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                      int height, uint32_t alpha) {
  const auto a = static_cast<uint16_t>(alpha);
  const auto inverse = static_cast<uint16_t>(255 - alpha);
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* top = src.first + y * src.stride;
    const uint32_t* keep = mask.first + y * mask.stride;
    EachMaskedRow(
        out, keep, width,
        [&](int x, Pixels16 p) { return Blend16(Load16(top + x), p, a, inverse); },
        [&](int x) { return BlendPixel(top[x], out[x], alpha); });
  }
}

KOLVANE_VECTOR_KERNEL
void BlendBlock(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t alpha) {
  const auto a = static_cast<uint16_t>(alpha);
  const auto inverse = static_cast<uint16_t>(255 - alpha);
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* top = src.first + y * src.stride;
    EachRow(
        out, width, [&](int x, Pixels16 p) { return Blend16(Load16(top + x), p, a, inverse); },
        [&](int x) { out[x] = BlendPixel(top[x], out[x], alpha); });
  }
}

KOLVANE_VECTOR_KERNEL
void BlendRowPerPixel(uint32_t* __restrict dst, const uint32_t* __restrict src,
                      const uint8_t* __restrict alphas, int count) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], alphas[i]);
}

}  // namespace kolvane
