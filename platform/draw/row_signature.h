// The signature of a frame row, by which the present finds the rows that
// changed since the last one (platform/host/frame_upload.h). A vector kernel
// like the drawing ones, built and chosen with them (draw_kernels.h): a
// build that signed wrongly would leave changed rows unsent, an old picture
// on the screen.
#pragma once

#include <cstdint>

#include "platform/draw/kernel_versions.h"

namespace kolvane {

// A row's signature: 16 lanes, lane i a hash of the row's pixels at columns
// i, i + 16, i + 32 and so on. Each pixel enters its lane as
// lane = (lane ^ pixel) * odd constant, a one-to-one step, so a row that
// differs in a single pixel (or in a single lane) always gets another
// signature; rows differing in several lanes collide with odds of about one
// in 2^32 per lane.
struct RowSignature {
  static constexpr int kLanes = 16;
  uint32_t lanes[kLanes];
  bool operator==(const RowSignature&) const = default;
};

using SignRowKernel = void (*)(const uint32_t* row, int count, RowSignature& signature);

// The vector form and its scalar twin give the same signature. The vector
// form is the build the self-check chose (CheckedKernels, kernel_selfcheck.h).
RowSignature SignRowVector(const uint32_t* row, int count);
const KernelVersions<SignRowKernel>& SignRowVersions();
RowSignature SignRowScalar(const uint32_t* row, int count);
// SignRowScalar in the kernels' form, for the scalar build.
void SignRowScalarInto(const uint32_t* row, int count, RowSignature& signature);

}  // namespace kolvane
