// Reading the game's image files into pixels: Windows BMP (any depth SDL can
// read) and JPEG, told apart by their first bytes. Used by
// LoadSpriteFile (sprite_file.h) and by tools that check the game's data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// The game's own pictures are at most 800 x 600. A file declaring more than
// this on a side, or more pixels than its caller allows, is refused from its
// header, before any memory for the picture is taken or any data decoded: a
// few bytes can otherwise declare a picture of hundreds of megabytes.
inline constexpr int kMaxImageSide = 4096;
inline constexpr int64_t kMaxImagePixels = int64_t{kMaxImageSide} * kMaxImageSide;

// A complete Huffman-coded JPEG spends at least one bit on every 8 x 8 block
// of every component, so no honest file holds more than 512 pixels a byte; a
// file declaring more than twice that is refused before decoding, since
// libjpeg would otherwise decode the whole declared picture (grey where the
// data runs out) before its warning rejects it.
inline constexpr int64_t kMaxJpegPixelsPerByte = 1024;
// A progressive JPEG with more scans than this is refused when it gets there.
inline constexpr int kMaxJpegScans = 100;

// Reads the file at `path` (an ordinary path, already translated) into
// `image`, if its picture has at most maxPixels pixels. On failure returns
// false and says why in `reason`; `image` is then left empty. Directories,
// FIFOs and other non-regular files are refused without blocking.
bool LoadImageFile(const std::string& path, PixelBuffer& image, std::string& reason,
                   int64_t maxPixels = kMaxImagePixels);

// The decoders behind LoadImageFile, on the file's bytes.
bool DecodeBmp(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& reason,
               int64_t maxPixels = kMaxImagePixels);
bool DecodeJpeg(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& reason,
                int64_t maxPixels = kMaxImagePixels);

// The size check both decoders make on what a header declares: at least one
// pixel, at most kMaxImageSide on a side and maxPixels in all. False with the
// reason otherwise.
bool DeclaredSizeFits(int64_t width, int64_t height, int64_t maxPixels, std::string& reason);

}  // namespace kolvane
