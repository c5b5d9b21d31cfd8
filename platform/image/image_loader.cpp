/*
 * Loads an image in three steps: the file is read whole into memory, its first two bytes pick the
 * decoder, and the decoder fills the caller's image. A step that fails sets `reason` and ends the
 * load. DeclaredSizeFits is the shared limit check, which the decoders call once they know the
 * declared size and before they decode pixels.
 */
#include "platform/image/image_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/c_handle.h"

namespace kolvane {

namespace {

// The largest file an image of kMaxImageSide x kMaxImageSide could need (32
// bits per pixel) plus room for headers and palettes.
constexpr int64_t kMaxImageFileBytes =
    static_cast<int64_t>(kMaxImageSide) * kMaxImageSide * 4 + (1 << 20);

// Reads up to `size` bytes, the length fstat gave, looping because read may return fewer than
// asked for. Bytes appended to the file in the meantime are not picked up.
bool ReadAll(int fd, int64_t size, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      return false;
    }
    // The file ended early, having shrunk since fstat. That is no error here: the buffer is cut to
    // the bytes read, and the decoder judges whether they suffice.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return true;
}

// Reads a regular file whole. Opening without blocking keeps a FIFO from
// hanging the game; fstat then refuses it and anything else irregular.
bool ReadImageBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
  const FileDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (!file.valid()) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    return false;
  }
  if (info.st_size > kMaxImageFileBytes) {
    reason = "file too large";
    return false;
  }
  return ReadAll(file.get(), info.st_size, bytes, reason);
}

bool IsBmp(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

bool IsJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

}  // namespace

bool DeclaredSizeFits(int64_t width, int64_t height, int64_t maxPixels, std::string& reason) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) {
    reason = "no pixels (" + size + ")";
    return false;
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    reason = size + " pixels, more than " + std::to_string(kMaxImageSide) + " on a side";
    return false;
  }
  // With both sides already limited to 4096 the product is at most 16,777,216, so it cannot
  // overflow; testing the sides first is what guarantees this.
  if (width * height > maxPixels) {
    reason = size + " pixels, more than the " + std::to_string(maxPixels) + " left for pictures";
    return false;
  }
  return true;
}

bool LoadImageFile(const std::string& path, PixelBuffer& image, std::string& reason,
                   int64_t maxPixels) {
  image = PixelBuffer{};
  std::vector<uint8_t> bytes;
  if (!ReadImageBytes(path, bytes, reason)) return false;
  bool loaded = false;
  if (bytes.empty()) {
    reason = "empty file";
  } else if (IsBmp(bytes)) {
    loaded = DecodeBmp(bytes, image, reason, maxPixels);
  } else if (IsJpeg(bytes)) {
    loaded = DecodeJpeg(bytes, image, reason, maxPixels);
  } else {
    reason = "neither a BMP nor a JPEG image";
  }
  // A decoder can fail after it has allocated and partly filled the image, for instance on a JPEG
  // cut short, so the partial picture is dropped.
  if (!loaded) image = PixelBuffer{};
  return loaded;
}

}  // namespace kolvane
