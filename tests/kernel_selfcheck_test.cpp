// The choice of the kernels' build: a build that draws the check scene
// otherwise than the scalar twins is turned down, said so, and the next one
// is taken; KOLVANE_KERNELS caps the choice; and the whole game draws the
// same frames with the scalar kernels as with the build chosen here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/codes.h"
#include "platform/draw/kernel_selfcheck.h"
#include "shell/run_game.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

const DrawKernels& Baseline() {
  static const DrawKernels kernels = KernelsOf(VectorIsa::kBaseline);
  return kernels;
}

// ---- Builds that go wrong ----

// Each wrong build is the wide-baseline build (it runs on every processor)
// with one kernel that goes wrong in one case only, as a miscompiled or
// misexecuted vector would: the scene must reach every one of those cases.
struct WrongBuild {
  const char* fault;
  void (*breakOne)(DrawKernels& kernels);
};

const WrongBuild kWrongBuilds[] = {
    {"a plain copy leaves the last pixel of rows in a partial vector of four",
     [](DrawKernels& k) {
       k.copyBlock = [](PixelBlock dst, ConstPixelBlock src, int w, int h) {
         Baseline().copyBlock(dst, src, w - (w % 4 != 0 ? 1 : 0), h);
       };
     }},
    {"a keyed copy draws the key colour",
     [](DrawKernels& k) {
       k.copyBlockKeyed = [](PixelBlock dst, ConstPixelBlock src, int w, int h, uint32_t) {
         Baseline().copyBlock(dst, src, w, h);
       };
     }},
    {"a masked copy writes one pixel past the block",
     [](DrawKernels& k) {
       k.copyBlockMasked = [](PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int w,
                              int h) {
         Baseline().copyBlockMasked(dst, src, mask, w, h);
         dst.first[w] = src.first[w];
       };
     }},
    {"a blend at alpha 0 blends at 1",
     [](DrawKernels& k) {
       k.blendBlock = [](PixelBlock dst, ConstPixelBlock src, int w, int h, uint32_t alpha) {
         Baseline().blendBlock(dst, src, w, h, alpha == 0 ? 1 : alpha);
       };
     }},
    {"a masked blend at alpha 255 ignores the mask",
     [](DrawKernels& k) {
       k.blendBlockMasked = [](PixelBlock dst, ConstPixelBlock src, ConstPixelBlock mask, int w,
                               int h, uint32_t alpha) {
         if (alpha == 255) return Baseline().blendBlock(dst, src, w, h, alpha);
         Baseline().blendBlockMasked(dst, src, mask, w, h, alpha);
       };
     }},
    {"a blend by per-pixel alphas takes 255 for 254",
     [](DrawKernels& k) {
       k.blendRowPerPixel = [](uint32_t* dst, const uint32_t* src, const uint8_t* alphas, int n) {
         std::vector<uint8_t> changed(alphas, alphas + n);
         std::replace(changed.begin(), changed.end(), uint8_t{254}, uint8_t{255});
         Baseline().blendRowPerPixel(dst, src, changed.data(), n);
       };
     }},
    {"a keyed layer reads its key bits from the start of the byte",
     [](DrawKernels& k) {
       k.compositeLayer = [](uint32_t* dst, int64_t stride, const CompositeLayer& layer) {
         CompositeLayer shifted = layer;
         shifted.bits.firstBit &= ~7;
         Baseline().compositeLayer(dst, stride, shifted);
       };
     }},
    {"a layer between alphas blends as if opaque",
     [](DrawKernels& k) {
       k.compositeLayer = [](uint32_t* dst, int64_t stride, const CompositeLayer& layer) {
         CompositeLayer opaque = layer;
         if (opaque.alpha > 250) opaque.alpha = 255;
         Baseline().compositeLayer(dst, stride, opaque);
       };
     }},
    {"a lone bottom's copy leaves out the last partial vector",
     [](DrawKernels& k) {
       k.compositeStack = [](const CompositeStack* stacks, int count) {
         std::vector<CompositeStack> cut(stacks, stacks + count);
         for (CompositeStack& s : cut)
           if (s.count == 1) s.width = std::max(kStackMinWidth, s.width / 4 * 4);
         Baseline().compositeStack(cut.data(), count);
       };
     }},
    {"a stack's layer covers all rows, not only its own",
     [](DrawKernels& k) {
       k.compositeStack = [](const CompositeStack* stacks, int count) {
         std::vector<CompositeStack> all(stacks, stacks + count);
         std::vector<std::vector<StackLayer>> layers;
         for (CompositeStack& s : all) {
           layers.emplace_back(s.layers, s.layers + s.count);
           for (StackLayer& l : layers.back()) l.firstRow = 0, l.endRow = s.height;
         }
         for (size_t i = 0; i < all.size(); ++i) all[i].layers = layers[i].data();
         Baseline().compositeStack(all.data(), count);
       };
     }},
};

