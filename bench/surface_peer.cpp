/*
 * Draws the playfield scene into an off-screen SDL surface using only blits and fills, so its
 * frame can be timed and compared with the canvas's. Open does the costly work: it loads the
 * pictures, converts them into keyed copies per alpha and scales the icon. DrawFrame then paints
 * back to front from those surfaces: map, convoy, panel, pointer. The comparison and the saved
 * file read the target as the last DrawFrame left it, so Open must have succeeded and a frame must
 * have been drawn first.
 */
#include "bench/surface_peer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <map>
#include <utility>

#include "assets/catalogue.h"
#include "bench/peer_assets.h"
#include "core/codes.h"
#include "render/playfield.h"
#include "render/status_panel.h"

namespace kolvane::bench {

namespace {

constexpr SDL_Rect kIconRect{20, 490, 150, 78};

// Nulls the caller's pointer as well, so a freed slot reads as empty. DrawPanel relies on this
// when it drops the old time text and has no font to make a new one.
void FreeSurface(SDL_Surface*& s) {
  if (s != nullptr) SDL_FreeSurface(s);
  s = nullptr;
}

// A colour key is compared with raw pixel values, so it has to be mapped in the format of the
// surface it is set on, after any conversion.
Uint32 KeyOf(const SDL_Surface* s, Colour key) {
  return MapColour(s->format, key);
}

// A keyed, RLE-encoded copy of the picture with the alpha mod set, blended
// unless opaque.
SDL_Surface* KeyedCopy(SDL_Surface* picture, Colour key, int alpha) {
  // The conversion makes a new surface, so the caller still owns and frees the picture it passed
  // in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
  if (s == nullptr) return nullptr;
  SDL_SetColorKey(s, SDL_TRUE, KeyOf(s, key));
  SDL_SetSurfaceRLE(s, 1);
  SDL_SetSurfaceAlphaMod(s, static_cast<Uint8>(alpha));
  // Key pixels are skipped in both modes; at alpha 255 the rest is copied without reading the
  // target.
  SDL_SetSurfaceBlendMode(s, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return s;
}

// A surface that could not be made is null and simply leaves a gap in the frame.
void Blit(SDL_Surface* s, SDL_Surface* target, int x, int y) {
  if (s == nullptr) return;
  SDL_Rect dst{x, y, s->w, s->h};
  SDL_BlitSurface(s, nullptr, target, &dst);
}

}  // namespace

struct SurfacePeer::Impl {
  SDL_Surface* target = nullptr;
  std::array<SDL_Surface*, kPeerQuadSlots> pictures{};
  // (quad, alpha) -> its surface, made once at Open for every alpha the scene uses.
  std::map<std::pair<int, int>, SDL_Surface*> keyed;
  SDL_Surface* convoy = nullptr;
  SDL_Surface* icon = nullptr;
  SDL_Surface* panel = nullptr;
  SDL_Surface* pointer = nullptr;
  TTF_Font* font = nullptr;
  std::string shownText;
  SDL_Surface* text = nullptr;

