// kolvane-gfxgen OUTDIR: draws the game's pictures and writes them to
// OUTDIR/gfx/ and the desktop icons to OUTDIR/icons/hicolor/<N>x<N>/apps/.
// The output is the same, byte for byte, on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/catalogue.h"
#include "core/field_table.h"
#include "platform/image/image_writer.h"
#include "tools/gfxgen/art.h"

namespace {

using kolvane::PixelBuffer;

constexpr int kBackdropQuality = 90;
// MakeDesktopIcon draws each size separately and switches on its own thresholds: 128 and 256 get a
// second outline pass, 48 and 64 get one.
constexpr int kIconSizes[] = {48, 64, 128, 256};

// `name` only views text held elsewhere, and `make` is a plain function pointer, so a picture is
// drawn when WriteGfx calls it, not when the table is built.
struct Output {
  std::string_view name;
  PixelBuffer (*make)();
};

// The wrappers give each turn the argument-free signature that Output::make needs. TurnClockwise
// moves column x, row y to column 49 - y, row x, so the arrow tip near (25, 6) lands near (43,
// 25), pointing right.
PixelBuffer ArrowRight() {
  return gfxgen::TurnClockwise(gfxgen::MakeArrowUp());
}
PixelBuffer ArrowDown() {
  return gfxgen::TurnClockwise(ArrowRight());
}
// Three quarter turns in all, since each arrow is built from the one before it.
PixelBuffer ArrowLeft() {
  return gfxgen::TurnClockwise(ArrowDown());
}

using kolvane::FindObject;
using kolvane::FindTerrain;

// The art of every picture the game loads, under the names the game loads
// them by (core/field_table.h and assets/catalogue.h).
const Output kBitmaps[] = {
    {FindTerrain(kolvane::kGrass)->look.picture, gfxgen::MakeGrass},
    {FindTerrain(kolvane::kForest)->look.picture, gfxgen::MakeForest},
    {FindTerrain(kolvane::kWater)->look.picture, gfxgen::MakeWater},
    {FindObject(kolvane::kCannon)->look.picture, gfxgen::MakeCannon},
    {FindObject(kolvane::kFort)->look.picture, gfxgen::MakeFort},
    {kolvane::kThreatPicture, gfxgen::MakeThreatOverlay},
    {FindObject(kolvane::kStart)->look.picture, gfxgen::MakeStartCamp},
    {kolvane::kConvoyPicture, gfxgen::MakeWagonMarker},
    {kolvane::kArrowPictures[0].picture, gfxgen::MakeArrowUp},
    {kolvane::kArrowPictures[1].picture, ArrowRight},
    {kolvane::kArrowPictures[2].picture, ArrowDown},
    {kolvane::kArrowPictures[3].picture, ArrowLeft},
    {kolvane::kConvoyIconPicture, gfxgen::MakeWagonIcon},
};

// A field the table names but no art here draws would be missing from the
// game's files: say so rather than write an incomplete set.
bool EveryFieldHasArt() {
  bool ok = true;
  // The return leaves only this lambda, so one run names every missing picture instead of stopping
  // at the first.
  const auto check = [&](std::string_view picture) {
    for (const Output& output : kBitmaps)
      if (output.name == picture) return;
    // A string_view need not end in a null byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "kolvane-gfxgen: no art for %.*s\n", static_cast<int>(picture.size()),
                 picture.data());
    ok = false;
  };
  for (const kolvane::TerrainKind& kind : kolvane::kTerrainKinds) check(kind.look.picture);
  for (const kolvane::ObjectKind& kind : kolvane::kObjectKinds) check(kind.look.picture);
  return ok;
}

// Hands `ok` back unchanged so callers can report and accumulate in one expression.
bool Report(bool ok, const std::filesystem::path& path) {
  if (!ok) std::fprintf(stderr, "kolvane-gfxgen: cannot write %s\n", path.c_str());
  return ok;
}

bool WriteGfx(const std::filesystem::path& dir) {
  bool ok = true;
  for (const Output& output : kBitmaps) {
    const auto path = dir / output.name;
    // `ok` stands last: put first, one failure would short-circuit the && and skip the remaining
    // pictures.
    ok = Report(kolvane::WriteBmp24(path.string(), output.make()), path) && ok;
  }
  const auto backdrop = dir / kolvane::kMenuBackgroundPicture;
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
    std::filesystem::create_directories(dir, error);
    // Filled by MakeDesktopIcon with one opacity per pixel, so it belongs to this size's icon
    // alone.
    std::vector<uint8_t> alpha;
    const PixelBuffer icon = gfxgen::MakeDesktopIcon(size, alpha);
    const auto path = dir / "kolvane.png";
    ok = Report(kolvane::WritePng(path.string(), icon, true, &alpha), path) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolvane-gfxgen OUTDIR\n");
    return 2;
  }
  // Runs before any directory is created, so a gap in the table leaves the output untouched.
  if (!EveryFieldHasArt()) return 1;
  const std::filesystem::path root = argv[1];
  std::error_code error;
  std::filesystem::create_directories(root / "gfx", error);
  // Both results are stored before being combined, so the icons are still attempted when a picture
  // fails.
  const bool gfx = WriteGfx(root / "gfx");
  const bool icons = WriteIcons(root);
  return gfx && icons ? 0 : 1;
}
