// Which build of the kernels (draw_kernels.h) the game draws with. A build
// is compiled for instructions that no test machine may ever have run (none
// of ours has AVX-512), so the builds prove themselves where they are to
// run: before the first frame, each build the processor would pick draws a
// small fixed scene through every kernel it has, and must draw it bit for bit
// as the scalar twins do. A build that does not is never used, and the next
// narrower one is tried, down to scalar. The player may cap the choice with
// KOLVANE_KERNELS, for a processor that misbehaves in ways the scene does not
// show.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/draw/draw_kernels.h"

namespace kolvane {

// The environment variable that caps the choice.
inline constexpr const char* kKernelCapVariable = "KOLVANE_KERNELS";

// Where a rejected build or a cap that names no build is told: one line,
// starting "kolvane: ", without its newline.
using KernelReport = std::function<void(const std::string& line)>;

// The vector builds the game ships, widest first: x86-64-v4, avx2, baseline.
// The scalar build (DrawKernels{}) comes after them all.
std::vector<DrawKernels> ShippedVectorBuilds();

// The build a value of KOLVANE_KERNELS caps the choice at: "scalar",
// "baseline", "avx2" or "x86-64-v4". None for no value or an empty one; for
// any other value none either, and one line to `report`.
std::optional<VectorIsa> ParseKernelCap(const char* value, const KernelReport& report);

// The fixed scene drawn with `kernels`: the pixels every kernel left in its
// buffers, spare room after the rows included, one after another. Its blocks and layers are 1 to 37
// pixels wide, so each build ends rows in a partial vector and in a whole one; they take alpha 0,
// 255 and values between, key colours and key bits, stacks of one to four
// layers, and every copy of rows (plain, masked, keyed and a stack's).
// Builds that draw alike give equal scenes.
std::vector<uint32_t> DrawCheckScene(const DrawKernels& kernels);

// The first of `builds` (widest first) that the processor runs, stands no
// higher than `cap` (VectorIsaRank) and draws the check scene exactly as
// `scalar` does; `scalar` when none of them does. Each build that draws it
// otherwise is told to `report` in one line and is never used. Builds after
// the chosen one are not drawn, nor is any build when the cap is scalar.
DrawKernels ChooseKernels(std::span<const DrawKernels> builds, const DrawKernels& scalar,
                          std::optional<VectorIsa> cap, const KernelReport& report);

// This process's choice: ChooseKernels over ShippedVectorBuilds, capped by
// KOLVANE_KERNELS, its lines on stderr. Made by the first call (the first
// canvas, so before the first frame) and the same ever after; every canvas
// starts with it and the present signs rows with it. Tests and benchmarks
// that want another build give a canvas other kernels (Canvas::UseKernels).
const DrawKernels& CheckedKernels();

}  // namespace kolvane
