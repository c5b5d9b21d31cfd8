/*
 * Looks up one build's entry in each kernel's version table and gathers them into a single value,
 * so one argument settles the whole set.
 */
#include "platform/draw/draw_kernels.h"

namespace kolvane {

DrawKernels KernelsOf(VectorIsa build) {
  // Default member values already hold the scalar twins, so no table is consulted.
  if (build == VectorIsa::kScalar) return DrawKernels{};
  return DrawKernels{
      .build = build,
      .copyBlockKeyed = VersionFor(CopyBlockKeyedVersions(), build),
      .copyBlockMasked = VersionFor(CopyBlockMaskedVersions(), build),
      .copyBlock = VersionFor(CopyBlockVersions(), build),
      .blendBlock = VersionFor(BlendBlockVersions(), build),
      .blendBlockMasked = VersionFor(BlendBlockMaskedVersions(), build),
      .blendRowPerPixel = VersionFor(BlendRowPerPixelVersions(), build),
      .compositeLayer = VersionFor(CompositeLayerVersions(), build),
      .compositeStack = VersionFor(CompositeStackVersions(), build),
  };
}

}  // namespace kolvane
