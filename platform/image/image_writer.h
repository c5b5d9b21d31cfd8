// Writers for the image files the game ships with. Used by the art generator
// (tools/gfxgen) to produce gfx/ and the desktop icons, and by the level
// tool's preview; the game itself only reads images. Each *Bytes function
// encodes in memory (empty for an empty picture or a failed encoder); each
// Write* writes those bytes whole or not at all (WriteFileAtomically) and
// returns false when the file cannot be written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// A plain Windows BMP: 24 bits per pixel, rows bottom-up, each padded with
// zero bytes to a multiple of four, a 40-byte BITMAPINFOHEADER and no palette.
std::vector<uint8_t> BmpBytes(const PixelBuffer& image);
bool WriteBmp24(const std::string& path, const PixelBuffer& image);

// A baseline JPEG with fixed settings (integer DCT, standard Huffman tables,
// 4:2:0 sampling), so the same pixels always give the same bytes.
std::vector<uint8_t> JpegBytes(const PixelBuffer& image, int quality);
bool WriteJpeg(const std::string& path, const PixelBuffer& image, int quality);

// An 8-bit RGB or RGBA PNG at fixed compression settings. With withAlpha the
// alpha vector (width * height entries, 0 transparent, 255 opaque) gives each
// pixel's opacity; a missing or short vector counts as fully opaque.
std::vector<uint8_t> PngBytes(const PixelBuffer& image, bool withAlpha = false,
                              const std::vector<uint8_t>* alpha = nullptr);
bool WritePng(const std::string& path, const PixelBuffer& image, bool withAlpha = false,
              const std::vector<uint8_t>* alpha = nullptr);

}  // namespace kolvane
