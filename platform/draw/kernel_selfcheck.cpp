#include "platform/draw/kernel_selfcheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace kolvane {

namespace {

// The scene's pixels, key bits and alphas: the same in every run, so the
// scalar scene and a build's see the same inputs (xorshift32).
class SceneNoise {
 public:
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  uint32_t Pixel() { return Next() & 0xFFFFFFu; }
  // A source pixel: the key colour one time in four.
  uint32_t SourcePixel() { return Next() % 4 == 0 ? kKey : Pixel(); }
  static constexpr uint32_t kKey = 0;  // black, the game's key colour

 private:
  uint32_t state_ = 0x2545F491u;
};

// Widths shorter than a vector of each build, one whole 16-pixel vector, and
// ones that end in a partial vector of 4, 8 and 16 pixels.
constexpr int kWidths[] = {1, 3, 5, 12, 16, 21, 37};
constexpr int kWidest = 37;
constexpr uint32_t kBlockAlphas[] = {0, 1, 128, 254, 255};
constexpr uint32_t kLayerAlphas[] = {1, 128, 254, 255};  // a layer's alpha is 1..255
constexpr int kRows = 3;
// Room after each row: a build that wrote past a row's end shows there. The
// compositor's band buffer allows its kernel 16 pixels beyond the width.
constexpr int kSpare = 16;
constexpr int kStride = kWidest + kSpare;
constexpr size_t kBlockPixels = size_t{kStride} * kRows;

// The texture of layers and stacks: key bits one per pixel, row 0 all set,
// row 1 none (vectors that are all drawn and all key), the rest three in four.
constexpr int kTextureWidth = 40, kTextureHeight = 6;
constexpr int64_t kBitStride = (kTextureWidth + 7) / 8 + 3;  // three spare bytes

struct Texture {
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> bits;
};

Texture MakeTexture(SceneNoise& noise) {
  Texture t{std::vector<uint32_t>(size_t{kTextureWidth} * kTextureHeight),
            std::vector<uint8_t>(static_cast<size_t>(kBitStride * kTextureHeight), 0)};
  for (uint32_t& p : t.pixels) p = noise.Pixel();
  for (int y = 0; y < kTextureHeight; ++y)
    for (int x = 0; x < kTextureWidth; ++x)
      if (y == 0 || (y > 1 && noise.Next() % 4 != 0))
        t.bits[static_cast<size_t>(y * kBitStride + x / 8)] |= static_cast<uint8_t>(1u << (x % 8));
  return t;
}

std::vector<uint32_t> Pixels(SceneNoise& noise, size_t count) {
  std::vector<uint32_t> pixels(count);
  for (uint32_t& p : pixels) p = noise.Pixel();
  return pixels;
}

void Append(std::vector<uint32_t>& scene, const std::vector<uint32_t>& pixels) {
  scene.insert(scene.end(), pixels.begin(), pixels.end());
}

// Every block kernel at every width; the blends at every alpha. The keyed
// copy lands one pixel to the right of the plain one, starting off a vector's
// edge, and leaves the plain copy's pixels where it meets the key colour.
void DrawBlocks(const DrawKernels& k, std::vector<uint32_t>& scene) {
  SceneNoise noise;
  std::vector<uint32_t> src(kBlockPixels), mask(kBlockPixels);
  std::vector<uint8_t> alphas(kBlockPixels);
  for (size_t i = 0; i < kBlockPixels; ++i) {
    src[i] = noise.SourcePixel();
    mask[i] = noise.Next() % 2 == 0 ? ~0u : 0u;
    alphas[i] = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : static_cast<uint8_t>(noise.Next());
  }
  const ConstPixelBlock from{src.data(), kStride}, keep{mask.data(), kStride};
  for (int w : kWidths) {
    std::vector<uint32_t> dst = Pixels(noise, kBlockPixels);
    k.copyBlock({dst.data(), kStride}, from, w, kRows);
    k.copyBlockKeyed({dst.data() + 1, kStride}, from, w, kRows, SceneNoise::kKey);
    Append(scene, dst);
    dst = Pixels(noise, kBlockPixels);
    k.copyBlockMasked({dst.data(), kStride}, from, keep, w, kRows);
    Append(scene, dst);
    for (uint32_t alpha : kBlockAlphas) {
      dst = Pixels(noise, kBlockPixels);
      k.blendBlock({dst.data(), kStride}, from, w, kRows, alpha);
      Append(scene, dst);
      dst = Pixels(noise, kBlockPixels);
      k.blendBlockMasked({dst.data(), kStride}, from, keep, w, kRows, alpha);
      Append(scene, dst);
    }
    dst = Pixels(noise, kBlockPixels);
    k.blendRowPerPixel(dst.data(), src.data(), alphas.data(), w);
    Append(scene, dst);
  }
}

// Layers onto a band, keyed and not, at every width and alpha: once from
// column 3 of the texture (key bits from bit 3 of a byte), once against its
// bottom-right corner, so that a row's last vector would read past the
// texture's end.
void DrawLayers(const DrawKernels& k, const Texture& t, std::vector<uint32_t>& scene) {
  SceneNoise noise;
  for (int w : kWidths) {
    for (const auto& [x0, y0] :
         {std::pair{3, 0}, std::pair{kTextureWidth - w, kTextureHeight - kRows}}) {
      for (bool keyed : {false, true}) {
        for (uint32_t alpha : kLayerAlphas) {
          std::vector<uint32_t> band = Pixels(noise, kBlockPixels);
          CompositeLayer layer;
          layer.src = t.pixels.data() + static_cast<ptrdiff_t>(y0) * kTextureWidth + x0;
          layer.srcEnd = t.pixels.data() + t.pixels.size();
          layer.srcStride = kTextureWidth;
          if (keyed) layer.bits = {t.bits.data() + y0 * kBitStride, kBitStride, x0};
          layer.width = w;
          layer.height = kRows;
          layer.alpha = alpha;
          k.compositeLayer(band.data(), kStride, layer);
          Append(scene, band);
        }
      }
    }
  }
}

// Two calls of three stacks each, side by side on the same four frame rows:
// a lone bottom (the copy of a kept stack) and stacks of two to four layers,
// keyed and blended, some over part of the rows only.
void DrawStacks(const DrawKernels& k, const Texture& t, std::vector<uint32_t>& scene) {
  constexpr int kStackRows = 4, kFrameWidth = 100;
  constexpr int kStackWidths[] = {16, 21, 37};
  constexpr int kStackX[] = {0, 20, 45};
  constexpr int kLayerCounts[2][3] = {{1, 4, 2}, {4, 1, 3}};
  SceneNoise noise;
  const std::vector<uint32_t> bottom = Pixels(noise, size_t{kTextureWidth} * kStackRows);
  // Above the bottom: keyed and opaque, keyed and blended on rows 1 and 2,
  // blended without a key on rows 2 and 3.
  StackLayer layers[4] = {
      {bottom.data(), kTextureWidth, {}, 255, 0, kStackRows},
      {t.pixels.data() + 3, kTextureWidth, {t.bits.data(), kBitStride, 3}, 255, 0, kStackRows},
      {t.pixels.data(), kTextureWidth, {t.bits.data() + kBitStride, kBitStride, 0}, 128, 1, 3},
      {t.pixels.data() + 2, kTextureWidth, {}, 77, 2, kStackRows},
  };
  for (const auto& counts : kLayerCounts) {
    std::vector<uint32_t> frame = Pixels(noise, size_t{kFrameWidth} * kStackRows);
    CompositeStack stacks[3];
    for (int s = 0; s < 3; ++s)
      stacks[s] = {
          frame.data() + kStackX[s], kFrameWidth, kStackWidths[s], kStackRows, layers, counts[s]};
    k.compositeStack(stacks, 3);
    Append(scene, frame);
  }
}

void SayOnStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::vector<DrawKernels> ShippedVectorBuilds() {
  return {KernelsOf(VectorIsa::kAvx512), KernelsOf(VectorIsa::kAvx2),
          KernelsOf(VectorIsa::kBaseline)};
}

std::optional<VectorIsa> ParseKernelCap(const char* value, const KernelReport& report) {
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  for (VectorIsa isa :
       {VectorIsa::kScalar, VectorIsa::kBaseline, VectorIsa::kAvx2, VectorIsa::kAvx512})
    if (std::strcmp(value, VectorIsaName(isa)) == 0) return isa;
  report(std::string("kolvane: ") + kKernelCapVariable + "=" + value +
         " names no build of the drawing kernels (scalar, baseline, avx2, x86-64-v4): ignored");
  return std::nullopt;
}

std::vector<uint32_t> DrawCheckScene(const DrawKernels& kernels) {
  std::vector<uint32_t> scene;
  scene.reserve(size_t{64} * 1024);
  SceneNoise noise;
  const Texture texture = MakeTexture(noise);
  DrawBlocks(kernels, scene);
  DrawLayers(kernels, texture, scene);
  DrawStacks(kernels, texture, scene);
  return scene;
}

DrawKernels ChooseKernels(std::span<const DrawKernels> builds, const DrawKernels& scalar,
                          std::optional<VectorIsa> cap, const KernelReport& report) {
  std::vector<uint32_t> expected;  // the scalar scene, drawn when a build is first checked
  for (const DrawKernels& build : builds) {
    if (cap && VectorIsaRank(build.build) > VectorIsaRank(*cap)) continue;
    if (!CpuRuns(build.build)) continue;
    if (expected.empty()) expected = DrawCheckScene(scalar);
    if (DrawCheckScene(build) == expected) return build;
    report(std::string("kolvane: the ") + VectorIsaName(build.build) +
           " build of the drawing kernels draws wrongly on this processor and is not used");
  }
  return scalar;
}

const DrawKernels& CheckedKernels() {
  static const DrawKernels chosen = [] {
    const std::vector<DrawKernels> builds = ShippedVectorBuilds();
    const std::optional<VectorIsa> cap =
        ParseKernelCap(std::getenv(kKernelCapVariable), SayOnStderr);
    return ChooseKernels(builds, DrawKernels{}, cap, SayOnStderr);
  }();
  return chosen;
}

}  // namespace kolvane
