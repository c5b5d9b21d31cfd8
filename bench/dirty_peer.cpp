/*
 * Keeps a window surface up to date by comparing the new state with a record of the last one drawn
 * and repainting just the rectangles that differ. Open fills Impl with pictures and must succeed
 * before the first DrawFrame. DrawFrame renders the time text, lets FindChanges and Scroll move
 * pixels and collect rectangles, repaints each through Redraw, then records the state for the next
 * comparison. Two lists carry the result: `rects` is what was repainted, `sent` adds the area a
 * scroll moved. Present hands `sent` to SDL, so it belongs after each DrawFrame, which empties
 * both lists first.
 */
#include "bench/dirty_peer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "assets/catalogue.h"
#include "bench/peer_assets.h"
#include "core/codes.h"
#include "render/playfield.h"
#include "render/status_panel.h"

namespace kolvane::bench {

namespace {

constexpr SDL_Rect kScreen{0, 0, kFrameWidth, kFrameHeight};
constexpr int kTimeX = 40, kTimeY = 455;
constexpr SDL_Rect kIconRect{20, 490, 150, 78};
// One pixel larger than kBarFill on each side, so filling it with black first leaves a border: 19
// to 171 across around 20 to 170.
constexpr SDL_Rect kBarFrame{19, 569, 152, 17};
constexpr SDL_Rect kBarFill{20, 570, 150, 15};
// Health 3 gives 3 * 50 = 150 pixels, the full width of kBarFill.
constexpr int kBarPerHealth = 50;

bool Intersects(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect unused;
  return SDL_IntersectRect(&a, &b, &unused) == SDL_TRUE;
}

SDL_Rect Moved(SDL_Rect r, int dx, int dy) {
  r.x += dx;
  r.y += dy;
  return r;
}

// The game's blend, rounded to nearest: SDL's alpha-mod blit rounds down.
inline Uint32 BlendRounded(Uint32 top, Uint32 bottom, Uint32 alpha) {
  Uint32 out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const Uint32 t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
    // Adding 127 before the division turns truncation into rounding: alpha 100, top 200, bottom 50
    // gives 27750 / 255 = 108.8, stored as 109 rather than 108. The largest sum, 255 * 255 + 127,
    // fits 32 bits easily.
    out |= ((alpha * t + (255 - alpha) * b + 127) / 255) << shift;
  }
  return out;
}

void FreeSurface(SDL_Surface*& s) {
  if (s != nullptr) SDL_FreeSurface(s);
  s = nullptr;
}

// A keyed, RLE-encoded copy for SDL_BlitSurface.
SDL_Surface* KeyedRle(SDL_Surface* picture, Colour key) {
  if (picture == nullptr) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
  if (s == nullptr) return nullptr;
  // The key is mapped with the copy's format, not the source's, because SDL compares it with the
  // copy's own pixel values.
  SDL_SetColorKey(s, SDL_TRUE, MapColour(s->format, key));
  // An RLE surface may not have its pixels read directly without locking, which is why the blended
  // layers use the separate `plain` pictures.
  SDL_SetSurfaceRLE(s, 1);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

// Reads 32-bit pixels and masks off the top byte, so black counts as the key whatever that byte
// holds. Rows are found through the pitch, which may exceed the width.
bool HasKeyPixels(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & 0xFFFFFF) == 0) return true;
  }
  return false;
}

// What was last drawn, to find what changed.
struct Shown {
  // While false, the other fields mean nothing and the next frame is drawn whole.
  bool valid = false;
  MapGrid map;
  int8_t showRange = 0;
  int32_t scrollX = 0, scrollY = 0;
  int convoyX = 0, convoyY = 0;
  int pointerX = 0, pointerY = 0;
  int32_t timeLeft = 0;
  int health = 0;
};

}  // namespace

