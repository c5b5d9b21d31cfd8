// What both SDL yardsticks of the frame benchmark load the same way: the
// field and object pictures from the game's BMP files (with the grid lines
// the game draws on its field images), surfaces made from the game's own
// built sprites, the text font, and the comparison of a finished picture
// with the game's frame. Used by peer_renderer.cpp and surface_peer.cpp.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "core/codes.h"
#include "core/game.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/platform.h"
#include "render/playfield.h"

namespace kolvane::bench {

inline constexpr int kPeerTextPixels = 21;  // 16 points at 96 dpi, as the scripted host reports
inline constexpr SDL_Color kPeerTimeColour{200, 40, 40, 255};

struct FileTexture {
  int quad;  // the game's quad number
  std::string path;
  bool gridLines;
};

inline constexpr int kPeerQuadSlots = 12;  // quads 1..11
// Every field's picture of the table, the threat overlay and the arrows.
std::vector<FileTexture> PeerQuadFiles();

// Calls draw(quad, x, y, alpha) for every field of every map layer, in the
// game's order: terrain, objects, the threat overlay (when shown), arrows.
// quad is 0 where a field has nothing on that layer.
template <typename Draw>
void ForEachPeerField(const GameState& s, Draw draw) {
  const auto each = [&](auto quadOf) {
    for (int x = 0; x < kMapSize; ++x)
      for (int y = 0; y < kMapSize; ++y) {
        int alpha = 255;
        const int quad = quadOf(s.map.cell(x, y), alpha);
        draw(quad, x * kFieldPixels - s.scrollX, y * kFieldPixels - s.scrollY, alpha);
      }
  };
  each([](const MapCell& c, int&) {
    const TerrainKind* kind = FindTerrain(c.terrain);
    return kind == nullptr ? 0 : kind->look.quad;
  });
  each([](const MapCell& c, int&) {
    const ObjectKind* kind = FindObject(c.object);
    return kind == nullptr ? 0 : kind->look.quad;
  });
  if (s.showRange == 1)
    each([](const MapCell& c, int& alpha) {
      alpha = ThreatAlpha(c.threat);
      return c.threat >= 1 ? IdNumber(kThreatQuad) : 0;
    });
  each([](const MapCell& c, int& alpha) {
    alpha = kArrowAlpha;
    return IdNumber(ArrowQuad(c.arrow));
  });
}

// Starts SDL_ttf once and makes the 800 x 600 RGB888 surface a yardstick
// draws into, or nullptr (SDL_GetError says why).
SDL_Surface* OpenPeerTarget();
// The game's text face at the size the scripted host draws it, or nullptr
// when fontconfig knows no file for it; the time text is then left out.
TTF_Font* OpenPeerFont();
// A game picture as an RGB888 surface, or nullptr.
SDL_Surface* LoadPeerBmp(const std::string& gamePath);

// The game's packed colour in a surface's own pixel format.
inline Uint32 MapColour(const SDL_PixelFormat* format, Colour colour) {
  return SDL_MapRGB(format, static_cast<Uint8>(RedOf(colour)), static_cast<Uint8>(GreenOf(colour)),
                    static_cast<Uint8>(BlueOf(colour)));
}
// The same four lines the game draws on its field images.
void DrawPeerGridLines(SDL_Surface* surface);
// A copy of the pixels as an RGB888 surface, or nullptr.
SDL_Surface* PeerSurfaceFrom(const PixelBuffer& pixels);
// The font file fontconfig picks for the family, or "".
std::string MatchPeerFontFile(const char* family);
// Share of pixels, 0..1, whose channels differ by more than 3 (the two sides
// may round a blend differently); 1 when the sizes differ.
double PeerDifference(const SDL_Surface* peer, const PixelBuffer& frame);
// Writes the frame as "ours.bmp" and the peer's picture as NAME into FOLDER.
bool SavePeerFrames(const SDL_Surface* peer, const PixelBuffer& frame, const std::string& folder,
                    const std::string& name);

}  // namespace kolvane::bench
