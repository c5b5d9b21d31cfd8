// What the canvas needs of a font: a label's coverage mask. The canvas blends
// masks; opening and rasterising a face is the text library's job
// (platform/text/font_face.h), so the drawing core links no font library.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kolvane {

// A rendered label: its cell (advance width x font height) and one coverage
// byte (0..255) per pixel of the cell.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The label's mask; an empty mask for empty text. The reference stays valid
  // until the next Render call on the same source.
  virtual const TextMask& Render(std::string_view utf8) = 0;
};

}  // namespace kolvane