// Owns its surfaces, font and window, except `target`, which belongs to the window. A null picture
// or font means that part is not drawn, so the drawing code tests for it.
struct DirtyPeer::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* target = nullptr;                      // the window's surface
  std::array<SDL_Surface*, kPeerQuadSlots> opaque{};  // terrain: no key
  std::array<SDL_Surface*, kPeerQuadSlots> keyed{};   // objects: key, RLE
  std::array<SDL_Surface*, kPeerQuadSlots> plain{};   // translucent layers, blended here
  SDL_Surface* convoy = nullptr;
  SDL_Surface* pointer = nullptr;
  SDL_Surface* panel = nullptr;
  SDL_Surface* icon = nullptr;
  TTF_Font* font = nullptr;
  // The time text's coverage, rendered when the text changes.
  std::string text;
  std::vector<Uint8> coverage;
  int textW = 0, textH = 0;
  // Used both to decide which fields touch a rectangle and how much to repaint for a changed
  // field, so pictures larger than a field are not cut off.
  int fieldSpan = kFieldPixels;  // the largest field picture's side
  Shown shown;
  std::vector<SDL_Rect> rects;  // drawn again this frame
  std::vector<SDL_Rect> sent;   // sent to the X server: those and a scroll's moved area

  ~Impl();
  void RenderText(int32_t seconds);
  void BlendKeyed(const SDL_Surface* s, int x, int y, int alpha, const SDL_Rect& clip);
  void BlendText(const SDL_Rect& clip);
  void Redraw(const GameState& s, int pointerX, int pointerY, const SDL_Rect& clip);
  void DrawMapLayers(const GameState& s, const SDL_Rect& clip);
  void Mark(SDL_Rect r);
  bool Scroll(int dx, int dy);
  void FindChanges(const GameState& s, int pointerX, int pointerY, int oldW, int oldH);
};

// `target` is not freed here: SDL releases a window's surface together with the window.
DirtyPeer::Impl::~Impl() {
  for (auto* set : {&opaque, &keyed, &plain})
    for (SDL_Surface*& s : *set) FreeSurface(s);
  for (SDL_Surface** s : {&convoy, &pointer, &panel, &icon}) FreeSurface(*s);
  if (font != nullptr) TTF_CloseFont(font);
  if (window != nullptr) SDL_DestroyWindow(window);
}

// Caches by the formatted string, so equal strings cost nothing. Size and coverage are reset
// before rendering; without a font, or after a failure, the size stays 0 x 0 and BlendText finds
// nothing to draw.
void DirtyPeer::Impl::RenderText(int32_t seconds) {
  const std::string wanted = TimeText(seconds);
  if (wanted == text) return;
  text = wanted;
  coverage.clear();
  textW = textH = 0;
  if (font == nullptr) return;
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(font, wanted.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) return;
  textW = argb->w;
  textH = argb->h;
  coverage.resize(static_cast<size_t>(textW) * static_cast<size_t>(textH));
  for (int y = 0; y < textH; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < textW; ++x)
      coverage[static_cast<size_t>(y * textW + x)] = static_cast<Uint8>(row[x] >> 24);
  }
  SDL_FreeSurface(argb);
}

// A translucent picture, its black pixels left out, clipped to `clip`.
void DirtyPeer::Impl::BlendKeyed(const SDL_Surface* s, int x, int y, int alpha,
                                 const SDL_Rect& clip) {
  const SDL_Rect at{x, y, s->w, s->h};
  SDL_Rect area;
  // These pixels are written directly, and SDL's clip rectangle has no effect on that, so the
  // clipping is done by hand.
  if (SDL_IntersectRect(&at, &clip, &area) != SDL_TRUE) return;
  for (int row = area.y; row < area.y + area.h; ++row) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      (row - y) * s->pitch) -
                      x;
    auto* dst =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + row * target->pitch);
    for (int col = area.x; col < area.x + area.w; ++col) {
      const Uint32 top = src[col] & 0xFFFFFF;
      // The pixel already in `dst` is the lower layer, so everything beneath must be drawn before
      // this call.
      if (top != 0) dst[col] = BlendRounded(top, dst[col], static_cast<Uint32>(alpha));
    }
  }
}

void DirtyPeer::Impl::BlendText(const SDL_Rect& clip) {
  const SDL_Rect at{kTimeX, kTimeY, textW, textH};
  SDL_Rect area;
  if (SDL_IntersectRect(&at, &clip, &area) != SDL_TRUE) return;
  const Uint32 colour =
      MapColour(target->format, Rgb(kPeerTimeColour.r, kPeerTimeColour.g, kPeerTimeColour.b));
  for (int row = area.y; row < area.y + area.h; ++row) {
    const Uint8* cover = &coverage[static_cast<size_t>((row - kTimeY) * textW - kTimeX)];
    auto* dst =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + row * target->pitch);
    for (int col = area.x; col < area.x + area.w; ++col) {
      // Full coverage would blend to `colour` anyway; writing it directly skips the arithmetic.
      if (cover[col] == 255)
        dst[col] = colour;
      else if (cover[col] != 0)
        dst[col] = BlendRounded(colour, dst[col], cover[col]);
    }
  }
}