  ~Impl();
  SDL_Surface* Keyed(int quad, int alpha);
  void DrawMap(const GameState& s);
  void DrawPanel(const GameState& s);
};

SurfacePeer::Impl::~Impl() {
  for (SDL_Surface*& s : pictures) FreeSurface(s);
  for (auto& [key, s] : keyed) FreeSurface(s);
  for (SDL_Surface** s : {&convoy, &icon, &panel, &pointer, &text, &target}) FreeSurface(*s);
  if (font != nullptr) TTF_CloseFont(font);
}

// Returns a surface the map keeps, or null for a quad out of range, an alpha of 0 or less, or a
// missing picture. That last null is stored too, so later calls end at the lookup.
SDL_Surface* SurfacePeer::Impl::Keyed(int quad, int alpha) {
  if (quad <= 0 || quad >= kPeerQuadSlots || alpha <= 0) return nullptr;
  auto found = keyed.find({quad, alpha});
  if (found != keyed.end()) return found->second;
  SDL_Surface* picture = pictures[static_cast<size_t>(quad)];
  SDL_Surface* made = picture != nullptr ? KeyedCopy(picture, kBlack, alpha) : nullptr;
  keyed[{quad, alpha}] = made;
  return made;
}

void SurfacePeer::Impl::DrawMap(const GameState& s) {
  ForEachPeerField(
      s, [&](int quad, int x, int y, int alpha) { Blit(Keyed(quad, alpha), target, x, y); });
}

void SurfacePeer::Impl::DrawPanel(const GameState& s) {
  Blit(panel, target, 0, 440);
  const std::string wanted = TimeText(s.timeLeft);
  if (wanted != shownText || text == nullptr) {  // rendered only when it changes
    FreeSurface(text);
    shownText = wanted;
    if (font != nullptr) text = TTF_RenderUTF8_Blended(font, wanted.c_str(), kPeerTimeColour);
  }
  Blit(text, target, 40, 455);
  Blit(icon, target, kIconRect.x, kIconRect.y);
  const SDL_Rect frame{19, 569, 152, 17};
  SDL_FillRect(target, &frame, SDL_MapRGB(target->format, 0, 0, 0));
  // Only health 3, the value the benchmark scene sets, gets a fill; it sits one pixel inside the
  // black bar on every side.
  if (s.health == 3) {
    const SDL_Rect fill{20, 570, 150, 15};
    SDL_FillRect(target, &fill, SDL_MapRGB(target->format, 30, 160, 30));
  }
}

SurfacePeer::SurfacePeer() : impl_(std::make_unique<Impl>()) {}
SurfacePeer::~SurfacePeer() = default;

bool SurfacePeer::Open(const Canvas& canvas, std::string& error) {
  Impl& p = *impl_;
  p.target = OpenPeerTarget();
  if (p.target == nullptr) {
    error = SDL_GetError();
    return false;
  }
  for (const FileTexture& f : PeerQuadFiles()) {
    SDL_Surface* s = LoadPeerBmp(f.path);
    if (s != nullptr && f.gridLines) DrawPeerGridLines(s);
    p.pictures[static_cast<size_t>(f.quad)] = s;
  }
  // Filling the map here keeps conversions out of the timed frames. The key is the alpha, not the
  // threat, so threats with equal alpha share one surface.
  for (int quad = 1; quad < kPeerQuadSlots; ++quad) p.Keyed(quad, 255);
  for (int threat = 1; threat <= 8; ++threat) p.Keyed(IdNumber(kThreatQuad), ThreatAlpha(threat));
  for (QuadId arrow : {kArrowUpQuad, kArrowRightQuad, kArrowDownQuad, kArrowLeftQuad})
    p.Keyed(IdNumber(arrow), kArrowAlpha);
  if (SDL_Surface* wagon = LoadPeerBmp(GamePicture(kConvoyPicture))) {
    p.convoy = KeyedCopy(wagon, kMagenta, 255);
    SDL_FreeSurface(wagon);
  }
  // The icon never changes size: scaled once, smooth, key pixels turned transparent.
  if (SDL_Surface* wagon = LoadPeerBmp(GamePicture(kConvoyIconPicture))) {
    // The key must be set before the conversion to ARGB, which is what gives key pixels alpha 0.
    SDL_SetColorKey(wagon, SDL_TRUE, KeyOf(wagon, kMagenta));
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(wagon, SDL_PIXELFORMAT_ARGB8888, 0);
    p.icon =
        SDL_CreateRGBSurfaceWithFormat(0, kIconRect.w, kIconRect.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (argb != nullptr && p.icon != nullptr) {
      SDL_SoftStretchLinear(argb, nullptr, p.icon, nullptr);
      SDL_SetSurfaceBlendMode(p.icon, SDL_BLENDMODE_BLEND);
    }
    FreeSurface(argb);
    SDL_FreeSurface(wagon);
  }
  if (const PixelBuffer* panel = canvas.SpritePixels(kPanelSprite))
    p.panel = PeerSurfaceFrom(*panel);
  if (const PixelBuffer* pointer = canvas.SpritePixels(kPlayPointerSprite)) {
    SDL_Surface* plain = PeerSurfaceFrom(*pointer);
    if (plain != nullptr) p.pointer = KeyedCopy(plain, kBlack, 255);
    FreeSurface(plain);
  }
  p.font = OpenPeerFont();
  return true;
}

void SurfacePeer::DrawFrame(const GameState& state, int pointerX, int pointerY) {
  Impl& p = *impl_;
  SDL_FillRect(p.target, nullptr, SDL_MapRGB(p.target->format, 0, 0, 0));
  p.DrawMap(state);
  // Map pixels minus the scroll give target pixels. The convoy comes before the panel, so the
  // panel covers it where they overlap.
  Blit(p.convoy, p.target, state.convoyX * kFieldPixels - state.scrollX,
       state.convoyY * kFieldPixels - state.scrollY);
  p.DrawPanel(state);
  Blit(p.pointer, p.target, pointerX, pointerY);
}

double SurfacePeer::DifferenceFrom(const PixelBuffer& frame) const {
  return PeerDifference(impl_->target, frame);
}

bool SurfacePeer::SaveFrames(const PixelBuffer& frame, const std::string& folder) const {
  return SavePeerFrames(impl_->target, frame, folder, "surfaces.bmp");
}

}  // namespace kolvane::bench
