// JPEG through libjpeg's decompressor. libjpeg reports fatal errors by
// calling error_exit, which by default ends the process; ours jumps back here
// instead so that a broken file only leaves its sprite empty. Warnings (a file
// cut short, corrupt data) count as failures too: libjpeg would otherwise fill
// the missing part with grey and call the picture good.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/image/image_loader.h"

namespace kolvane {

namespace {

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer is also ours
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
  bool warned;
  bool jumped;  // libjpeg gave up and jumped back; message says why
};

void JumpBack(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->escape, 1);
}

// Keeps libjpeg quiet; a warning is remembered and fails the load.
void NoteMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  if (level < 0 && !errors->warned) {
    errors->warned = true;
    errors->manager.format_message(info, errors->message);
  }
}

void Quiet(j_common_ptr) {}

// A progressive file may hold any number of scans, and each is a pass over
// the whole picture: 460 kB of one scan repeated kept the decoder busy for
// 24 s. Honest files have about ten. libjpeg calls this many times a scan.
void LimitScans(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number <= kMaxJpegScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
  std::longjmp(errors->escape, 1);
}

// Decodes rows into `image`; returns false on a declared size outside the
// limits or implausible for the file's size, before anything is decoded. Any
// libjpeg error jumps back to RunDecoder's setjmp, past this function, which
// holds nothing that needs destroying.
[[gnu::noinline]] bool ReadRows(jpeg_decompress_struct& info, size_t fileBytes, int64_t maxPixels,
                                PixelBuffer& image, std::vector<uint8_t>& row,
                                std::string& reason) {
  jpeg_read_header(&info, TRUE);
  const int64_t width = info.image_width, height = info.image_height;
  if (!DeclaredSizeFits(width, height, maxPixels, reason)) return false;
  if (width * height > static_cast<int64_t>(fileBytes) * kMaxJpegPixelsPerByte) {
    reason = std::to_string(width) + " x " + std::to_string(height) + " pixels declared in only " +
             std::to_string(fileBytes) + " bytes";
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image = PixelBuffer(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  row.resize(static_cast<size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, rows, 1);
    uint32_t* out = image.Row(y);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* rgb = &row[static_cast<size_t>(x) * 3];
      out[x] = (static_cast<uint32_t>(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2];
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

// libjpeg's decompressor, destroyed on every way out, the error jump back to
// RunDecoder included. It is made before RunDecoder's setjmp, so the jump
// skips no constructor or destructor; destroying a decompressor that was never
// created is a no-op in libjpeg, so the owner needs no flag.
struct JpegDecompressor {
  jpeg_decompress_struct info{};

  explicit JpegDecompressor(jpeg_error_mgr* errors) { info.err = errors; }
  ~JpegDecompressor() { jpeg_destroy_decompress(&info); }
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;
};

// The decoder run from a frame of its own, which libjpeg's error jump comes
// back to: it holds nothing but references, and ReadRows is kept out of it,
// so no local of this frame changes between the setjmp and a jump (an
// optimiser that inlined the string work here could keep one in a register
// the jump restores). False with `jumped` set when libjpeg gave up.
bool RunDecoder(JpegDecompressor& jpeg, JpegErrors& errors, jpeg_progress_mgr& progress,
                const std::vector<uint8_t>& bytes, int64_t maxPixels, PixelBuffer& image,
                std::vector<uint8_t>& row, std::string& reason) {
  if (setjmp(errors.escape) != 0) {
    errors.jumped = true;
    return false;
  }
  jpeg_create_decompress(&jpeg.info);
  jpeg.info.progress = &progress;
  jpeg_mem_src(&jpeg.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  return ReadRows(jpeg.info, bytes.size(), maxPixels, image, row, reason);
}

}  // namespace

bool DecodeJpeg(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& reason,
                int64_t maxPixels) {
  JpegErrors errors{};
  std::vector<uint8_t> row;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  JpegDecompressor jpeg(jpeg_std_error(&errors.manager));
  errors.manager.error_exit = JumpBack;
  errors.manager.emit_message = NoteMessage;
  errors.manager.output_message = Quiet;
  const bool decoded = RunDecoder(jpeg, errors, progress, bytes, maxPixels, image, row, reason);
  if (errors.jumped || (decoded && errors.warned)) {
    reason = errors.message;
    return false;
  }
  return decoded;
}

}  // namespace kolvane
