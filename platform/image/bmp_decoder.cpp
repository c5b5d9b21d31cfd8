// Windows BMP through SDL's reader, after checking the header ourselves so
// that a file declaring a huge picture, or less data than it declares, is
// refused before SDL allocates anything for it.
#include <SDL.h>

#include <cstdlib>

#include "platform/image/image_loader.h"
#include "platform/sdl_handles.h"

namespace kolvane {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;  // the old OS/2 header with 16-bit sizes
constexpr uint32_t kUncompressed = 0;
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
  return true;
}

bool CheckHeader(const BmpHeader& header, size_t fileBytes, std::string& reason) {
  const int64_t rows = std::llabs(header.height);
  if (header.width <= 0 || rows == 0) {
    reason = "no pixels";
    return false;
  }
  if (header.width > kMaxImageSide || rows > kMaxImageSide) {
    reason = "picture larger than " + std::to_string(kMaxImageSide) + " pixels on a side";
    return false;
  }
  const bool plain = header.compression == kUncompressed || header.compression == kBitFields;
  if (plain && header.bitsPerPixel > 0 && header.bitsPerPixel <= 32) {
    const int64_t stride = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    if (header.dataOffset + stride * rows > static_cast<int64_t>(fileBytes)) {
      reason = "truncated pixel data";
      return false;
    }
  }
  return true;
}

bool CopyPixels(SDL_Surface* surface, PixelBuffer& image) {
  const SurfaceHandle converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0));
  if (converted == nullptr) return false;
  SDL_Surface* xrgb = converted.get();
  image = PixelBuffer(xrgb->w, xrgb->h);
  SDL_LockSurface(xrgb);
  for (int y = 0; y < xrgb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(xrgb->pixels) +
                                                        static_cast<size_t>(y) * xrgb->pitch);
    uint32_t* out = image.Row(y);
    for (int x = 0; x < xrgb->w; ++x) out[x] = row[x] & 0xFFFFFFu;
  }
  SDL_UnlockSurface(xrgb);
  return true;
}

}  // namespace

bool DecodeBmp(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& reason) {
  BmpHeader header;
  if (!ReadHeader(bytes, header, reason) || !CheckHeader(header, bytes.size(), reason)) {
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
