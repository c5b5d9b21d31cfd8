// Opening the game's fonts, as the menu's loading steps open the help
// panel's small one: a room handed this can name a face and a size, and
// reaches neither the window nor the font library behind it.
#pragma once

#include <string_view>

#include "platform/draw/draw_ids.h"

namespace kolvane {

class FontFaces {
 public:
  virtual ~FontFaces() = default;
  // Makes the face, at points sized as at 96 dpi, the canvas's font number;
  // flags as the canvas's font flags (kBoldFont).
  virtual void LoadFontFace(FontId font, std::string_view face, int points, int flags) = 0;
};

}  // namespace kolvane
