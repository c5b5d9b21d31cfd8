// The canvas's state, shared by the files that implement Canvas
// (canvas.cpp, canvas_drawing.cpp, canvas_quads.cpp, canvas_text.cpp).
#pragma once

#include <cstdint>

#include <memory>
#include <unordered_map>

#include "platform/draw/canvas.h"
#include "platform/draw/draw_kernels.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/frame_size.h"
#include "platform/draw/kernel_selfcheck.h"
#include "platform/draw/label_memo.h"
#include "platform/draw/quad_batch.h"
#include "platform/draw/quad_raster.h"

namespace kolvane {

struct Sprite {
  // Shared with the quads made from the sprite until the sprite is drawn on.
  std::shared_ptr<PixelBuffer> pixels;
  SpriteMode mode = kPlainSprite;
  uint32_t keyPixel = 0;  // the key colour in pixel layout
  bool fromFile = false;  // made by PutSprite: counts in PicturePixels
};

// Where labels may draw besides their target (ClipLabels), as
// [left, right) x [top, bottom); everywhere after BeginDrawing.
struct LabelBox {
  int64_t left = 0, top = 0, right = INT64_MAX, bottom = INT64_MAX;
};

// How a drawing writes the area it names: drawn on (read, blended or in
// part), or written with what is mostly there already (a kept label
// copied, the panel's picture and boxes), where the area's pixels are
// looked at again (FrameDamage) rather than counted as damage; kCovers
// writes every pixel of it, so nothing needs to be put back beneath.
enum class FrameWrite { kDraws, kWritesBack, kCovers };

struct Canvas::Impl {
  PixelBuffer frame{kFrameWidth, kFrameHeight};
  std::unordered_map<SpriteId, Sprite> sprites;
  std::unordered_map<QuadId, QuadTexture> quads;
  std::unordered_map<FontId, std::unique_ptr<GlyphSource>> fonts;
  // The labels drawn last, to copy when drawn again unchanged.
  LabelMemo labels;
  Canvas::ImageFailureReport imageFailures;  // empty: stderr

  // 2D drawing: where it goes between BeginDrawing and EndDrawing (nowhere
  // outside), the mode and the font.
  bool drawing = false;
  DrawTarget target;
  int mode = kDrawFilled;
  FontId font{};
  LabelBox labelBox;

  bool inQuads = false;
  bool smoothQuads = false;
  QuadDrawing quadDrawing = QuadDrawing::kComposited;
  // What blits and quads draw with: the process's checked build unless a
  // test or benchmark gives the canvas another (UseKernels).
  DrawKernels kernels = CheckedKernels();
  QuadScratch scratch;
  // The frame's pending clear and the quads recorded since; every read or
  // other drawing of the frame settles them first (SettledFrame).
  QuadBatch batch;
  // Where the frame may differ from it at the last present (Damage).
  FrameDamage damage{kFrameWidth, kFrameHeight};

  long spritesCreated = 0;
  long quadsCreated = 0;

  // "No font found" is said once, not per font.
  bool noFontReported = false;

  Sprite* FindSprite(SpriteId sprite);
  const Sprite* FindSprite(SpriteId sprite) const;
  // The pixels 2D drawing goes to now, or nullptr (outside BeginDrawing and
  // EndDrawing, or on an empty sprite number). Quads that still share the
  // sprite's pixels get a copy of their own first (UnshareSprite). On the
  // frame, the drawing touches at most rows [first, first + rows), and in
  // them at most columns [left, right) (all unless told).
  PixelBuffer* DrawingPixels(int64_t first, int64_t rows, int64_t left = kAllColumnsLeft,
                             int64_t right = kAllColumnsRight, FrameWrite how = FrameWrite::kDraws);
  void UnshareSprite(Sprite& sprite);
  // The frame with every pending clear and quad drawn, to read.
  PixelBuffer& SettledFrame();
  // The batch composited, what it puts back still left to the drawings.
  void SettleBatchOnly();
  // The frame, to draw on in rows [first, first + rows) and columns [left,
  // right) (clipped later), as `how` says.
  PixelBuffer& FrameToDraw(int64_t first, int64_t rows, int64_t left = kAllColumnsLeft,
                           int64_t right = kAllColumnsRight, FrameWrite how = FrameWrite::kDraws);
  // A label in the current font on the current target (canvas_text.cpp).
  void DrawLabelCell(int x, int y, std::string_view utf8, uint32_t foreground, uint32_t background,
                     bool filled);
  // Composites quads as `how` says, with `with`'s compositor kernels.
  void UseCompositor(QuadDrawing how, const DrawKernels& with);
};

// Fills the part of the rectangle [x, x + w) x [y, y + h) inside the target:
// boxes (canvas_drawing.cpp) and the cells behind labels (canvas_text.cpp).
void FillClipped(PixelBuffer& target, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t pixel);

}  // namespace kolvane
