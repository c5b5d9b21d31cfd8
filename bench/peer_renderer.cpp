/*
 * Draws the map, convoy, status panel and pointer with SDL's software renderer into a surface in
 * memory. Open builds the textures once and must succeed before DrawFrame, which repaints the
 * whole surface from back to front. The comparison and the saved picture then read whatever the
 * last frame left there. A picture that failed to load stays a null texture and is skipped when
 * drawing, so only a missing renderer makes Open fail.
 */
#include "bench/peer_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "assets/catalogue.h"
#include "bench/peer_assets.h"
#include "core/codes.h"
#include "render/playfield.h"
#include "render/status_panel.h"

namespace kolvane::bench {

namespace {

// Consumes the surface. Unkeyed textures are drawn opaque.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface, Colour key, bool keyed,
                         SDL_ScaleMode scale) {
  if (surface == nullptr) return nullptr;
  // The key has to be set before the texture is made: SDL turns keyed pixels into transparent ones
  // during that conversion, and the blend mode below then leaves them out.
  if (keyed) SDL_SetColorKey(surface, SDL_TRUE, MapColour(surface->format, key));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, scale);
  return texture;
}

void Copy(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, int alpha) {
  if (texture == nullptr) return;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  // A texture remembers its alpha, so it is set on each copy; otherwise a faint threat overlay
  // would carry over to the next field that uses the same texture.
  SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
  const SDL_Rect dst{x, y, w, h};
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
}

}  // namespace

struct PeerRenderer::Impl {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::array<SDL_Texture*, kPeerQuadSlots> quads{};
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
    // Quad 0 marks a field with nothing on this layer, and the upper bound keeps the index inside
    // the array.
    if (quad > 0 && quad < kPeerQuadSlots)
      Copy(renderer, quads[static_cast<size_t>(quad)], x, y, alpha);
  }
  void DrawMap(const GameState& s);
  void DrawPanel(const GameState& s);
  void UpdateText(const std::string& wanted);
};

// Textures go before the renderer that made them, and the renderer before the surface it draws
// into. The null checks let a partly opened object be destroyed too.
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
  ForEachPeerField(s, [&](int quad, int x, int y, int alpha) { DrawField(quad, x, y, alpha); });
}

void PeerRenderer::Impl::UpdateText(const std::string& wanted) {
  // Testing the texture as well makes the first call render, and retries a text whose rendering
  // failed even though shownText already matches.
  if (wanted == shownText && text != nullptr) return;
  if (text != nullptr) SDL_DestroyTexture(text);
  text = nullptr;
  shownText = wanted;
  if (font == nullptr) return;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, wanted.c_str(), kPeerTimeColour);
  if (rendered == nullptr) return;
  text = SDL_CreateTextureFromSurface(renderer, rendered);
  SDL_FreeSurface(rendered);
  // Blended text carries its own alpha for smooth edges, so it needs blending but no colour key.
  if (text != nullptr) SDL_SetTextureBlendMode(text, SDL_BLENDMODE_BLEND);
}

void PeerRenderer::Impl::DrawPanel(const GameState& s) {
  // The panel comes first because the text, icon and bar lie on top of it.
  Copy(renderer, panel, 0, 440, 255);
  UpdateText(TimeText(s.timeLeft));
  Copy(renderer, text, 40, 455, 255);
  if (icon != nullptr) {
    // The icon is stretched to a fixed 150 x 78, while Copy would draw it at its own size; this is
    // why it was loaded with linear scaling.
    const SDL_Rect dst{20, 490, 150, 78};
    SDL_SetTextureAlphaMod(icon, 255);
    SDL_RenderCopy(renderer, icon, nullptr, &dst);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // One pixel larger on each side than the 150 x 15 fill at (20, 570), so a black border stays
  // visible around it.
  const SDL_Rect frame{19, 569, 152, 17};
  SDL_RenderFillRect(renderer, &frame);
  if (s.health == 3) {
    SDL_SetRenderDrawColor(renderer, 30, 160, 30, 255);
    const SDL_Rect fill{20, 570, 150, 15};
    SDL_RenderFillRect(renderer, &fill);
  }
}

PeerRenderer::PeerRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr can delete Impl only where its type is complete.
PeerRenderer::~PeerRenderer() = default;

bool PeerRenderer::Open(const Canvas& canvas, std::string& error) {
  Impl& p = *impl_;
  p.target = OpenPeerTarget();
  if (p.target != nullptr) p.renderer = SDL_CreateSoftwareRenderer(p.target);
  // A failed target leaves the renderer null as well, so this one test covers both.
  if (p.renderer == nullptr) {
    error = SDL_GetError();
    return false;
  }
  for (const FileTexture& f : PeerQuadFiles()) {
    SDL_Surface* s = LoadPeerBmp(f.path);
    // The lines must be drawn now, since MakeTexture copies the surface into a texture and frees
    // it.
    if (s != nullptr && f.gridLines) DrawPeerGridLines(s);
    p.quads[static_cast<size_t>(f.quad)] =
        MakeTexture(p.renderer, s, kBlack, true, SDL_ScaleModeNearest);
  }
  p.convoy = MakeTexture(p.renderer, LoadPeerBmp(GamePicture(kConvoyPicture)), kMagenta, true,
                         SDL_ScaleModeNearest);
  p.icon = MakeTexture(p.renderer, LoadPeerBmp(GamePicture(kConvoyIconPicture)), kMagenta, true,
                       SDL_ScaleModeLinear);
  // Taken from the canvas's built sprites, so these must exist before Open; a null result leaves
  // the texture null.
  if (const PixelBuffer* panel = canvas.SpritePixels(kPanelSprite))
    p.panel = MakeTexture(p.renderer, PeerSurfaceFrom(*panel), kBlack, false, SDL_ScaleModeNearest);
  if (const PixelBuffer* pointer = canvas.SpritePixels(kPlayPointerSprite))
    p.pointer =
        MakeTexture(p.renderer, PeerSurfaceFrom(*pointer), kBlack, true, SDL_ScaleModeNearest);
  p.font = OpenPeerFont();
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
  // SDL may queue drawing commands; flushing carries them out, so the target holds the finished
  // picture when this returns and a timing of the call includes the work.
  SDL_RenderFlush(p.renderer);
}

double PeerRenderer::DifferenceFrom(const PixelBuffer& frame) const {
  return PeerDifference(impl_->target, frame);
}

bool PeerRenderer::SaveFrames(const PixelBuffer& frame, const std::string& folder) const {
  return SavePeerFrames(impl_->target, frame, folder, "peer.bmp");
}

}  // namespace kolvane::bench
