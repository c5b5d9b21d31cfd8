// The software drawing core: the 800 x 600 frame, numbered sprites, numbered
// quads, 2D drawing on the frame or a sprite, and text in numbered fonts. It
// needs no window: the host only copies the finished frame out, so tests can
// draw and read pixels headless.
//
// Everything clips to its target. Drawing with an empty (missing) sprite, quad
// or font draws nothing. Drawings on the frame are recorded and drawn when
// the frame is next read (Frame, Damage, PixelAt) or something they show
// changes, with the same pixels as drawing each at once; a frame drawn from
// its clear as the one before draws only what changed (canvas_replay.cpp).
// Called by the game through Platform (platform.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/colour.h"
#include "platform/draw/draw_ids.h"
#include "platform/draw/draw_kernels.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/glyph_source.h"
#include "platform/draw/kernel_versions.h"
#include "platform/draw/pixel_buffer.h"

namespace kolvane {

inline constexpr int kBoldFont = 256;  // LoadFontFace flag: weight 700

// Drawing mode bits of SetDrawMode.
inline constexpr int kDrawFilled = 0;       // boxes filled, labels on their background
inline constexpr int kDrawTransparent = 1;  // labels without background
inline constexpr int kDrawOutline = 4;      // boxes as a one-pixel outline

// How quads reach the frame. The game composites them; drawing each quad at
// once is the plain reference the compositor is checked against, and the
// scalar compositor is the vector one's twin, for tests on any machine.
enum class QuadDrawing { kComposited, kCompositedScalar, kDirect };

// Where 2D drawing goes: the frame, or one sprite.
struct DrawTarget {
  bool frame = true;
  SpriteId sprite{};  // when not the frame
};

class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Sprites. A reused number replaces the old sprite. A new sprite is black
  // (its key colour) and keyed on black.
  void MakeSprite(SpriteId sprite, int width, int height, SpriteMode mode = kPlainSprite);
  // Makes the decoded image the sprite. Files are read by LoadSpriteFile
  // (platform/image/sprite_file.h), which keeps the decoders out of the core.
  void PutSprite(SpriteId sprite, PixelBuffer image, SpriteMode mode = kPlainSprite);
  // The pixels of all sprites made by PutSprite that are still there: what
  // the pictures loaded from files take, for LoadSpriteFile's budget.
  int64_t PicturePixels() const;
  // Leaves the number empty.
  void RemoveSprite(SpriteId sprite);
  // Where LoadSpriteFile tells of a picture it could not load (the file as
  // looked up, and why). Unset, it prints "kolvane: cannot load image FILE:
  // REASON" on stderr, as the game says it; the level tool collects the
  // failures instead, to report them once in its own words.
  using ImageFailureReport =
      std::function<void(const std::string& file, const std::string& reason)>;
  void ReportImageFailuresTo(ImageFailureReport report);
  const ImageFailureReport& ImageFailures() const;
  void SetSpriteKey(SpriteId sprite, Colour key);
  void BlitSprite(SpriteId sprite, int x, int y);
  void BlitSpriteKeyed(SpriteId sprite, int x, int y);
  // Strict rectangle overlap of two sprites at the given positions; false when
  // either is empty.
  bool SpritesOverlap(SpriteId s1, int x1, int y1, SpriteId s2, int x2, int y2) const;
  bool SpriteExists(SpriteId sprite) const;
  int SpriteWidth(SpriteId sprite) const;
  int SpriteHeight(SpriteId sprite) const;
  // The pixels of a sprite, or nullptr when the number is empty. The pointer
  // belongs to the canvas: it is valid until a sprite is made or loaded under
  // the same number, or the canvas ends; drawing on the sprite changes the
  // pixels it shows. Copy the buffer to keep it longer.
  const PixelBuffer* SpritePixels(SpriteId sprite) const;
  // The key colour of a sprite; black when the number is empty.
  Colour SpriteKey(SpriteId sprite) const;

