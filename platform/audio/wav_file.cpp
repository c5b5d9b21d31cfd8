/*
 * Converts between samples and WAV bytes, one byte at a time in little-endian order, so the host's
 * own byte order does not matter. LoadSoundFile vets the file by its metadata, reads it whole and
 * passes the bytes to DecodeWav. Failures return false and put the reason in why.
 */
#include "platform/audio/wav_file.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace kolvane {

namespace {

constexpr int kChannels = 1;
constexpr int kBits = 16;
constexpr int kFormatPcm = 1;

// Lowest byte first: 22050, or 0x5622, goes out as 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Checks no bounds: the caller must already know that four bytes from at lie inside the buffer.
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  return static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8 |
         static_cast<uint32_t>(in[at + 2]) << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& in, size_t at) {
  return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}
bool TagAt(const std::vector<uint8_t>& in, size_t at, const char* tag) {
  return std::memcmp(in.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, so 44 header bytes count as 36; 100
  // samples give 236.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, kChannels);
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * kChannels * kBits / 8));
  Put16(out, kChannels * kBits / 8);
  Put16(out, kBits);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

// Walks the chunks after "WAVE"; a chunk that claims more bytes than the file
// has is truncation, whatever its name.
bool DecodeWav(const std::vector<uint8_t>& in, std::vector<int16_t>& samples, std::string& why) {
  samples.clear();
  // The length test comes first, so the tags are never compared past the end of a short buffer.
  if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE"))
    return why = in.size() < 12 ? "truncated" : "not a WAV file", false;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= in.size();) {
    const uint32_t size = Get32(in, at + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the buffer, so this subtraction cannot wrap, whereas
    // adding an untrusted size to body could where size_t is 32 bits.
    if (size > in.size() - body) return why = "truncated", false;
    if (TagAt(in, at, "fmt ")) {
      if (size < 16) return why = "truncated", false;
      if (Get16(in, body) != kFormatPcm || Get16(in, body + 2) != kChannels ||
          Get32(in, body + 4) != 22050 || Get16(in, body + 14) != kBits)
        return why = "not 16-bit mono PCM at 22050 Hz", false;
      haveFormat = true;
    } else if (TagAt(in, at, "data")) {
      if (!haveFormat) return why = "no format before the samples", false;
      if (size / 2 > static_cast<uint32_t>(kMaxSoundSamples)) return why = "too long", false;
      // An odd trailing byte is dropped: 5 bytes give 2 samples.
      samples.resize(size / 2);
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(Get16(in, body + 2 * i));
      return true;
    }
    // A 5-byte chunk moves at by 14: 8 of header, 5 of body and 1 of padding.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return why = haveFormat ? "no samples" : "truncated", false;
}

bool LoadSoundFile(const std::string& path, std::vector<int16_t>& samples, std::string& why) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return why = std::strerror(errno), false;
  if (!S_ISREG(info.st_mode)) return why = "not a regular file", false;
  // Checked before the buffer is allocated, so the file's size cannot demand more than the budget.
  if (info.st_size > kMaxSoundFileBytes) return why = "larger than 256 KiB", false;
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  // A file that shrank since stat gives a short read and is refused here; an empty one passes and
  // DecodeWav calls it truncated.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), info.st_size))
    return why = "cannot be read", false;
  return DecodeWav(bytes, samples, why);
}

}  // namespace kolvane
