// The compositor's fast path for a stack of quads on one rectangle (a map
// field: terrain, object, overlay, arrow): the bottom quad is opaque and has
// no key pixels, so the stack alone decides every pixel of the rectangle.
// Its layers are combined in registers, a vector of pixels at a time, and each
// frame pixel is stored once, with no band buffer between the layers. Used
// by the quad compositor (band_compositing.cpp).
//
// Layers above the bottom follow the per-pixel rule of composite_rows.h:
// where the key bit is set, the pixel becomes the texture's pixel at alpha
// 255 and BlendPixel(texture, pixel, alpha) otherwise.
//
// The vector form and its scalar twin give the same result; the compositor
// uses the vector form, the tests run both on any machine.
#pragma once

#include <cstdint>

#include "platform/draw/composite_rows.h"
#include "platform/draw/kernel_versions.h"

namespace kolvane {

// Stacks narrower than this go through the band buffer instead: the vector
// form works in whole vectors (16 pixels at the widest) and lets the last one
// of a row overlap the one before it.
inline constexpr int kStackMinWidth = 16;
// Layers a stack holds at most, its bottom included; a field has four.
inline constexpr int kMaxStackLayers = 8;

// A layer covers the stack's columns in rows [firstRow, endRow) of it.
struct StackLayer {
  const uint32_t* src = nullptr;  // the texture pixel at the layer's first row
  int64_t srcStride = 0;
  KeyBits bits;          // the same; bits.first is nullptr for the bottom layer
  uint32_t alpha = 255;  // 1..255; 255 for the bottom layer
  int firstRow = 0;      // the bottom layer covers every row
  int endRow = 0;
};

struct CompositeStack {
  uint32_t* dst = nullptr;  // the rectangle's first frame pixel
  int64_t dstStride = 0;
  int width = 0;  // at least kStackMinWidth
  int height = 0;
  const StackLayer* layers = nullptr;  // bottom first
  int count = 0;                       // 1..kMaxStackLayers
};

// Composites `count` stacks that lie on the same frame rows (same first row,
// same height), row by row across all of them.
using StackKernel = void (*)(const CompositeStack* stacks, int count);

// The vector form: the build the self-check chose (CheckedKernels,
// kernel_selfcheck.h).
void CompositeStackVector(const CompositeStack* stacks, int count);
const KernelVersions<StackKernel>& CompositeStackVersions();
void CompositeStackScalar(const CompositeStack* stacks, int count);

}  // namespace kolvane