void PrintTo(const WrongBuild& build, std::ostream* out) {
  *out << build.fault;
}

class WrongBuildTest : public ::testing::TestWithParam<WrongBuild> {};

TEST_P(WrongBuildTest, IsTurnedDownInOneLineAndTheNextBuildDraws) {
  SCOPED_TRACE(GetParam().fault);
  DrawKernels wrong = KernelsOf(VectorIsa::kWideOnBaseline);
  GetParam().breakOne(wrong);
  const std::vector<DrawKernels> builds = {wrong, Baseline()};
  std::vector<std::string> lines;
  const DrawKernels chosen = ChooseKernels(builds, DrawKernels{}, std::nullopt,
                                           [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(chosen.build, VectorIsa::kBaseline);
  EXPECT_EQ(chosen.copyBlock, Baseline().copyBlock);
  EXPECT_EQ(chosen.compositeStack, Baseline().compositeStack);
  EXPECT_EQ(lines, std::vector<std::string>{"kolvane: the wide-baseline build of the drawing "
                                            "kernels draws wrongly on this processor and is not "
                                            "used"});
}

INSTANTIATE_TEST_SUITE_P(OneKernelWrong, WrongBuildTest, ::testing::ValuesIn(kWrongBuilds),
                         [](const ::testing::TestParamInfo<WrongBuild>& param) {
                           return "Fault" + std::to_string(param.index);
                         });

TEST(ChooseKernels, WhenEveryBuildIsWrongTheScalarKernelsDrawAndEachIsNamed) {
  DrawKernels wide = KernelsOf(VectorIsa::kWideOnBaseline), baseline = Baseline();
  kWrongBuilds[0].breakOne(wide);
  kWrongBuilds[3].breakOne(baseline);
  const std::vector<DrawKernels> builds = {wide, baseline};
  std::vector<std::string> lines;
  const DrawKernels chosen = ChooseKernels(builds, DrawKernels{}, std::nullopt,
                                           [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(chosen.build, VectorIsa::kScalar);
  EXPECT_EQ(chosen.copyBlock, CopyBlockScalar);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("the wide-baseline build"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("the baseline build"), std::string::npos) << lines[1];
}

// ---- The shipped builds ----

TEST(ChooseKernels, TheWidestShippedBuildThisProcessorRunsPassesUnremarked) {
  std::vector<std::string> lines;
  const DrawKernels chosen = ChooseKernels(ShippedVectorBuilds(), DrawKernels{}, std::nullopt,
                                           [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(chosen.build, WidestVectorIsa());
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(CheckedKernels().build, WidestVectorIsa());
  // The 16-lane code, which only the x86-64-v4 build draws with, checked
  // here in the build that runs it without AVX-512.
  EXPECT_EQ(DrawCheckScene(KernelsOf(VectorIsa::kWideOnBaseline)), DrawCheckScene(DrawKernels{}));
}

// ---- The cap ----

struct CapCase {
  const char* value;
  VectorIsa cap;  // what it names; kScalar for none
  bool known;
};

const CapCase kCaps[] = {
    {"scalar", VectorIsa::kScalar, true},
    {"baseline", VectorIsa::kBaseline, true},
    {"avx2", VectorIsa::kAvx2, true},
    {"x86-64-v4", VectorIsa::kAvx512, true},
    {"x86-64-v3", VectorIsa::kScalar, false},
    {"AVX2", VectorIsa::kScalar, false},
    {"wide-baseline", VectorIsa::kScalar, false},
    {"scalar ", VectorIsa::kScalar, false},
};

TEST(KernelCap, NamesABuildOrIsIgnoredWithOneLine) {
  for (const CapCase& c : kCaps) {
    std::vector<std::string> lines;
    const std::optional<VectorIsa> cap =
        ParseKernelCap(c.value, [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(cap.has_value(), c.known) << c.value;
    if (c.known) {
      EXPECT_EQ(*cap, c.cap) << c.value;
      EXPECT_TRUE(lines.empty()) << c.value;
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{std::string("kolvane: KOLVANE_KERNELS=") + c.value +
                                                " names no build of the drawing kernels "
                                                "(scalar, baseline, avx2, x86-64-v4): ignored"});
    }
  }
  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    int said = 0;
    EXPECT_FALSE(ParseKernelCap(none, [&](const std::string&) { ++said; }).has_value());
    EXPECT_EQ(said, 0);
  }
}

// A capped choice never draws a build above the cap: a wrong build there is
// not even named. Above what the processor runs, a cap changes nothing.
TEST(KernelCap, BuildsAboveTheCapAreNeverDrawn) {
  DrawKernels wrongAvx2 = KernelsOf(VectorIsa::kAvx2);
  kWrongBuilds[1].breakOne(wrongAvx2);
  DrawKernels wrongBaseline = Baseline();
  kWrongBuilds[1].breakOne(wrongBaseline);
  const std::vector<DrawKernels> builds = {wrongAvx2, wrongBaseline};
  int said = 0;
  const auto count = [&](const std::string&) { ++said; };
  EXPECT_EQ(ChooseKernels(builds, DrawKernels{}, VectorIsa::kScalar, count).build,
            VectorIsa::kScalar);
  EXPECT_EQ(said, 0);
  EXPECT_EQ(ChooseKernels(ShippedVectorBuilds(), DrawKernels{}, VectorIsa::kBaseline, count).build,
            VectorIsa::kBaseline);
  EXPECT_EQ(ChooseKernels(ShippedVectorBuilds(), DrawKernels{}, VectorIsa::kAvx512, count).build,
            WidestVectorIsa());
  EXPECT_EQ(said, 0);
}

// The process's own choice reads KOLVANE_KERNELS once; each case runs in a
// fresh process of its own, where nothing has chosen yet.
TEST(CheckedKernelsDeathTest, FollowTheCapInTheEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv(kKernelCapVariable, "scalar", 1);
        const Canvas canvas;
        std::exit(canvas.Kernels().build == VectorIsa::kScalar &&
                          CheckedKernels().copyBlock == CopyBlockScalar
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        ::setenv(kKernelCapVariable, "avx-512", 1);
        std::exit(CheckedKernels().build == WidestVectorIsa() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "^kolvane: KOLVANE_KERNELS=avx-512 names no build of the drawing kernels \\(scalar, "
      "baseline, avx2, x86-64-v4\\): ignored\n$");
}

// ---- The whole game ----

uint64_t FrameHash(const PixelBuffer& frame) {
  uint64_t hash = 14695981039346656037ull;
  for (uint32_t p : frame.pixels) hash = (hash ^ p) * 1099511628211ull;
  return hash;
}

// The hash of every frame a game presents on one script, given `kernels`
// (its own choice when none): the title menu, a level with the threat
// overlay on (blended quads), arrows laid, the view scrolled part-way over
// the fields, and the convoy on its way.
std::vector<uint64_t> PlayScript(const DrawKernels* kernels) {
  testing::DrivenGame g;
  if (kernels != nullptr) g.game.pf.canvas().UseKernels(*kernels);
  std::vector<uint64_t> frames;
  g.host().onPresent = [&](ScriptedHost&, const PixelBuffer& f) { frames.push_back(FrameHash(f)); };
  g.StartOn("levels/level3.map");
  g.host().Press(kKeyC);
  g.PlayUntil([] { return false; }, 2);
  g.host().Release(kKeyC);
  g.PlayUntil([] { return false; }, 2);
  for (int x = 2; x < 6; ++x) {
    g.PointAtField(x, 3);
    g.Click(kLeftButtonDown);
  }
  g.host().Press(kKeyRight);
  g.host().Press(kKeyDown);
  g.PlayUntil([] { return false; }, 7);  // 35 pixels: fields cut part-way
  g.host().Release(kKeyRight);
  g.host().Release(kKeyDown);
  g.host().Press(kKeySpace);
  g.PlayUntil([] { return false; }, 1);
  g.host().Release(kKeySpace);
  g.PlayUntil([] { return false; }, 120);
  return frames;
}

TEST(GameWithCappedKernels, DrawsEveryFrameAsWithItsOwnChoice) {
  int said = 0;
  const KernelReport count = [&](const std::string&) { ++said; };
  const DrawKernels scalar =
      ChooseKernels(ShippedVectorBuilds(), DrawKernels{}, ParseKernelCap("scalar", count), count);
  ASSERT_EQ(scalar.build, VectorIsa::kScalar);
  EXPECT_EQ(said, 0);
  ASSERT_NE(CheckedKernels().build, VectorIsa::kScalar);  // else both would draw alike anyway

  const std::vector<uint64_t> own = PlayScript(nullptr);
  ASSERT_GT(own.size(), 100u);
  EXPECT_EQ(PlayScript(&scalar), own);
  std::vector<uint64_t> distinct = own;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 10)
      << "the script drew too few different frames to compare";

  // The script draws through the kernels the canvas is given: with stacks
  // that lose their rows' last partial vector, its frames come out otherwise.
  DrawKernels wrong = CheckedKernels();
  wrong.compositeStack = [](const CompositeStack* stacks, int n) {
    std::vector<CompositeStack> cut(stacks, stacks + n);
    for (CompositeStack& stack : cut) stack.width = std::max(kStackMinWidth, stack.width - 3);
    CheckedKernels().compositeStack(cut.data(), n);
  };
  EXPECT_NE(PlayScript(&wrong), own);
}

}  // namespace
}  // namespace kolvane
