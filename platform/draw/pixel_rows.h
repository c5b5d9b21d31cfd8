// Row kernels and clipping shared by every drawing operation of the canvas.
// All pixels are 0x00RRGGBB. The kernels work on one row at a time over plain
// uint32_t arrays so the compiler can vectorise them; clipping happens once per
// drawing (ClipSpan), never per pixel.
#pragma once

#include <cstdint>

#include "platform/draw/kernel_versions.h"

namespace kolvane {

// The visible part of one axis of a drawing: `count` pixels from target
// position `target` on, which are the drawing's own pixels from `offset` on.
// Offsets are 64-bit because a drawing may start far outside its target.
struct Span {
  int target = 0;
  int64_t offset = 0;
  int count = 0;
};

// Clips [position, position + size) to [0, limit). False when nothing is left.
// Safe for any int position and size (the sum is taken in 64 bits).
bool ClipSpan(int64_t position, int64_t size, int limit, Span& span);

// One channel of alpha * top + (1 - alpha) * bottom, alpha 0..255, rounded to
// nearest: (a * top + (255 - a) * bottom + 127) / 255. Alpha 255 gives top
// exactly, alpha 0 gives bottom exactly. The reference for BlendPixel.
constexpr uint32_t BlendChannel(uint32_t top, uint32_t bottom, uint32_t alpha) {
  return (alpha * top + (255 - alpha) * bottom + 127) / 255;
}

// BlendChannel on all three channels at once. Division by 255 is done as
// (x + 1 + (x >> 8)) >> 8, exact for every sum the blend can produce, on red
// and blue side by side in one 32-bit word.
inline uint32_t BlendPixel(uint32_t top, uint32_t bottom, uint32_t alpha) {
  const uint32_t inverse = 255 - alpha;
  uint32_t rb = (top & 0xFF00FFu) * alpha + (bottom & 0xFF00FFu) * inverse + 0x7F007Fu;
  uint32_t g = (top & 0xFF00u) * alpha + (bottom & 0xFF00u) * inverse + 0x7F00u;
  rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  g = ((g + 0x100u + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
  return rb | g;
}

// dst = value.
void FillRow(uint32_t* dst, int count, uint32_t value);
// dst = src.
void CopyRow(uint32_t* dst, const uint32_t* src, int count);
// A block of `width` x `height` pixels inside a larger buffer: its first
// pixel and the distance between its rows, in pixels. The block kernels below
// take whole blocks so that a quad or a sprite costs one call, not one per row.
struct PixelBlock {
  uint32_t* first;
  int64_t stride;
};
struct ConstPixelBlock {
  const uint32_t* first;
  int64_t stride;
};

// The block kernels. Each has vector builds (kernel_versions.h) and a
// scalar twin, all with the very same result; the canvas draws with the
// build the self-check chose (draw_kernels.h), the tests run them all.
//
// dst = src where src is not the key colour.
using CopyBlockKeyedKernel = void (*)(PixelBlock dst, ConstPixelBlock src, int width, int height,
                                      uint32_t key);
// dst = src where mask is all ones, unchanged where it is zero. The mask has
// the source's layout.
using CopyBlockMaskedKernel = void (*)(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask,
                                       int width, int height);
// dst = src.
using CopyBlockKernel = void (*)(PixelBlock dst, ConstPixelBlock src, int width, int height);
// dst = BlendPixel(src, dst, alpha).
using BlendBlockKernel = void (*)(PixelBlock dst, ConstPixelBlock src, int width, int height,
                                  uint32_t alpha);
// dst = BlendPixel(src, dst, alpha) where mask is all ones.
using BlendBlockMaskedKernel = void (*)(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask,
                                        int width, int height, uint32_t alpha);
// dst = BlendPixel(src, dst, alphas[i]) with one alpha (0..255) per pixel.
using BlendRowPerPixelKernel = void (*)(uint32_t* dst, const uint32_t* src, const uint8_t* alphas,
                                        int count);

const KernelVersions<CopyBlockKeyedKernel>& CopyBlockKeyedVersions();
const KernelVersions<CopyBlockMaskedKernel>& CopyBlockMaskedVersions();
const KernelVersions<CopyBlockKernel>& CopyBlockVersions();
const KernelVersions<BlendBlockKernel>& BlendBlockVersions();
const KernelVersions<BlendBlockMaskedKernel>& BlendBlockMaskedVersions();
const KernelVersions<BlendRowPerPixelKernel>& BlendRowPerPixelVersions();

void CopyBlockKeyedScalar(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t key);
void CopyBlockMaskedScalar(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                           int height);
void CopyBlockScalar(PixelBlock dst, ConstPixelBlock src, int width, int height);
void BlendBlockScalar(PixelBlock dst, ConstPixelBlock src, int width, int height, uint32_t alpha);
void BlendBlockMaskedScalar(PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int width,
                            int height, uint32_t alpha);
void BlendRowPerPixelScalar(uint32_t* dst, const uint32_t* src, const uint8_t* alphas, int count);

}  // namespace kolvane
