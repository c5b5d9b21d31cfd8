// The labels a canvas drew last, each with the pixels beneath its cell as
// they were and the cell as it was left. The game draws the same few labels
// every frame (the time left, the pause banner) over pixels that have not
// changed, so a label drawn again with the same text, font and colours at
// the same place on the same target is a comparison of the pixels beneath
// and a copy, not a rendering and a blend. Used by canvas_text.cpp; the
// canvas forgets a font's labels when the font is replaced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/draw_ids.h"
#include "platform/draw/glyph_source.h"
#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// Everything a label's pixels depend on, but the pixels beneath it.
struct LabelPlace {
  bool onFrame = true;  // DrawTarget's
  SpriteId sprite{};
  int targetWidth = 0, targetHeight = 0;
  FontId font{};
  int x = 0, y = 0;
  uint32_t foreground = 0;
  uint32_t background = 0;
  bool filled = false;  // the cell filled with the background first
  int64_t boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;  // where labels may draw

  bool operator==(const LabelPlace&) const = default;
};

// One kept label: the clipped part of its cell in target coordinates.
struct KeptLabel {
  LabelPlace place;
  std::string text;
  int cellWidth = 0, cellHeight = 0;  // the unclipped cell's, for what it touches
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint32_t> beneath;  // the target's pixels there before
  std::vector<uint32_t> drawn;    // and after the label was drawn
};

struct LabelMemo {
  std::vector<KeptLabel> labels;
  size_t next = 0;  // the one replaced when the memo is full
};

inline constexpr size_t kKeptLabels = 16;

// The kept label drawn with this text at this place, or nullptr.
const KeptLabel* FindLabel(const LabelMemo& memo, const LabelPlace& place, std::string_view text);

// Whether drawing the kept label on `target` now gives the pixels it gave
// then: a filled cell always does, a transparent one when the pixels
// beneath are as they were.
bool LabelStillFits(const KeptLabel& label, const PixelBuffer& target);

// Writes the kept label's pixels onto the target.
void CopyKeptLabel(const KeptLabel& label, PixelBuffer& target);

// Keeps a label about to be drawn: its place, its text and the pixels of
// the clipped cell [left, left + width) x [top, top + height) beneath it.
// Returns where to store the pixels drawn (FinishKeptLabel).
KeptLabel& KeepLabel(LabelMemo& memo, const LabelPlace& place, std::string_view text, int cellWidth,
                     int cellHeight, const PixelBuffer& target, int left, int top, int width,
                     int height);
// Stores the pixels the label left on the target.
void FinishKeptLabel(KeptLabel& label, const PixelBuffer& target);

// Forgets the labels of one font (replaced or removed).
void ForgetFontLabels(LabelMemo& memo, FontId font);

// The masks rendered last, by font and text: a label that is measured and
// then drawn, drawn again elsewhere or over other pixels, is rendered once.
struct KeptMask {
  uint64_t font = 0;  // the face's stamp, new whenever a face is put in
  std::string text;
  TextMask mask;
};

struct MaskMemo {
  std::vector<KeptMask> masks;
  size_t next = 0;  // the one replaced when the memo is full
};

inline constexpr size_t kKeptMasks = 8;

// The label's mask in the face stamped `font`, rendered when it is not kept.
// The reference stays valid until the next call.
const TextMask& RenderedMask(MaskMemo& memo, uint64_t font, GlyphSource& face,
                             std::string_view text);

}  // namespace kolvane