// The four map layers over the fields that touch `clip`, in the game's order.
void DirtyPeer::Impl::DrawMapLayers(const GameState& s, const SDL_Rect& clip) {
  ForEachPeerField(s, [&](int quad, int x, int y, int alpha) {
    // Keeps the index within the picture arrays and skips layers that would not show.
    if (quad <= 0 || quad >= kPeerQuadSlots || alpha <= 0) return;
    if (!Intersects({x, y, fieldSpan, fieldSpan}, clip)) return;
    const auto slot = static_cast<size_t>(quad);
    // Made afresh for each field, since SDL_BlitSurface writes the clipped result back into it.
    SDL_Rect dst{x, y, 0, 0};
    // Open prepares either an opaque or a keyed copy for a slot. A lower alpha, or a copy that
    // could not be made, falls through to `plain`; at alpha 255 the blend returns the picture's
    // own colours.
    if (alpha == 255 && opaque[slot] != nullptr)
      SDL_BlitSurface(opaque[slot], nullptr, target, &dst);
    else if (alpha == 255 && keyed[slot] != nullptr)
      SDL_BlitSurface(keyed[slot], nullptr, target, &dst);
    else if (plain[slot] != nullptr)
      BlendKeyed(plain[slot], x, y, alpha, clip);
  });
}

// Everything that touches `clip`, from black up, as the game draws a frame.
void DirtyPeer::Impl::Redraw(const GameState& s, int pointerX, int pointerY, const SDL_Rect& clip) {
  // Confines the SDL fills and blits to `clip`, including those in DrawMapLayers; BlendKeyed and
  // BlendText get the same rectangle as an argument.
  SDL_SetClipRect(target, &clip);
  // Starting from black lets rectangles overlap: a pixel painted twice is rebuilt from the bottom,
  // so translucent layers are not blended on top of themselves.
  SDL_FillRect(target, &clip, 0);
  DrawMapLayers(s, clip);
  SDL_Rect at{s.convoyX * kFieldPixels - s.scrollX, s.convoyY * kFieldPixels - s.scrollY, 0, 0};
  if (convoy != nullptr) SDL_BlitSurface(convoy, nullptr, target, &at);
  // `at` is set again before each blit because SDL overwrites it with the clipped rectangle.
  at = {kStatusPanelX, kStatusPanelY, 0, 0};
  if (panel != nullptr && Intersects({at.x, at.y, panel->w, panel->h}, clip)) {
    SDL_BlitSurface(panel, nullptr, target, &at);
    BlendText(clip);
    at = kIconRect;
    if (icon != nullptr) SDL_BlitSurface(icon, nullptr, target, &at);
    SDL_Rect bar = kBarFrame;
    SDL_FillRect(target, &bar, 0);
    Colour fill;
    // Each branch uses the comma operator to set `fill` and yield true. Any other health leaves
    // `fill` unset and the bar black.
    const bool filled = s.health == 3   ? (fill = Rgb(30, 160, 30), true)
                        : s.health == 2 ? (fill = Rgb(200, 200, 0), true)
                        : s.health == 1 ? (fill = Rgb(200, 30, 30), true)
                                        : false;
    if (filled) {
      bar = kBarFill;
      // Health 2 draws 100 of the 150 pixels.
      bar.w = s.health * kBarPerHealth;
      SDL_FillRect(target, &bar, MapColour(target->format, fill));
    }
  }
  at = {pointerX, pointerY, 0, 0};
  if (pointer != nullptr) SDL_BlitSurface(pointer, nullptr, target, &at);
  SDL_SetClipRect(target, nullptr);
}

// Clips to the frame and drops empty rectangles, such as those of a missing picture. The direct
// pixel writes rely on this to stay inside the surface. Overlapping rectangles are kept apart, not
// merged.
void DirtyPeer::Impl::Mark(SDL_Rect r) {
  SDL_Rect on;
  if (SDL_IntersectRect(&r, &kScreen, &on) == SDL_TRUE) rects.push_back(on);
}

