/*
 * Loads pictures and a font through SDL, SDL_ttf and fontconfig, and measures a finished surface
 * against a PixelBuffer. Every surface handed out is RGB888, so the comparison can read both sides
 * as 32-bit pixels with their channels at the same shifts. The caller owns the surfaces and the
 * font it gets; a failure comes back as nullptr or an empty string.
 */
#include "bench/peer_assets.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>

#include "assets/catalogue.h"
#include "core/codes.h"
#include "platform/c_handle.h"
#include "platform/draw/frame_size.h"
#include "platform/files/data_paths.h"

namespace kolvane::bench {

std::vector<FileTexture> PeerQuadFiles() {
  std::vector<FileTexture> files;
  for (const TerrainKind& kind : kTerrainKinds)
    files.push_back({kind.look.quad, GamePicture(kind.look.picture), kind.look.gridLines});
  for (const ObjectKind& kind : kObjectKinds)
    files.push_back({kind.look.quad, GamePicture(kind.look.picture), kind.look.gridLines});
  files.push_back({IdNumber(kThreatQuad), GamePicture(kThreatPicture), false});
  for (const PictureSprite& arrow : kArrowPictures)
    files.push_back({IdNumber(arrow.quad), GamePicture(arrow.picture), false});
  return files;
}

SDL_Surface* LoadPeerBmp(const std::string& gamePath) {
  SDL_Surface* loaded = SDL_LoadBMP(GamePath(gamePath).c_str());
  if (loaded == nullptr) return nullptr;
  // The BMP keeps its file's own pixel format until this conversion, which makes a second surface;
  // the first is freed whether or not that worked.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

// Those at 50 fall outside a 50 x 50 image.
void DrawPeerGridLines(SDL_Surface* surface) {
  const Uint32 line = SDL_MapRGB(surface->format, 10, 10, 10);
  const SDL_Rect rects[] = {{0, 0, 1, 51}, {50, 0, 1, 51}, {0, 0, 51, 1}, {0, 50, 51, 1}};
  for (const SDL_Rect& r : rects) SDL_FillRect(surface, &r, line);
}

SDL_Surface* PeerSurfaceFrom(const PixelBuffer& pixels) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGB888);
  if (s == nullptr) return nullptr;
  // Copied row by row because the surface's pitch may be wider than width * 4 bytes.
  for (int y = 0; y < pixels.height; ++y)
    SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels.Row(y),
               static_cast<size_t>(pixels.width) * 4);
  return s;
}

std::string MatchPeerFontFile(const char* family) {
  std::string path;
  using PatternHandle = CHandle<FcPattern, FcPatternDestroy>;
  const PatternHandle pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family)));
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  // The string belongs to the match, so it is copied into path before the handle goes.
  if (match != nullptr && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  return path;
}

double PeerDifference(const SDL_Surface* s, const PixelBuffer& frame) {
  if (s == nullptr || frame.width != s->w || frame.height != s->h) return 1.0;
  constexpr int kTolerance = 3;
  long differing = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* peerRow =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    const uint32_t* ourRow = frame.Row(y);
    for (int x = 0; x < s->w; ++x) {
      // Shifts 0, 8 and 16 visit the three colour channels; the top byte is unused in RGB888 and
      // is ignored.
      for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((peerRow[x] >> shift) & 0xFF);
        const int b = static_cast<int>((ourRow[x] >> shift) & 0xFF);
        // 100 against 103 passes and 100 against 104 does not. The break counts a pixel once
        // however many channels differ, which keeps the share within 1.
        if (std::abs(a - b) > kTolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(s->w) * s->h);
}

bool SavePeerFrames(const SDL_Surface* peer, const PixelBuffer& frame, const std::string& folder,
                    const std::string& name) {
  SDL_Surface* ours = PeerSurfaceFrom(frame);
  // The checks stop at the first failure, so ours.bmp may already be written when this is false.
  const bool saved =
      ours != nullptr && peer != nullptr &&
      SDL_SaveBMP(ours, (folder + "/ours.bmp").c_str()) == 0 &&
      SDL_SaveBMP(const_cast<SDL_Surface*>(peer), (folder + "/" + name).c_str()) == 0;
  if (ours != nullptr) SDL_FreeSurface(ours);
  return saved;
}

SDL_Surface* OpenPeerTarget() {
  static std::once_flag ttfOnce;
  // OpenPeerFont relies on this start of SDL_ttf, so the target has to be opened first.
  std::call_once(ttfOnce, [] { TTF_Init(); });
  return SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_RGB888);
}

TTF_Font* OpenPeerFont() {
  const std::string fontFile = MatchPeerFontFile(kFontFace);
  // SDL_ttf takes points at 72 dpi by default, where one point is one pixel.
  return fontFile.empty() ? nullptr : TTF_OpenFont(fontFile.c_str(), kPeerTextPixels);
}

}  // namespace kolvane::bench
