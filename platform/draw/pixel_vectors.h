// Sixteen pixels at once, for the drawing kernels (pixel_rows.cpp,
// composite_rows.cpp) and the present's row signatures (frame_upload.cpp):
// GCC's portable vector types, which the compiler turns into AVX-512, AVX2 or
// SSE2 instructions as each clone of a kernel requires. Include it only in
// a kernel's .cpp file: it also sets how the kernels are built.
#pragma once

#include <cstdint>
#include <cstring>

// The hot kernels are built for AVX-512, AVX2 and the baseline, and the
// loader picks the best one for the processor: a full playfield frame blends
// about two million pixels.
// Not under ThreadSanitizer: the loader runs the clone resolver before the
// sanitizer is set up, and the instrumented resolver crashes there.
// The kernel tests build the kernels once per instruction set instead, one
// set of instructions per build (KOLVANE_KERNEL_ONE_CLONE, with the target in
// KOLVANE_KERNEL_TARGET or none for the baseline), so that each clone can be
// called directly on any processor that runs it (tests/CMakeLists.txt).
#if defined(KOLVANE_KERNEL_ONE_CLONE) && defined(KOLVANE_KERNEL_TARGET)
#define KOLVANE_VECTOR_KERNEL __attribute__((target(KOLVANE_KERNEL_TARGET)))
#elif defined(KOLVANE_KERNEL_ONE_CLONE)
#define KOLVANE_VECTOR_KERNEL
#elif defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__)
#define KOLVANE_VECTOR_KERNEL __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define KOLVANE_VECTOR_KERNEL
#endif

// The 64-byte vector helpers below are inlined into every kernel and never
// cross a library boundary, so the note that their calling convention
// depends on AVX-512 does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kolvane::vectors {

using Pixels16 = uint32_t __attribute__((vector_size(64)));
using Lanes32 = uint16_t __attribute__((vector_size(64)));
constexpr int kVectorPixels = 16;

[[gnu::always_inline]] inline Pixels16 Load16(const uint32_t* from) {
  Pixels16 v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void Store16(uint32_t* to, Pixels16 v) {
  std::memcpy(to, &v, sizeof v);
}

// BlendChannel on channels spread one per 16-bit lane (0x00RR00BB or
// 0x000000GG per pixel): every product and sum fits the lane. The division
// is exact; the compiler makes it a multiply-high and a shift.
[[gnu::always_inline]] inline Lanes32 BlendLanes(Lanes32 top, Lanes32 bottom, uint16_t alpha,
                                                 uint16_t inverse) {
  const Lanes32 sum = top * alpha + bottom * inverse + 127;
  return sum / 255;
}

// Red and blue share one 32-bit word per pixel, one per 16-bit lane, and green
// takes another, so each 16 pixels need just four 16-bit multiplies. Same
// result as BlendPixel.
[[gnu::always_inline]] inline Pixels16 Blend16(Pixels16 top, Pixels16 bottom, uint16_t alpha,
                                               uint16_t inverse) {
  const auto rb = (Pixels16)BlendLanes((Lanes32)(top & 0xFF00FFu), (Lanes32)(bottom & 0xFF00FFu),
                                       alpha, inverse);
  const auto g = (Pixels16)BlendLanes((Lanes32)((top >> 8) & 0xFFu),
                                      (Lanes32)((bottom >> 8) & 0xFFu), alpha, inverse);
  return rb | (g << 8);
}

// 16 key bits (composite_rows.h) from bit position `bit` of a row: three
// bytes always suffice.
[[gnu::always_inline]] inline uint32_t Bits16(const uint8_t* row, int64_t bit) {
  const uint8_t* at = row + (bit >> 3);
  const uint32_t word =
      at[0] | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16);
  return (word >> (bit & 7)) & 0xFFFFu;
}

// All ones in the lanes whose bit is set.
[[gnu::always_inline]] inline Pixels16 LaneMask(uint32_t bits) {
  const Pixels16 lane = {1u << 0,  1u << 1,  1u << 2,  1u << 3, 1u << 4,  1u << 5,
                         1u << 6,  1u << 7,  1u << 8,  1u << 9, 1u << 10, 1u << 11,
                         1u << 12, 1u << 13, 1u << 14, 1u << 15};
  return (Pixels16)((lane & bits) != 0);
}

}  // namespace kolvane::vectors
