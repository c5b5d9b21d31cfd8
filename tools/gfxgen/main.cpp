// kolvane-gfxgen OUTDIR: draws the game's pictures and writes them to
// OUTDIR/gfx/ and the desktop icons to OUTDIR/icons/hicolor/<N>x<N>/apps/.
// The output is the same, byte for byte, on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/image_writer.h"
#include "tools/gfxgen/art.h"

namespace {

using kolvane::PixelBuffer;

constexpr int kBackdropQuality = 90;
constexpr int kIconSizes[] = {48, 64, 128, 256};

// A file name paired with the function that draws it; the picture is made only when WriteGfx
// reaches the entry.
struct Output {
  const char* name;
  PixelBuffer (*make)();
};

// Each direction is one more quarter turn of the one before, so a change to MakeArrowUp carries
// through to all four arrows.
PixelBuffer ArrowRight() {
  return gfxgen::TurnClockwise(gfxgen::MakeArrowUp());
}
PixelBuffer ArrowDown() {
  return gfxgen::TurnClockwise(ArrowRight());
}
PixelBuffer ArrowLeft() {
  return gfxgen::TurnClockwise(ArrowDown());
}

const Output kBitmaps[] = {
    {"grass.bmp", gfxgen::MakeGrass},        {"wald.bmp", gfxgen::MakeForest},
    {"wasser.bmp", gfxgen::MakeWater},       {"gegner.bmp", gfxgen::MakeCannon},
    {"fort.bmp", gfxgen::MakeFort},          {"rot_klein.bmp", gfxgen::MakeThreatOverlay},
    {"start.bmp", gfxgen::MakeStartCamp},    {"wagen2.bmp", gfxgen::MakeWagonMarker},
    {"pfeil_oben.bmp", gfxgen::MakeArrowUp}, {"pfeil_rechts.bmp", ArrowRight},
    {"pfeil_unten.bmp", ArrowDown},          {"pfeil_links.bmp", ArrowLeft},
    {"wagen.bmp", gfxgen::MakeWagonIcon},
};

// Hands ok back unchanged, so callers can report a failure and fold it into their result in one
// expression.
bool Report(bool ok, const std::filesystem::path& path) {
  if (!ok) std::fprintf(stderr, "kolvane-gfxgen: cannot write %s\n", path.c_str());
  return ok;
}

bool WriteGfx(const std::filesystem::path& dir) {
  bool ok = true;
  for (const Output& output : kBitmaps) {
    const auto path = dir / output.name;
    // Report stands left of && so that a picture is still drawn and written after an earlier one
    // has failed.
    ok = Report(kolvane::WriteBmp24(path.string(), output.make()), path) && ok;
  }
  const auto backdrop = dir / "backgr1.jpg";
  // Tested before ok for the same reason: the backdrop is attempted even if a bitmap failed.
  return Report(kolvane::WriteJpeg(backdrop.string(), gfxgen::MakeBackdrop(), kBackdropQuality),
                backdrop) &&
         ok;
}

bool WriteIcons(const std::filesystem::path& root) {
  bool ok = true;
  for (int size : kIconSizes) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const auto dir = root / "icons" / "hicolor" / square / "apps";
    std::error_code error;
    // The error_code overload does not throw on a filesystem error, so the loop goes on to the
    // write, whose result Report checks.
    std::filesystem::create_directories(dir, error);
    std::vector<uint8_t> alpha;
    // Fills alpha as well, so it has to run before WritePng takes the channel.
    const PixelBuffer icon = gfxgen::MakeDesktopIcon(size, alpha);
    const auto path = dir / "kolvane.png";
    ok = Report(kolvane::WritePng(path.string(), icon, true, &alpha), path) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, distinct from the 1 that means some file could not be
  // written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolvane-gfxgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::error_code error;
  std::filesystem::create_directories(root / "gfx", error);
  // Both results are stored before they are combined; calling WriteIcons inside the && would skip
  // the icons whenever a picture failed.
  const bool gfx = WriteGfx(root / "gfx");
  const bool icons = WriteIcons(root);
  return gfx && icons ? 0 : 1;
}
