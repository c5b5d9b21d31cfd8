// Reading the game's image files into pixels: Windows BMP (any depth SDL can
// read) and JPEG, told apart by their first bytes. Used by
// LoadSpriteFile (sprite_file.h) and by tools that check the game's data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// No image of the game comes near this; anything declaring more pixels on a
// side is refused before memory for it is taken.
inline constexpr int kMaxImageSide = 8192;

// Reads the file at `path` (an ordinary path, already translated) into
// `image`. On failure returns false and says why in `reason`; `image` is then
// left empty. Directories, FIFOs and other non-regular files are refused
// without blocking.
bool LoadImageFile(const std::string& path, PixelBuffer& image, std::string& reason);

// The decoders behind LoadImageFile, on the file's bytes.
bool DecodeBmp(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& reason);
bool DecodeJpeg(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& reason);

}  // namespace kolvane