// Moves the map's pixels by the view's move and marks the exposed strips;
// false when the move is too large to gain. The status panel covers only the
// frame's bottom left: beside it the map shows down to the frame's bottom.
// A sideways move leaves the panel where it is; an upward or downward one
// moves the whole frame and draws the panel again.
bool DirtyPeer::Impl::Scroll(int dx, int dy) {
  // Returns before touching a pixel or marking anything, so the caller can simply repaint the
  // whole frame.
  if (std::abs(dx) >= kFrameWidth / 2 || std::abs(dy) >= kFrameHeight / 2) return false;
  const int panelW = panel != nullptr ? panel->w : 0;
  const int panelH = panel != nullptr ? panel->h : 0;
  const int split = dy == 0 ? kStatusPanelY : kFrameHeight;  // rows moved at full width
  auto* base = static_cast<Uint8*>(target->pixels);
  // Copies one row, leaving the first `left` columns alone. With dx = 8, column 8 lands in column
  // 0; with dx = -8, column 0 lands in column 8. When `to` equals `from` the ranges overlap, hence
  // memmove.
  const auto moveRow = [&](int to, int from, int left) {
    const int width = kFrameWidth - left - std::abs(dx);
    if (width <= 0) return;
    Uint32* dst = reinterpret_cast<Uint32*>(base + to * target->pitch) + left;
    const Uint32* src = reinterpret_cast<const Uint32*>(base + from * target->pitch) + left;
    std::memmove(dst + std::max(-dx, 0), src + std::max(dx, 0), static_cast<size_t>(width) * 4);
  };
  // The row order keeps a source row from being overwritten before it is read. With dy = 3, row 0
  // takes row 3, so rows go top down; with dy = -3, row 3 takes row 0, so they go bottom up.
  if (dy >= 0) {
    for (int y = 0; y + dy < split; ++y) moveRow(y, y + dy, 0);
  } else {
    for (int y = split - 1; y + dy >= 0; --y) moveRow(y, y + dy, 0);
  }
  // Runs only for a purely sideways move; otherwise `split` is the frame's height and no rows
  // remain.
  for (int y = split; y < kFrameHeight; ++y) moveRow(y, y, panelW);
  if (dx > 0) Mark({kFrameWidth - dx, 0, dx, kFrameHeight});
  if (dx < 0) {
    Mark({0, 0, -dx, split});
    // After a diagonal move this has no height and Mark drops it.
    Mark({panelW, split, -dx, kFrameHeight - split});
  }
  if (dy > 0) Mark({0, kFrameHeight - dy, kFrameWidth, dy});
  if (dy < 0) Mark({0, 0, kFrameWidth, -dy});
  if (dy != 0) Mark({kStatusPanelX, kStatusPanelY, panelW, panelH});
  sent.push_back(kScreen);  // every pixel of the map moved
  return true;
}

