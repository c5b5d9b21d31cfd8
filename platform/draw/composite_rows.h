// The kernel of the quad compositor (quad_batch.h): one layer of a batch of
// quads laid onto a block of the compositor's band buffer, in place. The
// band buffer lives in the first-level cache, so the layers of a band cost
// almost nothing until the band is stored into the frame once.
//
// A layer is a block of a quad texture's pixels, its key bits (one bit per
// pixel, set where the pixel is drawn; none when the texture has no key
// pixels) and one alpha: dst = src at alpha 255, BlendPixel(src, dst, alpha)
// otherwise, where the bit is set.
//
// Each kernel has a vector form and a scalar twin with the very same result;
// the compositor uses the vector form, the tests run both on any machine.
#pragma once

#include <cstdint>

#include "platform/draw/kernel_versions.h"

namespace kolvane {

// Key bits: row r of the block starts at bit `firstBit` of byte row
// `first + r * stride`. Rows carry three spare zero bytes at their end, so
// that the four bytes from the one holding any bit of the row can be read
// as one word.
struct KeyBits {
  const uint8_t* first = nullptr;  // nullptr: every pixel is drawn
  int64_t stride = 0;
  int firstBit = 0;
};

struct CompositeLayer {
  const uint32_t* src = nullptr;     // the block's first texture pixel
  const uint32_t* srcEnd = nullptr;  // the end of the texture's pixels
  int64_t srcStride = 0;
  KeyBits bits;
  int width = 0;
  int height = 0;
  uint32_t alpha = 255;  // 1..255
};

// dst rows are `dstStride` pixels apart and may be read and written up to 16
// pixels (a vector) beyond `width` (the band buffer has that much spare room); pixels
// beyond `width` keep their values.
using CompositeKernel = void (*)(uint32_t* dst, int64_t dstStride, const CompositeLayer& layer);

// The vector form: the build the self-check chose (CheckedKernels,
// kernel_selfcheck.h).
void CompositeLayerVector(uint32_t* dst, int64_t dstStride, const CompositeLayer& layer);
const KernelVersions<CompositeKernel>& CompositeLayerVersions();
void CompositeLayerScalar(uint32_t* dst, int64_t dstStride, const CompositeLayer& layer);

// Whether bit `bit` of the key bit row is set.
inline bool KeyBitSet(const uint8_t* row, int64_t bit) {
  return (row[bit >> 3] >> (bit & 7)) & 1u;
}

}  // namespace kolvane
