#include "bench/peer_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "assets/catalogue.h"
#include "core/codes.h"
#include "platform/files/data_paths.h"
#include "render/playfield.h"
#include "render/status_panel.h"

namespace kolvane::bench {

namespace {

constexpr int kTextPixels = 21;  // 16 points at 96 dpi, as the scripted host reports
constexpr SDL_Color kTimeColour{200, 40, 40, 255};

struct FileTexture {
  int quad;  // the game's quad number, or 0 for the convoy marker
  const char* path;
  bool gridLines;
};

constexpr std::array<FileTexture, 11> kQuadFiles{{
    {kGrassQuad, "gfx\\grass.bmp", true},
    {kForestQuad, "gfx\\wald.bmp", true},
    {kWaterQuad, "gfx\\wasser.bmp", true},
    {kCannonQuad, "gfx\\gegner.bmp", true},
    {kFortQuad, "gfx\\fort.bmp", true},
    {kThreatQuad, "gfx\\rot_klein.bmp", false},
    {kStartQuad, "gfx\\start.bmp", false},
    {kArrowQuadBase + CodeByte(kArrowUp), "gfx\\pfeil_oben.bmp", false},
    {kArrowQuadBase + CodeByte(kArrowRight), "gfx\\pfeil_rechts.bmp", false},
    {kArrowQuadBase + CodeByte(kArrowDown), "gfx\\pfeil_unten.bmp", false},
    {kArrowQuadBase + CodeByte(kArrowLeft), "gfx\\pfeil_links.bmp", false},
}};
constexpr int kQuadSlots = 12;  // quads 1..11

SDL_Surface* LoadBmp(const char* gamePath) {
  SDL_Surface* loaded = SDL_LoadBMP(GamePath(gamePath).c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

// The same four lines the game draws on its field images; those at 50 fall
// outside a 50 x 50 image.
void DrawGridLines(SDL_Surface* surface) {
  const Uint32 line = SDL_MapRGB(surface->format, 10, 10, 10);
  const SDL_Rect rects[] = {{0, 0, 1, 51}, {50, 0, 1, 51}, {0, 0, 51, 1}, {0, 50, 51, 1}};
  for (const SDL_Rect& r : rects) SDL_FillRect(surface, &r, line);
}

SDL_Surface* SurfaceFromPixels(const PixelBuffer& pixels) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGB888);
  if (s == nullptr) return nullptr;
  for (int y = 0; y < pixels.height; ++y)
    SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels.Row(y),
               static_cast<size_t>(pixels.width) * 4);
  return s;
}

// Consumes the surface. Unkeyed textures are drawn opaque.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface, Colour key, bool keyed,
                         SDL_ScaleMode scale) {
  if (surface == nullptr) return nullptr;
  if (keyed)
    SDL_SetColorKey(surface, SDL_TRUE,
                    SDL_MapRGB(surface->format, static_cast<Uint8>(RedOf(key)),
                               static_cast<Uint8>(GreenOf(key)), static_cast<Uint8>(BlueOf(key))));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, scale);
  return texture;
}

std::string MatchFontFile(const char* family) {
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

void Copy(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, int alpha) {
  if (texture == nullptr) return;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
  const SDL_Rect dst{x, y, w, h};
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
}

}  // namespace

struct PeerRenderer::Impl {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::array<SDL_Texture*, kQuadSlots> quads{};
  SDL_Texture* convoy = nullptr;
  SDL_Texture* icon = nullptr;
  SDL_Texture* panel = nullptr;
  SDL_Texture* pointer = nullptr;
  TTF_Font* font = nullptr;
  // The time text is rendered only when it changes, as a careful SDL program would.
  std::string shownText;
  SDL_Texture* text = nullptr;

  ~Impl();
  void DrawField(int quad, int x, int y, int alpha) {
    if (quad > 0 && quad < kQuadSlots)
      Copy(renderer, quads[static_cast<size_t>(quad)], x, y, alpha);
  }
  void DrawMap(const GameState& s);
  void DrawPanel(const GameState& s);
  void UpdateText(const std::string& wanted);
};

PeerRenderer::Impl::~Impl() {
  for (SDL_Texture* t : quads)
    if (t != nullptr) SDL_DestroyTexture(t);
  for (SDL_Texture* t : {convoy, icon, panel, pointer, text})
    if (t != nullptr) SDL_DestroyTexture(t);
  if (font != nullptr) TTF_CloseFont(font);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (target != nullptr) SDL_FreeSurface(target);
}

void PeerRenderer::Impl::DrawMap(const GameState& s) {
  const auto each = [&](auto quadOf) {
    for (int x = 0; x < kMapSize; ++x)
      for (int y = 0; y < kMapSize; ++y) {
        const MapCell& c = s.map.cell(x, y);
        int alpha = 255;
        const int quad = quadOf(c, alpha);
        DrawField(quad, x * kFieldPixels - s.scrollX, y * kFieldPixels - s.scrollY, alpha);
      }
  };
  each([](const MapCell& c, int&) {
    const int terrain = CodeByte(c.terrain);
    return terrain >= 0 && terrain <= 2 ? terrain + 1 : 0;
  });
  each([](const MapCell& c, int&) {
    return c.object == kCannon  ? kCannonQuad
           : c.object == kFort  ? kFortQuad
           : c.object == kStart ? kStartQuad
                                : 0;
  });
  if (s.showRange == 1)
    each([](const MapCell& c, int& alpha) {
      alpha = ThreatAlpha(c.threat);
      return c.threat >= 1 ? kThreatQuad : 0;
    });
  each([](const MapCell& c, int& alpha) {
    alpha = kArrowAlpha;
    return c.arrow >= kArrowUp && c.arrow <= kArrowLeft ? kArrowQuadBase + CodeByte(c.arrow) : 0;
  });
}

