// The canvas's state, shared by the files that implement Canvas
// (canvas.cpp, canvas_drawing.cpp, canvas_quads.cpp, canvas_replay.cpp,
// canvas_text.cpp).
#pragma once

#include <array>
#include <cstdint>

#include <memory>
#include <unordered_map>

#include "platform/draw/canvas.h"
#include "platform/draw/draw_kernels.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/frame_diff.h"
#include "platform/draw/frame_record.h"
#include "platform/draw/frame_recorder.h"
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
  uint64_t stamp = 0;     // new whenever its pixels are made or drawn on
};

// How a drawing writes the area it names: drawn on (read, blended or in
// part), or written with what is mostly there already (a kept label
// copied, the panel's picture and boxes), where the area's pixels are
// looked at again (FrameDamage) rather than counted as damage.
enum class FrameWrite { kDraws, kWritesBack };

// The room the frame's picture has to slide through memory as the view
// scrolls (canvas_replay.cpp): half a frame's rows either way, which holds
// a map's whole scroll. Memory never slid into is never touched.
inline constexpr size_t kFrameSlideRoom = size_t{kFrameWidth} * (kFrameHeight / 2);

struct Canvas::Impl {
  PixelBuffer frame{kFrameWidth, kFrameHeight};  // with room to slide (Canvas::Canvas)
  std::unordered_map<SpriteId, Sprite> sprites;
  std::unordered_map<QuadId, QuadTexture> quads;
  // The quads numbered below kQuadsByNumber, found without hashing: the game
  // draws some 700 a frame.
  static constexpr int kQuadsByNumber = 256;
  std::array<QuadTexture*, kQuadsByNumber> quadsByNumber{};
  std::unordered_map<FontId, std::unique_ptr<GlyphSource>> fonts;
  std::unordered_map<FontId, uint64_t> fontStamps;
  uint64_t lastStamp = 0;  // the stamps given to sprites, quads and fonts
  // The labels drawn last, to copy when drawn again unchanged.
  LabelMemo labels;
  MaskMemo masks;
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

  // The frame's drawings since it was last brought up to date, and those
  // that made what it holds, to compare them with: a frame drawn again from
  // its clear draws only what changed.
  FrameRecorder record;
  FrameDiffer differ;
  FrameChange change;
  PixelBuffer redrawn;  // one rectangle drawn again, before it is copied in
  // The drawings that reach into it, and those of them that hide what lies
  // beneath them there.
  std::vector<size_t> touching, covers;
  Canvas::FramesDrawn framesDrawn;

  long spritesCreated = 0;
  long quadsCreated = 0;

  // "No font found" is said once, not per font.
  bool noFontReported = false;

  QuadTexture* FindQuad(QuadId quad);
  Sprite* FindSprite(SpriteId sprite);
  const Sprite* FindSprite(SpriteId sprite) const;
  uint64_t NewStamp() { return ++lastStamp; }
  // The sprite 2D drawing goes to now, or nullptr (outside BeginDrawing and
  // EndDrawing, on the frame, or on an empty sprite number). What the frame
  // recorded is drawn first, since it may show the sprite as it is now.
  // Quads that still share the sprite's pixels get a copy of their own
  // first (UnshareSprite).
  PixelBuffer* SpriteToDraw();
  void UnshareSprite(Sprite& sprite);
  // Records a drawing on the frame, to be drawn when the frame is next
  // read (SettledFrame); `extra` and `text` are a line's or a label's.
  void Record(const DrawKey& key, QuadTexture* quad = nullptr, const PixelBuffer* sprite = nullptr,
              const DrawExtra* extra = nullptr, std::string_view text = {}) {
    if (extra == nullptr && key.kind != DrawKind::kClear && RepeatDrawing(record, key)) return;
    RecordDrawing(record, key, quad, sprite, extra, text, frame.width, frame.height);
  }
  void RecordBlit(SpriteId sprite, int x, int y, bool keyed);
  // Steps 0..lastStep of the line from (x, y) towards (x + dx, y + dy), on
  // the frame or the current sprite.
  void DrawLineSteps(int x, int y, int64_t dx, int64_t dy, int64_t lastStep, Colour colour);
  // The frame with everything recorded drawn, to read.
  PixelBuffer& SettledFrame();
  // Draws what was recorded: only what changed, when the record begins with
  // a clear and the frame holds the record before (canvas_replay.cpp).
  void DrawRecorded();
  void DrawWhole(const RecordedDraw& d);
  void DrawChange(const FrameChange& change);
  // After the frame's picture slid: copies the rectangle's pixels from
  // where they were, `before` being the frame's first pixel before it slid.
  void KeepInPlace(const FramePixel* before, const DamageRect& r);
  void Redraw(const DamageRect& r);
  void RedrawOne(PixelBuffer& into, const RecordedDraw& d, int64_t ox, int64_t oy);
  // A quad drawn at once, at the size it had when it was recorded.
  void DrawQuadAsRecorded(PixelBuffer& into, const RecordedDraw& d, int x, int y);
  DamageRect MeasureLabel(const RecordedDraw& d, const FrameRecord& in);
  // The frame, to draw on in rows [first, first + rows) and columns [left,
  // right) (clipped later), as `how` says.
  PixelBuffer& FrameToDraw(int64_t first, int64_t rows, int64_t left, int64_t right,
                           FrameWrite how = FrameWrite::kDraws);
  // A label in the current font on the current target (canvas_text.cpp):
  // recorded on the frame, drawn on a sprite.
  void DrawLabelCell(int x, int y, std::string_view utf8, uint32_t foreground, uint32_t background,
                     bool filled);
  // A label drawn on the frame or the current sprite, through the label memo.
  void DrawLabelNow(bool onFrame, const DrawKey& key, const DrawExtra& extra,
                    std::string_view utf8);
  // Composites quads as `how` says, with `with`'s compositor kernels.
  void UseCompositor(QuadDrawing how, const DrawKernels& with);
};

// Fills the part of the rectangle [x, x + w) x [y, y + h) inside the target:
// boxes (canvas_drawing.cpp) and the cells behind labels (canvas_text.cpp).
void FillClipped(PixelBuffer& target, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t pixel);
// Its outermost pixels only.
void OutlineClipped(PixelBuffer& target, int64_t x, int64_t y, int64_t w, int64_t h,
                    uint32_t pixel);
// A whole sprite's pixels at (x, y), clipped, opaque or without its key
// colour (canvas.cpp).
void BlitOnto(PixelBuffer& target, const PixelBuffer& source, uint32_t keyPixel, int64_t x,
              int64_t y, bool keyed, const DrawKernels& kernels);
// A label's glyphs drawn with its cell at (x, y) on the target, inside `box`
// (canvas_text.cpp).
void DrawLabelMask(PixelBuffer& target, const TextMask& mask, const LabelBox& box, int64_t x,
                   int64_t y, uint32_t foreground, uint32_t background, bool filled);

}  // namespace kolvane
