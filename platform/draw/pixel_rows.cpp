/*
 * Clips drawings to their target and copies, fills or blends pixels in rows and blocks. ClipSpan
 * cuts one axis at a time; the row and block functions check no bounds, so their callers must pass
 * sizes that already lie inside every block involved. The vector templates walk a block row by
 * row, most of them through EachRow, and the masked ones reach it by way of EachMaskedRow.
 * KOLVANE_KERNEL_VERSIONS then builds each template at several widths and puts the builds in a
 * table, while the Scalar functions compute the same results one pixel at a time.
 */
#include "platform/draw/pixel_rows.h"

#include "platform/draw/pixel_vectors.h"

#include <algorithm>
#include <cstring>

namespace kolvane {

// With position -3, size 10 and limit 5, first is 0 and end is min(7, 5) = 5, so the span has
// target 0, offset 3 and count 5: the drawing's first three pixels are skipped. When the result is
// false, span keeps whatever it held before.
bool ClipSpan(int64_t position, int64_t size, int limit, Span& span) {
  if (size <= 0 || limit <= 0) return false;
  const int64_t first = std::max<int64_t>(position, 0);
  const int64_t end = std::min<int64_t>(position + size, limit);
  // Catches drawings wholly to one side: position -10 with size 4 gives end -6 against first 0,
  // and position 8 with limit 5 gives first 8 against end 5.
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

namespace {

using namespace vectors;

// The vectoriser takes this one on by itself in each build.
template <int N>
void CopyBlockKeyedLanes(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t key) {
  // Where the key matches, the old pixel is written back, so each pixel of the row is stored to
  // and the loop has no conditional store. __restrict promises that the two blocks do not overlap.
  // The comparison takes in all 32 bits, the top byte included.
  for (int y = 0; y < height; ++y) {
    uint32_t* __restrict out = dst.first + y * dst.stride;
    const uint32_t* __restrict in = src.first + y * src.stride;
    for (int x = 0; x < width; ++x) out[x] = in[x] == key ? out[x] : in[x];
  }
}

// One row through an N-pixel operation. A row whose width is not a multiple
// of N ends with one more vector over its last N pixels, overlapping the
// one before; its inputs are read before the row is written, so the overlap
// gets the very values the earlier vector stored. Rows under N pixels go
// pixel by pixel through `single`.
template <int N, typename Vector, typename Single>
[[gnu::always_inline]] inline void EachRow(uint32_t* out, int width, Vector vector, Single single) {
  // A width of zero also ends here, with nothing read or written.
  if (width < N) {
    for (int x = 0; x < width; ++x) single(x);
    return;
  }
  // Width 10 with N = 4 gives last = 6: the loop stores at 0 and 4, and the tail then covers 6 to
  // 9, writing 6 and 7 a second time. The tail has to be computed before the loop, because a blend
  // that read 6 and 7 afterwards would mix the source into them twice.
  const int last = width - N;
  const Pixels<N> tail = vector(last, Load<N>(out + last));
  for (int x = 0; x + N <= width; x += N) {
    Store<N>(out + x, vector(x, Load<N>(out + x)));
  }
  Store<N>(out + last, tail);
}

// One row through EachRow where `keep` decides pixel by pixel: the value
// `vector` or `single` makes where its mask pixel is all ones, the old pixel
// where it is zero. Both masked operations draw through here, so the mask is
// applied one way only.
template <int N, typename Vector, typename Single>
[[gnu::always_inline]] inline void EachMaskedRow(uint32_t* out, const uint32_t* keep, int width,
                                                 Vector vector, Single single) {
  // The `single` passed in here returns a value and leaves the store to this function, whereas the
  // one EachRow takes must store its pixel itself.
  EachRow<N>(
      out, width,
      [&](int x, Pixels<N> p) {
        // The mask is loaded at the same x as the pixels, so the overlapping tail vector gets its
        // own matching part of the mask.
        const Pixels<N> m = Load<N>(keep + x);
        return (vector(x, p) & m) | (p & ~m);
      },
      [&](int x) { out[x] = (single(x) & keep[x]) | (out[x] & ~keep[x]); });
}

template <int N>
void CopyBlockMaskedLanes(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                          int height) {
  // Strides count pixels, not bytes, and are 64-bit, so y * stride is computed in 64 bits. Each of
  // the three blocks may have a stride of its own.
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* in = src.first + y * src.stride;
    const uint32_t* keep = mask.first + y * mask.stride;
    EachMaskedRow<N>(
        out, keep, width, [&](int x, Pixels<N>) { return Load<N>(in + x); },
        [&](int x) { return in[x]; });
  }
}

template <int N>
void CopyBlockLanes(PixelBlock dst, ConstPixelBlock src, int width, int height) {
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* in = src.first + y * src.stride;
    EachRow<N>(
        out, width, [&](int x, Pixels<N>) { return Load<N>(in + x); },
        [&](int x) { out[x] = in[x]; });
  }
}

template <int N>
void BlendBlockMaskedLanes(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                           int height, uint32_t alpha) {
  // Alpha must be 0..255, or the inverse would wrap. The two weights add up to 255, so a channel's
  // largest sum is 255 * 255 + 127 = 65152, which still fits a 16-bit lane. Alpha 128 over top 200
  // and bottom 100 gives (25600 + 12700 + 127) / 255 = 150.
  const auto a = static_cast<uint16_t>(alpha);
  const auto inverse = static_cast<uint16_t>(255 - alpha);
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* top = src.first + y * src.stride;
    const uint32_t* keep = mask.first + y * mask.stride;
    EachMaskedRow<N>(
        out, keep, width,
        [&](int x, Pixels<N> p) { return Blend<N>(Load<N>(top + x), p, a, inverse); },
        [&](int x) { return BlendPixel(top[x], out[x], alpha); });
  }
}

