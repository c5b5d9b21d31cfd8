// One image file through the sprite loader, then through everything the game
// does with a loaded picture: blitting it plain and keyed, making a quad of it
// and drawing that scaled. Shared by the BMP and JPEG targets.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw/canvas.h"
#include "platform/image/image_loader.h"
#include "platform/image/sprite_file.h"
#include "tests/fuzz/fuzz_file.h"

namespace kolvane::fuzz {

// The canvas of the harness. Its failed loads are dropped, not printed: a
// line for each of millions of rejected inputs would bury what matters.
inline Canvas& QuietCanvas() {
  static Canvas canvas;
  static bool quiet = false;
  if (!quiet) {
    canvas.ReportImageFailuresTo([](const std::string&, const std::string&) {});
    quiet = true;
  }
  return canvas;
}

// The sprite is loaded as the game loads it, under the pictures' budget, so
// the decoders see the declared sizes and the limits themselves.
inline void LoadAndDrawImage(const uint8_t* data, size_t size, const char* suffix) {
  Canvas& canvas = QuietCanvas();
  constexpr SpriteId kSprite{1};
  constexpr QuadId kQuad{1};
  LoadSpriteFile(canvas, kSprite, WriteInput(data, size, suffix), kTextureSprite);
  if (!canvas.SpriteExists(kSprite)) return;
  const PixelBuffer* pixels = canvas.SpritePixels(kSprite);
  KOLVANE_FUZZ_CHECK(pixels != nullptr);
  KOLVANE_FUZZ_CHECK(pixels->width == canvas.SpriteWidth(kSprite));
  KOLVANE_FUZZ_CHECK(pixels->height == canvas.SpriteHeight(kSprite));
  KOLVANE_FUZZ_CHECK(pixels->width > 0 && pixels->height > 0);
  KOLVANE_FUZZ_CHECK(pixels->width <= kMaxImageSide && pixels->height <= kMaxImageSide);
  KOLVANE_FUZZ_CHECK(int64_t{pixels->width} * pixels->height <= kMaxFilePixels);
  KOLVANE_FUZZ_CHECK(pixels->pixels.size() ==
                     static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height));
  canvas.BlitSprite(kSprite, -3, -3);
  canvas.BlitSpriteKeyed(kSprite, 790, 590);
  canvas.MakeQuad(kQuad, kSprite);
  canvas.BeginQuads();
  canvas.DrawQuad(kQuad, 10, 10, 130);
  canvas.SetQuadFiltering(true);
  canvas.ResizeQuad(kQuad, 150, 78);
  canvas.DrawQuad(kQuad, 20, 490);
  canvas.SetQuadFiltering(false);
  canvas.EndQuads();
}

}  // namespace kolvane::fuzz
