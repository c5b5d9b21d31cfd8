// One opened font: found with fontconfig, rendered with SDL_ttf into coverage
// masks that the canvas blends onto its targets. Used by the canvas's text
// operations (canvas_text.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/c_handle.h"
#include "platform/draw/canvas.h"
#include "platform/draw/glyph_source.h"

// SDL_ttf's font type, kept out of the game's headers; the name is SDL_ttf's.
struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace kolvane {

// Where a face lives, as fontconfig found it.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;  // the matched family's name
};

// Asks fontconfig for the regular (or bold) face of a family. False when
// fontconfig has no font at all; the match may be of another family.
bool MatchFace(std::string_view family, bool bold, FaceFile& face);

// The font's pixel height for a size in points at the given dots per inch.
int PixelHeightForPoints(int points, float dpi);

class FontFace : public GlyphSource {
 public:
  // Opens the family at the given pixel height. When the family is not
  // installed, "DejaVu Sans" (in the same weight) stands in; nullptr when no
  // face can be opened at all.
  static std::unique_ptr<FontFace> Open(std::string_view family, int pixelHeight, bool bold);
  ~FontFace() override;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The label's mask; an empty mask for empty text. The game draws the same
  // few labels every frame, so recent ones are kept. The reference is valid
  // until the next Render on this face (which may drop the kept masks) or the
  // face's end; the canvas blends it at once and keeps no copy.
  const TextMask& Render(std::string_view utf8) override;
  const std::string& family() const { return family_; }

 private:
  static void CloseFont(_TTF_Font* font);
  using FontHandle = CHandle<_TTF_Font, CloseFont>;

  FontFace(FontHandle font, std::string family)
      : font_(std::move(font)), family_(std::move(family)) {}
  TextMask RenderUncached(const std::string& text) const;

  FontHandle font_;
  std::string family_;
  std::unordered_map<std::string, TextMask> recent_;
};

// Opens the face at points * dpi / 72 pixels (bold with kBoldFont in flags)
// and makes it the canvas's font number font; the number is left empty when no
// face can be opened. Called by Platform::LoadFontFace and by tests.
void LoadFontFace(Canvas& canvas, FontId font, std::string_view face, int points, int flags,
                  float verticalDpi);

}  // namespace kolvane