void PeerRenderer::Impl::UpdateText(const std::string& wanted) {
  if (wanted == shownText && text != nullptr) return;
  if (text != nullptr) SDL_DestroyTexture(text);
  text = nullptr;
  shownText = wanted;
  if (font == nullptr) return;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, wanted.c_str(), kTimeColour);
  if (rendered == nullptr) return;
  text = SDL_CreateTextureFromSurface(renderer, rendered);
  SDL_FreeSurface(rendered);
  if (text != nullptr) SDL_SetTextureBlendMode(text, SDL_BLENDMODE_BLEND);
}

void PeerRenderer::Impl::DrawPanel(const GameState& s) {
  Copy(renderer, panel, 0, 440, 255);
  UpdateText(TimeText(s.timeLeft));
  Copy(renderer, text, 40, 455, 255);
  if (icon != nullptr) {
    const SDL_Rect dst{20, 490, 150, 78};
    SDL_SetTextureAlphaMod(icon, 255);
    SDL_RenderCopy(renderer, icon, nullptr, &dst);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  const SDL_Rect frame{19, 569, 152, 17};
  SDL_RenderFillRect(renderer, &frame);
  if (s.health == 3) {
    SDL_SetRenderDrawColor(renderer, 30, 160, 30, 255);
    const SDL_Rect fill{20, 570, 150, 15};
    SDL_RenderFillRect(renderer, &fill);
  }
}

PeerRenderer::PeerRenderer() : impl_(std::make_unique<Impl>()) {}
PeerRenderer::~PeerRenderer() = default;

bool PeerRenderer::Open(const Canvas& canvas, std::string& error) {
  Impl& p = *impl_;
  static std::once_flag ttfOnce;
  std::call_once(ttfOnce, [] { TTF_Init(); });
  p.target =
      SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (p.target != nullptr) p.renderer = SDL_CreateSoftwareRenderer(p.target);
  if (p.renderer == nullptr) {
    error = SDL_GetError();
    return false;
  }
  for (const FileTexture& f : kQuadFiles) {
    SDL_Surface* s = LoadBmp(f.path);
    if (s != nullptr && f.gridLines) DrawGridLines(s);
    p.quads[static_cast<size_t>(f.quad)] =
        MakeTexture(p.renderer, s, kBlack, true, SDL_ScaleModeNearest);
  }
  p.convoy =
      MakeTexture(p.renderer, LoadBmp("gfx\\wagen2.bmp"), kMagenta, true, SDL_ScaleModeNearest);
  p.icon = MakeTexture(p.renderer, LoadBmp("gfx\\wagen.bmp"), kMagenta, true, SDL_ScaleModeLinear);
  if (const PixelBuffer* panel = canvas.SpritePixels(kPanelSprite))
    p.panel =
        MakeTexture(p.renderer, SurfaceFromPixels(*panel), kBlack, false, SDL_ScaleModeNearest);
  if (const PixelBuffer* pointer = canvas.SpritePixels(kPlayPointerSprite))
    p.pointer =
        MakeTexture(p.renderer, SurfaceFromPixels(*pointer), kBlack, true, SDL_ScaleModeNearest);
  const std::string fontFile = MatchFontFile(kFontFace);
  if (!fontFile.empty()) p.font = TTF_OpenFont(fontFile.c_str(), kTextPixels);
  return true;
}

void PeerRenderer::DrawFrame(const GameState& state, int pointerX, int pointerY) {
  Impl& p = *impl_;
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  SDL_RenderClear(p.renderer);
  p.DrawMap(state);
  Copy(p.renderer, p.convoy, state.convoyX * kFieldPixels - state.scrollX,
       state.convoyY * kFieldPixels - state.scrollY, 255);
  p.DrawPanel(state);
  Copy(p.renderer, p.pointer, pointerX, pointerY, 255);
  SDL_RenderFlush(p.renderer);
}

double PeerRenderer::DifferenceFrom(const PixelBuffer& frame) const {
  const SDL_Surface* s = impl_->target;
  if (s == nullptr || frame.width != s->w || frame.height != s->h) return 1.0;
  constexpr int kTolerance = 3;  // the two blenders may round differently
  long differing = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* peerRow =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    const uint32_t* ourRow = frame.Row(y);
    for (int x = 0; x < s->w; ++x) {
      for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((peerRow[x] >> shift) & 0xFF);
        const int b = static_cast<int>((ourRow[x] >> shift) & 0xFF);
        if (std::abs(a - b) > kTolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(s->w) * s->h);
}

bool PeerRenderer::SaveFrames(const PixelBuffer& frame, const std::string& folder) const {
  SDL_Surface* ours = SurfaceFromPixels(frame);
  const bool saved = ours != nullptr && impl_->target != nullptr &&
                     SDL_SaveBMP(ours, (folder + "/ours.bmp").c_str()) == 0 &&
                     SDL_SaveBMP(impl_->target, (folder + "/peer.bmp").c_str()) == 0;
  if (ours != nullptr) SDL_FreeSurface(ours);
  return saved;
}

}  // namespace kolvane::bench