template <int N>
void BlendBlockLanes(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t alpha) {
  const auto a = static_cast<uint16_t>(alpha);
  const auto inverse = static_cast<uint16_t>(255 - alpha);
  // Blended pixels come out with a zero top byte whatever the inputs held there, while the copy
  // kernels carry all 32 bits across.
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* top = src.first + y * src.stride;
    EachRow<N>(
        out, width, [&](int x, Pixels<N> p) { return Blend<N>(Load<N>(top + x), p, a, inverse); },
        [&](int x) { out[x] = BlendPixel(top[x], out[x], alpha); });
  }
}

template <int N>
void BlendRowPerPixelLanes(uint32_t* __restrict dst, const uint32_t* __restrict src,
                           const uint8_t* __restrict alphas, int count) {
  // Like the keyed copy, this is a plain loop that does not use N, so its vector width is left to
  // the compiler for each build. dst must not overlap src or alphas.
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], alphas[i]);
}

}  // namespace

// These lines have to stand outside the unnamed namespace above: the macro opens one of its own
// for the builds, but the Versions functions it defines must be the ones the header declares in
// kolvane.
KOLVANE_KERNEL_VERSIONS(CopyBlockKeyed, CopyBlockKeyedLanes,
                        (PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t key),
                        (dst, src, width, height, key))
KOLVANE_KERNEL_VERSIONS(CopyBlockMasked, CopyBlockMaskedLanes,
                        (PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                         int height),
                        (dst, src, mask, width, height))
KOLVANE_KERNEL_VERSIONS(CopyBlock, CopyBlockLanes,
                        (PixelBlock dst, ConstPixelBlock src, int width, int height),
                        (dst, src, width, height))
KOLVANE_KERNEL_VERSIONS(BlendBlockMasked, BlendBlockMaskedLanes,
                        (PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                         int height, uint32_t alpha),
                        (dst, src, mask, width, height, alpha))
KOLVANE_KERNEL_VERSIONS(BlendBlock, BlendBlockLanes,
                        (PixelBlock dst, ConstPixelBlock src, int width, int height,
                         uint32_t alpha),
                        (dst, src, width, height, alpha))
KOLVANE_KERNEL_VERSIONS(BlendRowPerPixel, BlendRowPerPixelLanes,
                        (uint32_t * dst, const uint32_t* src, const uint8_t* alphas, int count),
                        (dst, src, alphas, count))

// The scalar twins, pixel by pixel. The masked ones mix by the mask's bits
// as the vector builds do, so they agree on any mask, not only on all ones
// and zeros.
void CopyBlockKeyedScalar(PixelBlock dst, ConstPixelBlock src, int width, int height,
                          uint32_t key) {
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* in = src.first + y * src.stride;
    for (int x = 0; x < width; ++x)
      if (in[x] != key) out[x] = in[x];
  }
}

void CopyBlockMaskedScalar(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                           int height) {
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* in = src.first + y * src.stride;
    const uint32_t* keep = mask.first + y * mask.stride;
    // With in 0x112233, out 0x445566 and a mask of 0xFF0000, the result is 0x115566: red from the
    // source, the rest from the old pixel.
    for (int x = 0; x < width; ++x) out[x] = (in[x] & keep[x]) | (out[x] & ~keep[x]);
  }
}

void CopyBlockScalar(PixelBlock dst, ConstPixelBlock src, int width, int height) {
  // Going row by row leaves the pixels between the end of one row and the start of the next
  // untouched when the stride is larger than the width.
  for (int y = 0; y < height; ++y)
    CopyRow(dst.first + y * dst.stride, src.first + y * src.stride, width);
}

void BlendBlockScalar(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t alpha) {
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* top = src.first + y * src.stride;
    for (int x = 0; x < width; ++x) out[x] = BlendPixel(top[x], out[x], alpha);
  }
}

void BlendBlockMaskedScalar(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                            int height, uint32_t alpha) {
  for (int y = 0; y < height; ++y) {
    uint32_t* out = dst.first + y * dst.stride;
    const uint32_t* top = src.first + y * src.stride;
    const uint32_t* keep = mask.first + y * mask.stride;
    // The blend is computed for masked-out pixels too and then discarded by the mask, so src must
    // be readable over the whole block.
    for (int x = 0; x < width; ++x)
      out[x] = (BlendPixel(top[x], out[x], alpha) & keep[x]) | (out[x] & ~keep[x]);
  }
}

void BlendRowPerPixelScalar(uint32_t* dst, const uint32_t* src, const uint8_t* alphas, int count) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], alphas[i]);
}

}  // namespace kolvane