void DirtyPeer::Impl::FindChanges(const GameState& s, int pointerX, int pointerY, int oldW,
                                  int oldH) {
  // Positive values mean the view went right or down, so the map's pixels go left or up.
  const int dx = s.scrollX - shown.scrollX, dy = s.scrollY - shown.scrollY;
  const SDL_Rect pointerRect{pointerX, pointerY, pointer != nullptr ? pointer->w : 0,
                             pointer != nullptr ? pointer->h : 0};
  const SDL_Rect oldPointer{shown.pointerX, shown.pointerY, pointerRect.w, pointerRect.h};
  const int convoyW = convoy != nullptr ? convoy->w : 0,
            convoyH = convoy != nullptr ? convoy->h : 0;
  const SDL_Rect convoyRect{s.convoyX * kFieldPixels - s.scrollX,
                            s.convoyY * kFieldPixels - s.scrollY, convoyW, convoyH};
  const SDL_Rect oldConvoy{shown.convoyX * kFieldPixels - shown.scrollX,
                           shown.convoyY * kFieldPixels - shown.scrollY, convoyW, convoyH};
  // Scroll changes the surface at once, while marked rectangles are repainted later, so all
  // positions marked below are in the new view.
  if ((dx != 0 || dy != 0) && !Scroll(dx, dy)) {
    Mark(kScreen);
    return;
  }
  // The cell comparison below does not look at showRange, so a change to it repaints the whole
  // frame.
  if (s.showRange != shown.showRange) {
    Mark(kScreen);
    return;
  }
  // The pointer stays put on the screen while a scroll carries its drawn pixels along. Drawn at x
  // = 300 and scrolled by dx = 8, they now lie at 292; both places are marked, because rows beside
  // the panel's columns move and the panel's own do not.
  if (pointerX != shown.pointerX || pointerY != shown.pointerY || dx != 0 || dy != 0) {
    Mark(oldPointer);
    Mark(Moved(oldPointer, -dx, -dy));  // the old pointer's pixels moved with the map
    Mark(pointerRect);
  }
  // A scroll alone needs nothing here: an unmoved convoy's pixels travelled with the map. The old
  // place is worked out in the old view and then shifted into the new one.
  if (s.convoyX != shown.convoyX || s.convoyY != shown.convoyY) {
    Mark(Moved(oldConvoy, -dx, -dy));
    Mark(convoyRect);
  }
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) {
      const MapCell& now = s.map.cell(x, y);
      const MapCell& was = shown.map.cell(x, y);
      if (now.terrain == was.terrain && now.object == was.object && now.arrow == was.arrow &&
          now.threat == was.threat)
        continue;
      // Fields outside the view are dropped by Mark. Neighbours that reach into this square are
      // repainted too, since Redraw draws whatever touches it.
      Mark({x * kFieldPixels - s.scrollX, y * kFieldPixels - s.scrollY, fieldSpan, fieldSpan});
    }
  // The larger of both sizes is needed to erase a longer old text: going from 60 to 52 pixels wide
  // marks 60.
  if (s.timeLeft != shown.timeLeft)
    Mark({kTimeX, kTimeY, std::max(oldW, textW), std::max(oldH, textH)});
  if (s.health != shown.health) Mark(kBarFrame);
}

DirtyPeer::DirtyPeer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
DirtyPeer::~DirtyPeer() = default;

