/*
 * Gives each build its name, its rank and a test of whether the processor runs it. ParseKernelCap
 * matches the player's cap against the names, and ChooseKernels filters builds by rank before it
 * asks CpuRuns.
 */
#include "platform/draw/kernel_versions.h"

namespace kolvane {

const char* VectorIsaName(VectorIsa isa) {
  switch (isa) {
    case VectorIsa::kAvx512:
      return "x86-64-v4";
    case VectorIsa::kAvx2:
      return "avx2";
    case VectorIsa::kWideOnBaseline:
      return "wide-baseline";
    case VectorIsa::kScalar:
      return "scalar";
    case VectorIsa::kBaseline:
      break;
  }
  return "baseline";
}

int VectorIsaRank(VectorIsa isa) {
  switch (isa) {
    case VectorIsa::kAvx512:
      return 3;
    case VectorIsa::kAvx2:
      return 2;
    case VectorIsa::kScalar:
      return 0;
    case VectorIsa::kBaseline:
    case VectorIsa::kWideOnBaseline:
      break;
  }
  // Under a cap of avx2 (2), x86-64-v4 (3) is passed over while baseline (1) may still be tried.
  return 1;
}

bool CpuRuns(VectorIsa isa) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  // Fills in what __builtin_cpu_supports reads, which matters if this runs before static
  // constructors have.
  __builtin_cpu_init();
  switch (isa) {
    case VectorIsa::kAvx512:
      return __builtin_cpu_supports("x86-64-v4");
    case VectorIsa::kAvx2:
      return __builtin_cpu_supports("avx2");
    case VectorIsa::kBaseline:
    case VectorIsa::kWideOnBaseline:
    case VectorIsa::kScalar:
      break;
  }
  return true;
#else
  return isa == VectorIsa::kBaseline || isa == VectorIsa::kWideOnBaseline ||
         isa == VectorIsa::kScalar;
#endif
}

VectorIsa WidestVectorIsa() {
  // The order decides: the first that runs is returned, so the widest must come first.
  for (VectorIsa isa : {VectorIsa::kAvx512, VectorIsa::kAvx2})
    if (CpuRuns(isa)) return isa;
  return VectorIsa::kBaseline;
}

}  // namespace kolvane
