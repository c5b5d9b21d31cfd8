// The row kernels of the drawing core against their per-pixel rules, once
// for every build of them (kernel_versions.h) that this processor runs and
// for their scalar twins, which the self-check holds every build to, so
// each build is checked wherever it can run, whichever one the drawing core
// would pick here. Block widths cross the edges of every build's vectors and
// rows lie in wider buffers, so a vector that reads or writes past a row's
// end is caught.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/draw_kernels.h"

namespace kolvane {
namespace {

// The blend's rule channel by channel, from the reference BlendChannel.
uint32_t ReferenceBlend(uint32_t top, uint32_t bottom, uint32_t alpha) {
  uint32_t pixel = 0;
  for (int shift : {16, 8, 0})
    pixel |= BlendChannel((top >> shift) & 0xFF, (bottom >> shift) & 0xFF, alpha) << shift;
  return pixel;
}

constexpr uint32_t kKey = 0xFF00FF;
constexpr int kGap = 7;  // pixels between one row's end and the next row

struct Pixels {
  std::vector<uint32_t> dst, src, mask;
  std::vector<uint8_t> alphas;
};

// Buffers of height rows of width + kGap pixels: random colours, a tenth of
// the sources the key colour, masks all ones or all zeros.
Pixels MakePixels(int width, int height, std::mt19937& random) {
  const size_t size = static_cast<size_t>(width + kGap) * height;
  Pixels p{std::vector<uint32_t>(size), std::vector<uint32_t>(size), std::vector<uint32_t>(size),
           std::vector<uint8_t>(size)};
  for (size_t i = 0; i < size; ++i) {
    p.dst[i] = random() & 0xFFFFFF;
    p.src[i] = random() % 10 == 0 ? kKey : random() & 0xFFFFFF;
    p.mask[i] = random() % 2 == 0 ? 0xFFFFFFFFu : 0u;
    p.alphas[i] = static_cast<uint8_t>(random());
  }
  return p;
}

struct Kernel {
  const char* name;
  // Runs the kernel's build for the instruction set on the block width x
  // height at the start of the buffers.
  std::function<void(VectorIsa, Pixels&, int width, int height, uint32_t alpha)> run;
  // The pixel it must leave, from the pixel before and the inputs at i.
  std::function<uint32_t(const Pixels&, size_t i, uint32_t alpha)> expect;
  bool oneRow;  // takes a single row
};

PixelBlock Dst(Pixels& p, int width) {
  return {p.dst.data(), width + kGap};
}
ConstPixelBlock Src(const Pixels& p, int width) {
  return {p.src.data(), width + kGap};
}
ConstPixelBlock Mask(const Pixels& p, int width) {
  return {p.mask.data(), width + kGap};
}

const Kernel kKernels[] = {
    {.name = "CopyBlockKeyed",
     .run = [](VectorIsa isa, Pixels& p, int w, int h,
               uint32_t) { KernelsOf(isa).copyBlockKeyed(Dst(p, w), Src(p, w), w, h, kKey); },
     .expect = [](const Pixels& p, size_t i,
                  uint32_t) { return p.src[i] == kKey ? p.dst[i] : p.src[i]; },
     .oneRow = false},
    {.name = "CopyBlockMasked",
     .run =
         [](VectorIsa isa, Pixels& p, int w, int h, uint32_t) {
           KernelsOf(isa).copyBlockMasked(Dst(p, w), Src(p, w), Mask(p, w), w, h);
         },
     .expect = [](const Pixels& p, size_t i,
                  uint32_t) { return p.mask[i] != 0 ? p.src[i] : p.dst[i]; },
     .oneRow = false},
    {.name = "CopyBlock",
     .run = [](VectorIsa isa, Pixels& p, int w, int h,
               uint32_t) { KernelsOf(isa).copyBlock(Dst(p, w), Src(p, w), w, h); },
     .expect = [](const Pixels& p, size_t i, uint32_t) { return p.src[i]; },
     .oneRow = false},
    {.name = "BlendBlock",
     .run = [](VectorIsa isa, Pixels& p, int w, int h,
               uint32_t alpha) { KernelsOf(isa).blendBlock(Dst(p, w), Src(p, w), w, h, alpha); },
     .expect = [](const Pixels& p, size_t i,
                  uint32_t alpha) { return ReferenceBlend(p.src[i], p.dst[i], alpha); },
     .oneRow = false},
    {.name = "BlendBlockMasked",
     .run =
         [](VectorIsa isa, Pixels& p, int w, int h, uint32_t alpha) {
           KernelsOf(isa).blendBlockMasked(Dst(p, w), Src(p, w), Mask(p, w), w, h, alpha);
         },
     .expect =
         [](const Pixels& p, size_t i, uint32_t alpha) {
           return p.mask[i] != 0 ? ReferenceBlend(p.src[i], p.dst[i], alpha) : p.dst[i];
         },
     .oneRow = false},
    {.name = "BlendRowPerPixel",
     .run =
         [](VectorIsa isa, Pixels& p, int w, int, uint32_t) {
           KernelsOf(isa).blendRowPerPixel(p.dst.data(), p.src.data(), p.alphas.data(), w);
         },
     .expect = [](const Pixels& p, size_t i,
                  uint32_t) { return ReferenceBlend(p.src[i], p.dst[i], p.alphas[i]); },
     .oneRow = true},
};

class RowKernels : public ::testing::TestWithParam<VectorIsa> {};

TEST_P(RowKernels, EveryKernelFollowsItsPerPixelRuleAndStaysInsideItsBlock) {
  const VectorIsa isa = GetParam();
  if (!CpuRuns(isa))
    GTEST_SKIP() << "this processor does not run the " << VectorIsaName(isa) << " build";
  const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 64, 100};
  const uint32_t alphas[] = {0, 1, 70, 128, 254, 255};
  std::mt19937 random(20261218);
  for (const Kernel& kernel : kKernels) {
    for (int width : widths) {
      for (uint32_t alpha : alphas) {
        const int height = kernel.oneRow ? 1 : 3;
        Pixels p = MakePixels(width, height, random);
        const Pixels before = p;
        kernel.run(isa, p, width, height, alpha);
        int wrong = 0, spilled = 0;
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width + kGap; ++x) {
            const size_t i = static_cast<size_t>(y) * (width + kGap) + x;
            if (x < width) {
              wrong += p.dst[i] != kernel.expect(before, i, alpha);
            } else {
              spilled += p.dst[i] != before.dst[i];
            }
          }
        }
        EXPECT_EQ(wrong, 0) << kernel.name << " width " << width << " alpha " << alpha;
        EXPECT_EQ(spilled, 0) << kernel.name << " wrote past width " << width;
      }
    }
  }
}

// Test names take letters and digits only.
std::string BuildName(const ::testing::TestParamInfo<VectorIsa>& param) {
  std::string name = VectorIsaName(param.param);
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, RowKernels,
                         ::testing::Values(VectorIsa::kAvx512, VectorIsa::kAvx2,
                                           VectorIsa::kBaseline, VectorIsa::kWideOnBaseline,
                                           VectorIsa::kScalar),
                         BuildName);

}  // namespace
}  // namespace kolvane
