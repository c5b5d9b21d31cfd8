#include "platform/image/image_writer.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/files/atomic_file.h"

namespace kolvane {

namespace {

// Every picture is encoded in memory first and then written whole, so a
// failed encoder or a full disk never leaves half a picture under its name.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string ignored;  // the callers say only whether it was written
  return !bytes.empty() && WriteFileAtomically(path, bytes, ignored);
}

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first: 0x12345678 is stored as 78 56 34 12.
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpPixelsPerMetre = 2835;  // 72 dpi

// Bytes of one BMP row: three per pixel, padded to a multiple of four.
uint32_t BmpRowBytes(int width) {
  // Adding 3 and clearing the low two bits rounds up: a width of 5 gives 15 bytes, 18 after the
  // addition, and 16 as the result.
  return (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
}

// Builds the 54 bytes that precede the pixels. For a 2 x 2 image a row takes 8 bytes, so the data
// size is 16, the pixel offset 54 and the file size 70.
std::vector<uint8_t> BmpHeaders(const PixelBuffer& image) {
  const uint32_t dataSize = BmpRowBytes(image.width) * static_cast<uint32_t>(image.height);
  const uint32_t offset = kBmpFileHeaderSize + kBmpInfoHeaderSize;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, offset + dataSize);
  PutLe32(out, 0);  // reserved
  PutLe32(out, offset);
  PutLe32(out, kBmpInfoHeaderSize);
  PutLe32(out, static_cast<uint32_t>(image.width));
  PutLe32(out, static_cast<uint32_t>(image.height));  // positive: bottom-up
  PutLe16(out, 1);                                    // planes
  PutLe16(out, 24);                                   // bits per pixel
  PutLe32(out, 0);                                    // BI_RGB, no compression
  PutLe32(out, dataSize);
  PutLe32(out, kBmpPixelsPerMetre);
  PutLe32(out, kBmpPixelsPerMetre);
  PutLe32(out, 0);  // colours used
  PutLe32(out, 0);  // important colours
  return out;
}

// Interleaved 8-bit samples of one row: RGB, or RGBA with the given alpha.
std::vector<uint8_t> RowSamples(const PixelBuffer& image, int y, const uint8_t* alpha) {
  std::vector<uint8_t> row;
  row.reserve(static_cast<size_t>(image.width) * 4);
  const uint32_t* pixels = image.Row(y);
  for (int x = 0; x < image.width; ++x) {
    row.push_back(static_cast<uint8_t>((pixels[x] >> 16) & 0xFF));
    row.push_back(static_cast<uint8_t>((pixels[x] >> 8) & 0xFF));
    row.push_back(static_cast<uint8_t>(pixels[x] & 0xFF));
    // `alpha` is indexed as one tightly packed plane, so it must hold at least width * height
    // entries; WritePng checks that before passing it on.
    if (alpha != nullptr) row.push_back(alpha[static_cast<size_t>(y) * image.width + x]);
  }
  return row;
}

}  // namespace

std::vector<uint8_t> BmpBytes(const PixelBuffer& image) {
  if (image.Empty()) return {};
  std::vector<uint8_t> out = BmpHeaders(image);
  const uint32_t rowBytes = BmpRowBytes(image.width);
  for (int y = image.height - 1; y >= 0; --y) {
    const uint32_t* pixels = image.Row(y);
    for (int x = 0; x < image.width; ++x) {
      out.push_back(static_cast<uint8_t>(pixels[x] & 0xFF));          // blue
      out.push_back(static_cast<uint8_t>((pixels[x] >> 8) & 0xFF));   // green
      out.push_back(static_cast<uint8_t>((pixels[x] >> 16) & 0xFF));  // red
    }
    for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < rowBytes; ++pad) {
      out.push_back(0);
    }
  }
  return out;
}

bool WriteBmp24(const std::string& path, const PixelBuffer& image) {
  return WriteWhole(path, BmpBytes(image));
}

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; the
// writer's inputs are all checked beforehand, so a fatal error here means the
// library itself failed and nothing sensible is left to do.
[[noreturn]] void JpegFatal(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::abort();
}

// libjpeg's compressor, destroyed on the way out.
struct JpegCompressor {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};

  JpegCompressor() {
    // The error manager has to be attached before jpeg_create_compress, which already reports its
    // own failures through it.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = JpegFatal;
    jpeg_create_compress(&info);
  }
  ~JpegCompressor() { jpeg_destroy_compress(&info); }
  JpegCompressor(const JpegCompressor&) = delete;
  JpegCompressor& operator=(const JpegCompressor&) = delete;
};

}  // namespace

std::vector<uint8_t> JpegBytes(const PixelBuffer& image, int quality) {
  if (image.Empty()) return {};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;  // NOLINT(runtime/int): libjpeg's type
  {
    JpegCompressor jpeg;
    jpeg_compress_struct& cinfo = jpeg.info;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;  // the exact integer transform, same on every CPU
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < image.height; ++y) {
      std::vector<uint8_t> row = RowSamples(image, y, nullptr);
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
  }  // the compressor is destroyed before its buffer is taken
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

bool WriteJpeg(const std::string& path, const PixelBuffer& image, int quality) {
  return WriteWhole(path, JpegBytes(image, quality));
}

namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Runs libpng over rows prepared beforehand, appending to bytes. libpng
// reports errors by longjmp, so nothing with a destructor lives in this
// function.
bool EncodePng(std::vector<uint8_t>* bytes, int width, int height, bool withAlpha,
               png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, bytes, AppendPngBytes, FlushNothing);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> PngBytes(const PixelBuffer& image, bool withAlpha,
                              const std::vector<uint8_t>* alpha) {
  if (image.Empty()) return {};
  const size_t count = static_cast<size_t>(image.width) * image.height;
  std::vector<uint8_t> opaque;
  if (withAlpha && (alpha == nullptr || alpha->size() < count)) {
    opaque.assign(count, 255);
    alpha = &opaque;
  }
  std::vector<std::vector<uint8_t>> samples;
  std::vector<png_bytep> rows;
  samples.reserve(static_cast<size_t>(image.height));
  rows.reserve(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    samples.push_back(RowSamples(image, y, withAlpha ? alpha->data() : nullptr));
  }
  for (auto& row : samples) rows.push_back(row.data());
  std::vector<uint8_t> bytes;
  if (!EncodePng(&bytes, image.width, image.height, withAlpha, rows.data())) bytes.clear();
  return bytes;
}

bool WritePng(const std::string& path, const PixelBuffer& image, bool withAlpha,
              const std::vector<uint8_t>* alpha) {
  return WriteWhole(path, PngBytes(image, withAlpha, alpha));
}

}  // namespace kolvane
