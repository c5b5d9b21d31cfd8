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

struct _TTF_Font;  // SDL_ttf's font type, kept out of the game's headers

namespace kolvane {

// A rendered label: its cell (advance width x font height) and one coverage
// byte (0..255) per pixel of the cell.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
};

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

class FontFace {
 public:
  // Opens the family at the given pixel height. When the family is not
  // installed, "DejaVu Sans" (in the same weight) stands in; nullptr when no
  // face can be opened at all.
  static std::unique_ptr<FontFace> Open(std::string_view family, int pixelHeight, bool bold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The label's mask; an empty mask for empty text. The game draws the same
  // few labels every frame, so recent ones are kept.
  const TextMask& Render(std::string_view utf8);
  const std::string& family() const { return family_; }

 private:
  FontFace(_TTF_Font* font, std::string family) : font_(font), family_(std::move(family)) {}
  TextMask RenderUncached(const std::string& text) const;

  _TTF_Font* font_;
  std::string family_;
  std::unordered_map<std::string, TextMask> recent_;
};

}  // namespace kolvane