bool DirtyPeer::Open(const Canvas& canvas, const PixelBuffer& gameFrame, int x, int y,
                     std::string& error) {
  // After a failure, whatever was already created stays in Impl and is released by its destructor.
  Impl& p = *impl_;
  if (OpenPeerTarget() == nullptr) {  // starts SDL_ttf; the surface itself is not needed
    error = SDL_GetError();
    return false;
  }
  p.window = SDL_CreateWindow("dirty peer", x, y, kFrameWidth, kFrameHeight, SDL_WINDOW_SHOWN);
  p.target = p.window != nullptr ? SDL_GetWindowSurface(p.window) : nullptr;
  if (p.target == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // The pixel loops read 32-bit values and mix them with the pictures' pixels channel by channel,
  // so another layout would give wrong colours.
  if (p.target->format->format != SDL_PIXELFORMAT_RGB888) {
    error = std::string("the window's surface is ") +
            SDL_GetPixelFormatName(p.target->format->format) + ", not RGB888";
    return false;
  }
  // A picture without key pixels is blitted without a key; one with them
  // keyed and RLE-encoded; at an alpha below 255 it is blended here.
  for (const FileTexture& f : PeerQuadFiles()) {
    if (f.quad <= 0 || f.quad >= kPeerQuadSlots) continue;
    SDL_Surface* s = LoadPeerBmp(f.path);
    if (s == nullptr) continue;
    // Comes before the key test and the conversions, so all copies of the picture include it.
    if (f.gridLines) DrawPeerGridLines(s);
    p.fieldSpan = std::max({p.fieldSpan, s->w, s->h});
    const auto slot = static_cast<size_t>(f.quad);
    if (HasKeyPixels(s)) {
      p.keyed[slot] = KeyedRle(s, kBlack);
    } else {
      p.opaque[slot] = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
      if (p.opaque[slot] != nullptr) SDL_SetSurfaceBlendMode(p.opaque[slot], SDL_BLENDMODE_NONE);
    }
    // Hands the loaded surface over to Impl; the keyed and opaque versions are separate copies.
    p.plain[slot] = s;
  }
  const auto fromSprite = [&](SpriteId sprite) -> SDL_Surface* {
    const PixelBuffer* pixels = canvas.SpritePixels(sprite);
    if (pixels == nullptr) return nullptr;
    SDL_Surface* plain = PeerSurfaceFrom(*pixels);
    SDL_Surface* made = KeyedRle(plain, canvas.SpriteKey(sprite));
    // KeyedRle made its own copy, so the intermediate surface can go. If either step fails the
    // sprite stays null and is not drawn.
    FreeSurface(plain);
    return made;
  };
  p.convoy = fromSprite(kConvoySprite);
  p.pointer = fromSprite(kPlayPointerSprite);
  if (const PixelBuffer* panel = canvas.SpritePixels(kPanelSprite)) {
    p.panel = PeerSurfaceFrom(*panel);
    if (p.panel != nullptr) SDL_SetSurfaceBlendMode(p.panel, SDL_BLENDMODE_NONE);
  }
  // The icon over the panel as the game smoothed it once: the same pixels
  // whichever way one scales, and a blit of 150 x 78 from then on.
  p.icon = SDL_CreateRGBSurfaceWithFormat(0, kIconRect.w, kIconRect.h, 32, SDL_PIXELFORMAT_RGB888);
  if (p.icon != nullptr && gameFrame.width == kFrameWidth && gameFrame.height == kFrameHeight) {
    for (int row = 0; row < kIconRect.h; ++row)
      std::memcpy(static_cast<Uint8*>(p.icon->pixels) + row * p.icon->pitch,
                  gameFrame.Row(kIconRect.y + row) + kIconRect.x,
                  static_cast<size_t>(kIconRect.w) * 4);
    SDL_SetSurfaceBlendMode(p.icon, SDL_BLENDMODE_NONE);
  }
  p.font = OpenPeerFont();
  return true;
}

// The pictures and the rendered time text are kept; only the comparison with the last frame is
// given up.
void DirtyPeer::Forget() {
  impl_->shown.valid = false;
}

void DirtyPeer::DrawFrame(const GameState& state, int pointerX, int pointerY) {
  Impl& p = *impl_;
  p.rects.clear();
  p.sent.clear();
  // Taken before RenderText replaces them, so that FindChanges can cover the old text.
  const int oldW = p.textW, oldH = p.textH;
  p.RenderText(state.timeLeft);  // only when the text changed
  if (!p.shown.valid)
    p.rects.push_back(kScreen);
  else
    p.FindChanges(state, pointerX, pointerY, oldW, oldH);
  // Starts after FindChanges has finished, so a scroll never moves pixels already repainted for
  // this frame.
  for (const SDL_Rect& r : p.rects) p.Redraw(state, pointerX, pointerY, r);
  p.sent.insert(p.sent.end(), p.rects.begin(), p.rects.end());
  // Updated last, since FindChanges needs the previous values. A new piece of state that affects
  // the picture must be both recorded here and compared there.
  Shown& shown = p.shown;
  shown.valid = true;
  shown.map = state.map;
  shown.showRange = state.showRange;
  shown.scrollX = state.scrollX;
  shown.scrollY = state.scrollY;
  shown.convoyX = state.convoyX;
  shown.convoyY = state.convoyY;
  shown.pointerX = pointerX;
  shown.pointerY = pointerY;
  shown.timeLeft = state.timeLeft;
  shown.health = state.health;
}

void DirtyPeer::Present() {
  Impl& p = *impl_;
  if (!p.sent.empty())
    SDL_UpdateWindowSurfaceRects(p.window, p.sent.data(), static_cast<int>(p.sent.size()));
}

long DirtyPeer::PixelsDifferingFrom(const PixelBuffer& frame) const {
  const SDL_Surface* s = impl_->target;
  // A missing surface or a different size counts as every pixel of the frame differing.
  if (s == nullptr || frame.width != s->w || frame.height != s->h)
    return static_cast<long>(kFrameWidth) * kFrameHeight;
  long differing = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    const uint32_t* ours = frame.Row(y);
    // XOR leaves the bits that differ and the mask ignores the unused top byte: 0x102030 against
    // 0x102031 adds one, however many channels differ.
    for (int x = 0; x < s->w; ++x) differing += ((row[x] ^ ours[x]) & 0xFFFFFF) != 0;
  }
  return differing;
}

// Counts repainted rectangles, so the whole-frame entry a scroll adds to `sent` is not included.
size_t DirtyPeer::RectsDrawn() const {
  return impl_->rects.size();
}

}  // namespace kolvane::bench
