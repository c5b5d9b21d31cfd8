// The drawings of a frame as the game issued them, in order, from its clear
// on: what the canvas compares with the frame before to learn what changed
// (frame_diff.h). A drawing names the content it draws by a stamp that is
// new whenever that content is made or drawn on, so two records compare
// without looking at pixels, and a record of a frame long gone compares
// safely after its sprites and quads are gone. Used by Canvas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/draw_ids.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/glyph_source.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/draw/quad_raster.h"

namespace kolvane {

enum class DrawKind : uint8_t { kClear, kQuad, kBlit, kBox, kLine, kLabel };

// RecordedDraw::flags.
inline constexpr uint8_t kDrawKeyed = 1;       // a keyed blit
inline constexpr uint8_t kDrawBoxLine = 2;     // a box's outline only
inline constexpr uint8_t kDrawFilledCell = 4;  // a label on its background
inline constexpr uint8_t kDrawSmooth = 8;      // a scaled quad, bilinear

// Where labels may draw besides their target (Canvas::ClipLabels), as
// [left, right) x [top, bottom); everywhere after BeginDrawing.
struct LabelBox {
  int64_t left = 0, top = 0, right = INT64_MAX, bottom = INT64_MAX;
};

struct RecordedDraw {
  DrawKind kind = DrawKind::kClear;
  uint8_t flags = 0;
  // The clear's, box's, line's or label's colour; a quad's alpha; a blit's key.
  uint32_t pixel = 0;
  uint32_t background = 0;  // a filled label's
  int64_t x = 0, y = 0;
  // A quad's drawn size, a blit's or a box's size; a line's steps dx, dy.
  int64_t width = 0, height = 0;
  int64_t lastStep = 0;  // a line's
  uint64_t content = 0;  // the stamp of the quad, sprite or font drawn
  // What draws it, valid while the record waits to be drawn: the canvas
  // draws what is recorded before anything of these changes.
  QuadTexture* quad = nullptr;
  const PixelBuffer* sprite = nullptr;
  GlyphSource* font = nullptr;
  LabelBox box;  // a label's
  FontId fontId{};
  uint32_t textAt = 0, textLength = 0;
  // The frame pixels it may write; known for a label once it is measured.
  DamageRect bounds;
  bool boundsKnown = false;
};

struct FrameRecord {
  std::vector<RecordedDraw> draws;
  std::string text;  // the labels' texts, one after another

  bool Empty() const { return draws.empty(); }
  // Whether it begins with a clear: then it alone says what the frame holds.
  bool FromClear() const { return !draws.empty() && draws.front().kind == DrawKind::kClear; }
  std::string_view TextOf(const RecordedDraw& d) const {
    return std::string_view(text).substr(d.textAt, d.textLength);
  }
  void Clear() {
    draws.clear();
    text.clear();
  }
  // Adds the drawing, its bounds taken from its kind and size on a frame of
  // the given size (but a label's).
  void Add(RecordedDraw d, int frameWidth, int frameHeight);
  void AddLabel(RecordedDraw d, std::string_view utf8);
  // Adds another record's drawings after these.
  void Append(const FrameRecord& more);
};

// The frame pixels the drawing may write, clipped to a frame of this size.
DamageRect BoundsOf(const RecordedDraw& d, int frameWidth, int frameHeight);
// A label's, from its cell's size.
DamageRect LabelBounds(const RecordedDraw& d, int cellWidth, int cellHeight, int frameWidth,
                       int frameHeight);

// Whether `now` draws what `was` drew, moved by (dx, dy): the same kind,
// content, colours and size. A clear is the same wherever the view is.
bool SameDraw(const RecordedDraw& now, const FrameRecord& nowRecord, const RecordedDraw& was,
              const FrameRecord& wasRecord, int64_t dx, int64_t dy);

}  // namespace kolvane
