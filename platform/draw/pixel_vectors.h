// Pixels a vector register at a time, for the vector kernels (pixel_rows.cpp,
// composite_rows.cpp, composite_stack.cpp): GCC's
// portable vector types at the width of the instruction set each build of a
// kernel is for, 16 pixels for AVX-512, 8 for AVX2 and 4 for the baseline
// (SSE2). Include it only in a kernel's .cpp file.
//
// The width follows the instruction set on purpose. GCC splits a vector
// wider than the registers into register-sized pieces, and does that badly
// for casts between lane sizes, broadcasts and lane comparisons: 16-pixel
// vectors made the AVX2 frame ten times slower than the AVX-512 one.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/draw/kernel_versions.h"

// Each kernel is a template on its lane count, built once per instruction
// set by KOLVANE_KERNEL_VERSIONS below; `flatten` pulls the template and the
// helpers into each build, so they are compiled for that build's
// instructions. Not on other compilers or processors: every build is then
// the baseline's code.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KOLVANE_TARGET_AVX512 __attribute__((target("arch=x86-64-v4"), flatten))
#define KOLVANE_TARGET_AVX2 __attribute__((target("avx2"), flatten))
#else
#define KOLVANE_TARGET_AVX512 __attribute__((flatten))
#define KOLVANE_TARGET_AVX2 __attribute__((flatten))
#endif

// Defines the builds of a kernel, Name##Avx512, Name##Avx2 and
// Name##Baseline, each calling Body<lanes> with the arguments it was given,
// the tests' Name##WideOnBaseline, and the table of them, Name##Versions
// (kernel_versions.h). Params and Args
// are whole parenthesised lists and Body a template's name, so they cannot
// be put in parentheses of their own.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KOLVANE_KERNEL_VERSIONS(Name, Body, Params, Args)               \
  namespace {                                                           \
  KOLVANE_TARGET_AVX512 void Name##Avx512 Params {                      \
    Body<16> Args;                                                      \
  }                                                                     \
  KOLVANE_TARGET_AVX2 void Name##Avx2 Params {                          \
    Body<8> Args;                                                       \
  }                                                                     \
  __attribute__((flatten)) void Name##Baseline Params {                 \
    Body<4> Args;                                                       \
  }                                                                     \
  __attribute__((flatten)) void Name##WideOnBaseline Params {           \
    Body<16> Args;                                                      \
  }                                                                     \
  }                                                                     \
  const KernelVersions<decltype(&Name##Baseline)>& Name##Versions() {   \
    static const KernelVersions<decltype(&Name##Baseline)> versions = { \
        {{VectorIsa::kAvx512, Name##Avx512},                            \
         {VectorIsa::kAvx2, Name##Avx2},                                \
         {VectorIsa::kBaseline, Name##Baseline},                        \
         {VectorIsa::kWideOnBaseline, Name##WideOnBaseline}}};          \
    return versions;                                                    \
  }
// NOLINTEND(bugprone-macro-parentheses)

// The vector helpers are inlined into every kernel and never cross a
// library boundary, so the note that their calling convention depends on
// AVX or AVX-512 does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kolvane::vectors {

template <int N>
struct Lanes {
  typedef uint32_t Pixels __attribute__((vector_size(4 * N)));
  typedef int32_t Signed __attribute__((vector_size(4 * N)));
  typedef uint16_t Halves __attribute__((vector_size(4 * N)));
  static constexpr uint32_t kAll = (1u << N) - 1;  // a key bit per lane, all set
};

template <int N>
using Pixels = typename Lanes<N>::Pixels;

template <int N>
[[gnu::always_inline]] inline Pixels<N> Load(const uint32_t* from) {
  Pixels<N> v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

template <int N>
[[gnu::always_inline]] inline void Store(uint32_t* to, Pixels<N> v) {
  std::memcpy(to, &v, sizeof v);
}

// BlendChannel on channels spread one per 16-bit lane (0x00RR00BB or
// 0x000000GG per pixel): every product and sum fits the lane. The division
// is exact; the compiler makes it a multiply-high and a shift.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::Halves BlendLanes(typename Lanes<N>::Halves top,
                                                                   typename Lanes<N>::Halves bottom,
                                                                   uint16_t alpha,
                                                                   uint16_t inverse) {
  const typename Lanes<N>::Halves sum = top * alpha + bottom * inverse + 127;
  return sum / 255;
}

// Red and blue share one 32-bit word per pixel, one per 16-bit lane, and green
// takes another, so each vector needs just four 16-bit multiplies. Same
// result as BlendPixel.
template <int N>
[[gnu::always_inline]] inline Pixels<N> Blend(Pixels<N> top, Pixels<N> bottom, uint16_t alpha,
                                              uint16_t inverse) {
  using Halves = typename Lanes<N>::Halves;
  const auto rb = (Pixels<N>)BlendLanes<N>((Halves)(top & 0xFF00FFu), (Halves)(bottom & 0xFF00FFu),
                                           alpha, inverse);
  const auto g = (Pixels<N>)BlendLanes<N>((Halves)((top >> 8) & 0xFFu),
                                          (Halves)((bottom >> 8) & 0xFFu), alpha, inverse);
  return rb | (g << 8);
}

// N key bits (composite_rows.h) from bit position `bit` of a row, read as
// one little-endian word: the three spare bytes at the end of every key bit
// row keep the word inside the row's bytes wherever `bit` lies in the row.
template <int N>
[[gnu::always_inline]] inline uint32_t Bits(const uint8_t* row, int64_t bit) {
  uint32_t word;
  std::memcpy(&word, row + (bit >> 3), sizeof word);
  if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) word = __builtin_bswap32(word);
  return (word >> (bit & 7)) & Lanes<N>::kAll;
}

// All ones in the lanes whose bit is set.
template <int N>
[[gnu::always_inline]] inline Pixels<N> LaneMask(uint32_t bits) {
  Pixels<N> lane;
  for (int i = 0; i < N; ++i) lane[i] = 1u << i;
  return (Pixels<N>)((lane & bits) != 0);
}

// `top` in the lanes whose bit is set, `bottom` in the others. With AVX2 the
// bits are shifted to the top of their lanes and a blend picks by the top
// bit alone; AVX-512 tests the bits straight into a mask register, and SSE2
// has no per-lane shift, so both of those go through LaneMask.
template <int N>
[[gnu::always_inline]] inline Pixels<N> Select(uint32_t bits, Pixels<N> top, Pixels<N> bottom) {
  if constexpr (N == 8) {
    using Signed = typename Lanes<N>::Signed;
    const Pixels<N> toTop = {31, 30, 29, 28, 27, 26, 25, 24};
    return (Signed)((Pixels<N>{} + bits) << toTop) < 0 ? top : bottom;
  } else {
    const Pixels<N> keep = LaneMask<N>(bits);
    return (top & keep) | (bottom & ~keep);
  }
}

}  // namespace kolvane::vectors