  // Quads: made only from texture sprites (otherwise the quad is empty), drawn
  // only between BeginQuads and EndQuads, key pixels left out, blended as
  // alpha * quad + (1 - alpha) * picture, rounded to nearest. A quad keeps a
  // copy of its sprite's pixels and key colour as they were at MakeQuad.
  // Quads at their own size are composited together, with the same result
  // as drawing each at once.
  void MakeQuad(QuadId quad, SpriteId sprite);
  void BeginQuads();
  void EndQuads();
  void DrawQuad(QuadId quad, int x, int y, int alpha = 255);
  void ResizeQuad(QuadId quad, int width, int height);
  void SetQuadFiltering(bool smooth);
  bool QuadExists(QuadId quad) const;
  // Composited, with the canvas's kernels, unless told otherwise; with
  // `build`, its compositor kernels whatever the canvas's are. For tests
  // and benchmarks.
  void SetQuadDrawing(QuadDrawing drawing);
  void SetQuadDrawing(QuadDrawing drawing, VectorIsa build);
  // The kernels every drawing of the canvas goes through: from its start,
  // the build the self-check chose for this process (CheckedKernels,
  // kernel_selfcheck.h). Tests and benchmarks give it others.
  void UseKernels(const DrawKernels& kernels);
  const DrawKernels& Kernels() const;
  // Whether finished map fields are kept and copied in later frames (on
  // unless told otherwise); off, every field is composited in every frame,
  // as in a map's first frames. For benchmarks.
  void KeepFinishedFields(bool keep);
  // Whether a frame drawn from its clear is compared with the frame before
  // and only what changed is drawn (on unless told otherwise); off, every
  // frame is drawn whole. For tests and benchmarks.
  void DrawOnlyChanges(bool only);

  // 2D drawing, between BeginDrawing and EndDrawing; outside such a pair these
  // draw nothing. Each BeginDrawing starts in mode 0. BlitSprite and
  // BlitSpriteKeyed always draw onto the frame.
  DrawTarget FrameTarget() const { return DrawTarget{}; }
  DrawTarget SpriteTarget(SpriteId sprite) const { return DrawTarget{false, sprite}; }
  void BeginDrawing(DrawTarget target);
  void EndDrawing();
  void SetDrawMode(int mode);
  void FillBox(int x, int y, int width, int height, Colour colour);
  void DrawLine(int x1, int y1, int x2, int y2, Colour colour);  // both ends drawn
  void DrawLineBy(int x, int y, int dx, int dy, Colour colour);  // end not drawn
  void UseFont(FontId font);
  void DrawLabel(int x, int y, std::string_view utf8, Colour foreground, Colour background);
  void DrawLabel(int x, int y, std::string_view utf8, Colour foreground);
  // Until EndDrawing, labels draw only inside this box (and their target):
  // for a text of any length that must stay in its panel.
  void ClipLabels(int x, int y, int width, int height);

  // Fonts: the opened face becomes the font; nullptr leaves the number empty.
  // Faces are opened by LoadFontFace (platform/text/font_face.h), so the core
  // needs no font library.
  void PutFont(FontId font, std::unique_ptr<GlyphSource> face);
  // True the first time only: LoadFontFace says once per canvas, not once a
  // font, that no font was found.
  bool FirstNoFontReport();
  bool FontExists(FontId font) const;

  // The frame.
  void ClearFrame(Colour colour);
  const PixelBuffer& Frame() const;
  // A few rectangles outside which the frame holds what it held at the last
  // ForgetDamage (all of it since the canvas was made); empty when nothing
  // drawn since came out different. The present sends only these.
  const std::vector<DamageRect>& Damage() const;
  // When the frame moved across since the last ForgetDamage before anything
  // else changed in it (the view scrolled): the move and what was drawn
  // after it, for a present that can move what it shows; nullptr otherwise.
  const FrameMove* Moved() const;
  void ForgetDamage();
  Colour PixelAt(int x, int y) const;  // frame pixel, for tests and tools

  // Counts of objects ever created, for leak checks in long runs.
  long SpritesCreated() const;
  long QuadsCreated() const;
  // How the frames drawn from their clear were drawn: whole, only where they
  // changed, and of those how many copied a moved view across first and how
  // many of these kept a part where it was on the screen (the panel). For
  // tests and benchmarks.
  struct FramesDrawn {
    long whole = 0, changes = 0, moved = 0, kept = 0;
  };
  FramesDrawn FramesDrawnSoFar() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kolvane
