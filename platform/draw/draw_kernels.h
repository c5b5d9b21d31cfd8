// Every vector kernel of one build (kernel_versions.h), side by side: what
// the canvas draws with. The build is chosen
// once for all of them (kernel_selfcheck.h), so a frame never mixes builds.
#pragma once

#include "platform/draw/composite_rows.h"
#include "platform/draw/composite_stack.h"
#include "platform/draw/kernel_versions.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

struct DrawKernels {
  VectorIsa build = VectorIsa::kScalar;
  CopyBlockKeyedKernel copyBlockKeyed = CopyBlockKeyedScalar;
  CopyBlockMaskedKernel copyBlockMasked = CopyBlockMaskedScalar;
  CopyBlockKernel copyBlock = CopyBlockScalar;
  BlendBlockKernel blendBlock = BlendBlockScalar;
  BlendBlockMaskedKernel blendBlockMasked = BlendBlockMaskedScalar;
  BlendRowPerPixelKernel blendRowPerPixel = BlendRowPerPixelScalar;
  CompositeKernel compositeLayer = CompositeLayerScalar;
  StackKernel compositeStack = CompositeStackScalar;
};

// The kernels of `build`: the scalar twins for kScalar (the default value
// above), otherwise that build's entry of every kernel's table. Whether the
// processor runs it is the caller's question (CpuRuns).
DrawKernels KernelsOf(VectorIsa build);

}  // namespace kolvane
