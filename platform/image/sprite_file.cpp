#include "platform/image/sprite_file.h"

#include <cstdio>
#include <string>

#include "platform/draw/frame_size.h"
#include "platform/files/data_paths.h"
#include "platform/image/image_loader.h"

namespace kolvane {

// A loaded picture becomes a sprite as it is, so the loader's limit is the
// sprites' too; the two limits are kept apart only as far as this allows.
static_assert(kMaxImageSide <= kMaxSpriteSide, "a loadable picture must fit a sprite");

void LoadSpriteFile(Canvas& canvas, SpriteId sprite, std::string_view path, SpriteMode mode) {
  canvas.RemoveSprite(sprite);
  const std::string file = GamePath(path);
  PixelBuffer image;
  std::string reason;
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
