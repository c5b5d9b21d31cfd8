// The software drawing core: the 800 x 600 frame, numbered sprites, numbered
// quads, 2D drawing on the frame or a sprite, and text in numbered fonts. It
// needs no window: the host only copies the finished frame out, so tests can
// draw and read pixels headless.
//
// Everything clips to its target. Drawing with an empty (missing) sprite, quad
// or font draws nothing. Called by the game through Platform (platform.h).
#pragma once

#include <memory>
#include <string_view>

#include "platform/colour.h"
#include "platform/pixel_buffer.h"

namespace kolvane {

inline constexpr int kPlainSprite = 0;    // mode 0: blit and draw on
inline constexpr int kTextureSprite = 4;  // mode 4: can also become a quad
inline constexpr int kBoldFont = 256;     // LoadFontFace flag: weight 700

// Drawing mode bits of SetDrawMode.
inline constexpr int kDrawFilled = 0;       // boxes filled, labels on their background
inline constexpr int kDrawTransparent = 1;  // labels without background
inline constexpr int kDrawOutline = 4;      // boxes as a one-pixel outline

// All pictures loaded from files together may have this many pixels (16 MB),
// eight times the game's own; a file that would go beyond it is refused from
// its header and leaves its sprite empty. A folder of hostile pictures thus
// costs at most this once more for a quad's copy, not gigabytes.
inline constexpr int64_t kMaxFilePixels = int64_t{4} << 20;

// Where 2D drawing goes: the frame, or one sprite.
struct DrawTarget {
  int sprite = -1;  // -1 is the frame
};

class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Sprites. A reused number replaces the old sprite. A new sprite is black
  // (its key colour) and keyed on black.
  void MakeSprite(int sprite, int width, int height, int mode = kPlainSprite);
  // Loads a BMP or JPEG file; on any failure the number is left empty and
  // one line on stderr says why. Paths may use '\' as the game data writes
  // them. Pictures beyond what is left of kMaxFilePixels are refused.
  void LoadSpriteFile(int sprite, std::string_view path, int mode = kPlainSprite);
  void SetSpriteKey(int sprite, Colour key);
  void BlitSprite(int sprite, int x, int y);
  void BlitSpriteKeyed(int sprite, int x, int y);
  // Strict rectangle overlap of two sprites at the given positions; false when
  // either is empty.
  bool SpritesOverlap(int s1, int x1, int y1, int s2, int x2, int y2) const;
  bool SpriteExists(int sprite) const;
  int SpriteWidth(int sprite) const;
  int SpriteHeight(int sprite) const;
  // The pixels of a sprite, or nullptr when the number is empty.
  const PixelBuffer* SpritePixels(int sprite) const;
  // The key colour of a sprite; black when the number is empty.
  Colour SpriteKey(int sprite) const;

  // Quads: made only from mode-4 sprites (otherwise the quad is empty), drawn
  // only between BeginQuads and EndQuads, key pixels left out, blended as
  // alpha * quad + (1 - alpha) * picture, rounded to nearest. A quad keeps a
  // copy of its sprite's pixels and key colour as they were at MakeQuad.
  void MakeQuad(int quad, int sprite);
  void BeginQuads();
  void EndQuads();
  void DrawQuad(int quad, int x, int y, int alpha = 255);
  void ResizeQuad(int quad, int width, int height);
  void SetQuadFiltering(bool smooth);
  bool QuadExists(int quad) const;

  // 2D drawing, between BeginDrawing and EndDrawing; outside such a pair these
  // draw nothing. Each BeginDrawing starts in mode 0. BlitSprite and
  // BlitSpriteKeyed always draw onto the frame.
  DrawTarget FrameTarget() const { return DrawTarget{}; }
  DrawTarget SpriteTarget(int sprite) const { return DrawTarget{sprite}; }
  void BeginDrawing(DrawTarget target);
  void EndDrawing();
  void SetDrawMode(int mode);
  void FillBox(int x, int y, int width, int height, Colour colour);
  void DrawLine(int x1, int y1, int x2, int y2, Colour colour);  // both ends drawn
  void DrawLineBy(int x, int y, int dx, int dy, Colour colour);  // end not drawn
  void UseFont(int font);
  void DrawLabel(int x, int y, std::string_view utf8, Colour foreground, Colour background);
  void DrawLabel(int x, int y, std::string_view utf8, Colour foreground);

  // Fonts: the face is matched with fontconfig (DejaVu Sans stands in where
  // the face is missing); pixel height = points * dpi / 72. When no face can
  // be opened at all the number stays empty (its labels draw nothing) and the
  // first such load says so in one line on stderr.
  void LoadFontFace(int font, std::string_view face, int points, int flags, float verticalDpi);
  bool FontExists(int font) const;

  // The frame.
  void ClearFrame(Colour colour);
  const PixelBuffer& Frame() const;
  Colour PixelAt(int x, int y) const;  // frame pixel, for tests and tools

  // Whether a failed picture or font load says so on stderr (on by default).
  // Fuzzing harnesses, which feed millions of bad files, switch it off.
  void SetFailureReports(bool on);

  // Counts of objects ever created, for leak checks in long runs.
  long SpritesCreated() const;
  long QuadsCreated() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kolvane
