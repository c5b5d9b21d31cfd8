/*
 * Decodes into a local buffer and hands it to the canvas only on success, so a failed load leaves
 * no partial picture.
 */
#include "platform/image/sprite_file.h"

#include <cstdio>
#include <string>

#include "platform/files/data_paths.h"
#include "platform/image/image_loader.h"

namespace kolvane {

void LoadSpriteFile(Canvas& canvas, int sprite, std::string_view path, int mode) {
  canvas.RemoveSprite(sprite);
  const std::string file = GamePath(path);
  PixelBuffer image;
  std::string reason;
  // The last argument is the remaining budget: with 1,000,000 pixels held, 4,194,304 - 1,000,000 =
  // 3,194,304.
  if (!LoadImageFile(file, image, reason, kMaxFilePixels - canvas.PicturePixels())) {
    if (canvas.ImageFailures())
      canvas.ImageFailures()(file, reason);
    else
      std::fprintf(stderr, "kolvane: cannot load image %s: %s\n", file.c_str(), reason.c_str());
    return;
  }
  canvas.PutSprite(sprite, std::move(image), mode);
}

}  // namespace kolvane
