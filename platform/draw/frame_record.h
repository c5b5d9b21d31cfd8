// The drawings of a frame as the game issued them, in order, from its clear
// on: what the canvas compares with the frame before to learn what changed
// (frame_diff.h). A drawing names the content it draws by a stamp that is
// new whenever that content is made or drawn on, so two records compare
// without looking at pixels, and a record of a frame long gone compares
// safely after its sprites and quads are gone. Used by Canvas.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/draw/draw_ids.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/glyph_source.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/draw/quad_raster.h"

namespace kolvane {

enum class DrawKind : uint8_t { kClear, kQuad, kBlit, kBox, kLine, kLabel };

// DrawKey::flags.
inline constexpr uint8_t kDrawKeyed = 1;       // a keyed blit
inline constexpr uint8_t kDrawBoxLine = 2;     // a box's outline only
inline constexpr uint8_t kDrawFilledCell = 4;  // a label on its background
inline constexpr uint8_t kDrawSmooth = 8;      // a scaled quad, bilinear

// What decides a drawing's pixels, but a line's steps and a label's text,
// box and background (DrawExtra). Compared as bytes, 32 of them: a busy
// frame records some 1100 drawings.
struct DrawKey {
  uint64_t content = 0;  // the stamp of the quad, sprite or font drawn
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;  // a quad's drawn size, a blit's or a box's
  // The clear's, box's, line's or label's colour; a quad's alpha; a blit's key.
  uint32_t pixel = 0;
  DrawKind kind = DrawKind::kClear;
  uint8_t flags = 0;
  uint16_t unused = 0;  // zero, as every byte compared must be
};
static_assert(sizeof(DrawKey) == 32 && std::has_unique_object_representations_v<DrawKey>);

inline bool SameKey(const DrawKey& a, const DrawKey& b) {
  return std::memcmp(&a, &b, sizeof(DrawKey)) == 0;
}

// Where labels may draw besides their target (Canvas::ClipLabels), as
// [left, right) x [top, bottom); everywhere after BeginDrawing.
struct LabelBox {
  int64_t left = 0, top = 0, right = INT64_MAX, bottom = INT64_MAX;
};

// What lines and labels draw besides their key; a frame has few of them.
struct DrawExtra {
  int64_t dx = 0, dy = 0, lastStep = 0;  // a line's steps 0..lastStep towards (dx, dy)
  LabelBox box;                          // a label's
  uint32_t background = 0;               // a filled label's
  FontId fontId{};
  GlyphSource* font = nullptr;
  uint32_t textAt = 0, textLength = 0;
};

// A rectangle of frame pixels in 16 bits a side, as the record keeps it:
// the record is read through every frame, and each byte less is one less
// to bring back into the caches after the frame's sleep.
struct SmallRect {
  int16_t left = 0, top = 0, right = 0, bottom = 0;

  SmallRect() = default;
  SmallRect(int l, int t, int r, int b)
      : left(static_cast<int16_t>(l)),
        top(static_cast<int16_t>(t)),
        right(static_cast<int16_t>(r)),
        bottom(static_cast<int16_t>(b)) {}
  SmallRect(const DamageRect& r) : SmallRect(r.left, r.top, r.right, r.bottom) {}  // NOLINT
  operator DamageRect() const { return {left, top, right, bottom}; }               // NOLINT
};

struct RecordedDraw {
  DrawKey key;
  // What draws it, valid while the record waits to be drawn: the canvas
  // draws what is recorded before anything of these changes. A quad's
  // texture or a blit's sprite, as its kind says.
  union {
    QuadTexture* quad = nullptr;
    const PixelBuffer* sprite;
  };
  uint32_t extra = 0;  // a line's or label's, in FrameRecord::extras
  bool boundsKnown = false;
  // The frame pixels it may write, on frames of up to 32767 pixels a side;
  // known for a label once it is measured.
  SmallRect bounds;
};
static_assert(sizeof(RecordedDraw) == 56);

struct FrameRecord {
  std::vector<RecordedDraw> draws;
  std::vector<DrawExtra> extras;
  std::string text;  // the labels' texts, one after another

  bool Empty() const { return draws.empty(); }
  // Whether it begins with a clear: then it alone says what the frame holds.
  bool FromClear() const { return !draws.empty() && draws.front().key.kind == DrawKind::kClear; }
  const DrawExtra& ExtraOf(const RecordedDraw& d) const { return extras[d.extra]; }
  std::string_view TextOf(const RecordedDraw& d) const {
    const DrawExtra& e = ExtraOf(d);
    return std::string_view(text).substr(e.textAt, e.textLength);
  }
  void Clear() {
    draws.clear();
    extras.clear();
    text.clear();
  }
  // Adds a drawing of this kind, to be filled in; Bound gives it its bounds
  // on a frame of the given size once it is (but a label's).
  RecordedDraw& Push(DrawKind kind) {
    RecordedDraw& d = draws.emplace_back();
    d.key.kind = kind;
    return d;
  }
  void Bound(RecordedDraw& d, int frameWidth, int frameHeight) const;
  // Gives a line or a label its extra part.
  DrawExtra& AddExtra(RecordedDraw& d);
  void AddText(DrawExtra& e, std::string_view utf8);
  // Adds another record's drawings after these.
  void Append(const FrameRecord& more);
};

// A label's bounds, from its cell's size, on a frame of the given size.
DamageRect LabelBounds(const DrawKey& key, const DrawExtra& extra, int cellWidth, int cellHeight,
                       int frameWidth, int frameHeight);

// Whether a line's steps, or a label's text, box and background, are the
// same in two drawings of this kind, the second moved by (dx, dy).
bool SameExtras(DrawKind kind, const DrawExtra& now, std::string_view nowText, const DrawExtra& was,
                std::string_view wasText, int64_t dx, int64_t dy);

// Whether the drawing writes every pixel of its bounds, whatever lay
// beneath: a filled box, a blit without key, a quad at its own size with
// neither key pixels nor transparency.
bool Opaque(const RecordedDraw& d);

// Whether `now` draws what `was` drew, moved by (dx, dy): the same kind,
// content, colours and size. A clear is the same wherever the view is.
bool SameDraw(const RecordedDraw& now, const FrameRecord& nowRecord, const RecordedDraw& was,
              const FrameRecord& wasRecord, int64_t dx, int64_t dy);

}  // namespace kolvane
