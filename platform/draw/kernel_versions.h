// The builds of a vector kernel, one per instruction set (pixel_vectors.h
// makes them), and the scalar build beside them. Which one draws is decided
// once, at start-up, by the self-check (kernel_selfcheck.h); the kernel
// tests call every one the processor runs, so that each build is checked on
// any machine that can run it, not only the one picked here.
#pragma once

#include <array>

namespace kolvane {

// kWideOnBaseline is the AVX-512 build's 16-lane code compiled for the
// baseline's instructions: never picked to draw, but runnable everywhere,
// so the tests check the 16-lane code on processors without AVX-512 too.
// kScalar is the plain per-pixel code every vector build is checked
// against; it has no entry in a KernelVersions table (draw_kernels.h).
enum class VectorIsa { kAvx512, kAvx2, kBaseline, kWideOnBaseline, kScalar };

// "x86-64-v4", "avx2", "baseline", "wide-baseline" or "scalar".
const char* VectorIsaName(VectorIsa isa);

// Where the build stands in the order the self-check tries them: 3 for
// x86-64-v4 down to 0 for scalar; the wide-baseline build stands with the
// baseline.
int VectorIsaRank(VectorIsa isa);

// Whether this processor runs `isa`'s build, and whether that build really
// uses its instructions (not so on other compilers and processors, where
// every build is the baseline's code).
bool CpuRuns(VectorIsa isa);

template <typename Kernel>
struct KernelVersion {
  VectorIsa isa;
  Kernel run;
};

// Widest first, the tests' kWideOnBaseline last.
template <typename Kernel>
using KernelVersions = std::array<KernelVersion<Kernel>, 4>;

// The widest instruction set this processor runs a build for; never
// kWideOnBaseline.
VectorIsa WidestVectorIsa();

// The build for `isa`, which must be one of the table's (not kScalar).
template <typename Kernel>
Kernel VersionFor(const KernelVersions<Kernel>& versions, VectorIsa isa) {
  for (const auto& version : versions)
    if (version.isa == isa) return version.run;
  return versions.back().run;
}

}  // namespace kolvane
