// Windows BMP through SDL's reader, after checking the header ourselves so
// that a file declaring a huge picture, or less data than it declares, is
// refused before SDL allocates anything for it. That holds for run-length
// encoded files too: a few bytes of runs can declare any size, and SDL would
// allocate and fill the whole declared picture.
#include <SDL.h>

#include <cstdlib>

#include "platform/image/image_loader.h"
#include "platform/sdl_handles.h"

namespace kolvane {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;  // the old OS/2 header with 16-bit sizes
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

uint32_t Read16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// What the header says about the picture.
struct BmpHeader {
  int64_t width = 0;
  int64_t height = 0;  // negative for rows stored top to bottom
  uint32_t bitsPerPixel = 0;
  uint32_t compression = kUncompressed;
  uint32_t dataOffset = 0;
  uint32_t dataBytes = 0;  // the size of the pixel data, which run-length files must give
};

bool ReadHeader(const std::vector<uint8_t>& bytes, BmpHeader& header, std::string& reason) {
  reason = "truncated header";
  if (bytes.size() < kFileHeaderBytes + 4) return false;
  header.dataOffset = Read32(bytes, 10);
  const uint32_t infoBytes = Read32(bytes, 14);
  if (infoBytes == kCoreHeaderBytes) {
    if (bytes.size() < 26) return false;
    header.width = Read16(bytes, 18);
    header.height = static_cast<int16_t>(Read16(bytes, 20));
    header.bitsPerPixel = Read16(bytes, 24);
    return true;
  }
  if (infoBytes < 40 || bytes.size() < kFileHeaderBytes + 40) return false;
  header.width = static_cast<int32_t>(Read32(bytes, 18));
  header.height = static_cast<int32_t>(Read32(bytes, 22));
  header.bitsPerPixel = Read16(bytes, 28);
  header.compression = Read32(bytes, 30);
  header.dataBytes = Read32(bytes, 34);
  return true;
}

bool CheckHeader(const BmpHeader& header, size_t fileBytes, int64_t maxPixels,
                 std::string& reason) {
  if (!DeclaredSizeFits(header.width, std::llabs(header.height), maxPixels, reason)) return false;
  const int64_t rows = std::llabs(header.height);
  const bool plain = header.compression == kUncompressed || header.compression == kBitFields;
  const bool runs = header.compression == kRle8 || header.compression == kRle4;
  int64_t needed = 0;
  if (plain && header.bitsPerPixel > 0 && header.bitsPerPixel <= 32) {
    needed = (header.width * header.bitsPerPixel + 31) / 32 * 4 * rows;
  } else if (runs) {
    // Runs have no fixed size; the header says how many bytes they take, and
    // at least the end-of-picture mark must be there.
    needed = header.dataBytes < 2 ? 2 : header.dataBytes;
  }
  if (int64_t{header.dataOffset} + needed > static_cast<int64_t>(fileBytes)) {
    reason = "truncated pixel data";
    return false;
  }
  return true;
}

// Converts straight into the image's own memory: a converted copy in between
// would hold a third picture of the declared size at the peak.
bool CopyPixels(SDL_Surface* surface, PixelBuffer& image) {
  image = PixelBuffer(surface->w, surface->h);
  const SurfaceHandle target(SDL_CreateRGBSurfaceWithFormatFrom(
      image.pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGB888));
  if (target == nullptr) return false;
  // A plain copy: a 32-bit file's alpha must not blend its pixels into black.
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  const bool copied = SDL_BlitSurface(surface, nullptr, target.get(), nullptr) == 0;
  for (uint32_t& pixel : image.pixels) pixel &= 0xFFFFFFu;
  return copied;
}

}  // namespace

bool DecodeBmp(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& reason,
               int64_t maxPixels) {
  BmpHeader header;
  if (!ReadHeader(bytes, header, reason) || !CheckHeader(header, bytes.size(), maxPixels, reason)) {
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  const SurfaceHandle surface(stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr);
  if (surface == nullptr) {
    reason = SDL_GetError();
    return false;
  }
  const bool copied = CopyPixels(surface.get(), image);
  if (!copied) reason = SDL_GetError();
  return copied;
}

}  // namespace kolvane
