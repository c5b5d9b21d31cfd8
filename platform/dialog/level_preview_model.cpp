/*
 * Turns a file's raw bytes into the few facts and lines the pane shows. ReadPreviewBytes fetches
 * the bytes, PreviewOfLevelFile settles name and difficulty and leaves the check of the map itself
 * to PreviewOf, and PreviewLines words the result. A refused file comes back as a preview with
 * isLevel false, which gives no lines, so callers need no error path of their own. No state is
 * kept between calls.
 */
#include "platform/dialog/level_preview_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/field_table.h"
#include "level/level_info.h"
#include "platform/c_handle.h"
#include "platform/dialog/random_maps.h"

namespace kolvane {

namespace {

constexpr int kHardestKnownDifficulty = 5;
constexpr const char* kLevelSuffix = ".map";

// Reads little-endian whatever the host's order: 2C 01 00 00 gives 300. The bytes are widened to
// unsigned first, since shifting one of 0x80 or more by 24 would overflow an int. The caller makes
// sure that offset + 3 is inside bytes.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
  const uint32_t value = uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                         uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
  return static_cast<int32_t>(value);
}

bool KnownTerrain(uint8_t code) {
  return FindTerrain(static_cast<Terrain>(code)) != nullptr;
}

// No object is no row of the table, and known too.
bool KnownObject(uint8_t code) {
  return code == CodeByte(kNoObject) || FindObject(static_cast<Object>(code)) != nullptr;
}

// "level3.map" shows as "level3"; the suffix is matched in either case, as
// the dialog's filter matches it.
std::string ShownFileName(std::string_view fileName) {
  const size_t suffix = std::char_traits<char>::length(kLevelSuffix);
  // Strictly longer, so a file named just ".map" keeps its name instead of showing as nothing.
  if (fileName.size() > suffix) {
    bool matches = true;
    for (size_t i = 0; i < suffix; ++i) {
      const char c = fileName[fileName.size() - suffix + i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      matches = matches && lower == kLevelSuffix[i];
    }
    if (matches) fileName.remove_suffix(suffix);
  }
  return std::string(fileName);
}

// Red is the highest of the three bytes: 0x4A7B2C becomes 74, 123, 44.
PreviewColour Unpacked(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb)};
}

}  // namespace

PreviewColour TerrainColour(Terrain terrain) {
  const TerrainKind* kind = FindTerrain(terrain);
  return kind != nullptr ? Unpacked(kind->look.previewColour) : PreviewColour{};
}

PreviewColour ObjectColour(Object object) {
  const ObjectKind* kind = FindObject(object);
  return kind != nullptr ? Unpacked(kind->look.previewColour) : PreviewColour{};
}

LevelPreview PreviewOf(const std::vector<uint8_t>& bytes, std::string_view fileName,
                       std::string_view levelName, int difficulty,
                       const std::optional<WonRecord>& won) {
  LevelPreview preview;
  if (bytes.size() < kLevelFileBytes) return preview;
  // After the four bytes of the time limit each field takes eight, terrain first and object four
  // bytes later. Field 18 (column 1, row 1) has them at 148 and 152; the last, 288, has its object
  // at 2312, which the size check above covers.
  for (size_t i = 0; i < preview.fields.size(); ++i) {
    const uint8_t terrain = bytes[4 + 8 * i];
    const uint8_t object = bytes[8 + 8 * i];
    // Leaves the fields half filled but isLevel still false, so isLevel must be looked at before
    // the fields.
    if (!KnownTerrain(terrain) || !KnownObject(object)) return preview;
    preview.fields[i] = {static_cast<Terrain>(terrain), static_cast<Object>(object)};
  }
  preview.isLevel = true;
  preview.timeLimit = Int32At(bytes, 0);
  preview.name = levelName.empty() ? ShownFileName(fileName) : std::string(levelName);
  // A value out of range, say 7, counts as not given, and PreviewLines then drops its line.
  preview.difficulty = difficulty >= 1 && difficulty <= kHardestKnownDifficulty ? difficulty : 0;
  preview.won = won;
  return preview;
}

// A difficulty carried in the file wins over the one in its name: 4 inside and 2 in the name shows
// 4. A carried name skips the Zufallskarte case altogether.
LevelPreview PreviewOfLevelFile(const std::vector<uint8_t>& bytes, std::string_view fileName,
                                const std::optional<WonRecord>& won) {
  const LevelInfo info = LevelInfoFromFile(bytes);
  // A Zufallskarte says what it is and, in its file's name, how hard.
  if (const int difficulty = RandomMapDifficulty(fileName); info.name.empty() && difficulty != 0)
    return PreviewOf(bytes, fileName, kRandomMapTitle,
                     info.difficulty != 0 ? info.difficulty : difficulty, won);
  return PreviewOf(bytes, fileName, info.name, info.difficulty, won);
}

std::vector<std::string> PreviewLines(const LevelPreview& preview) {
  if (!preview.isLevel) return {};
  // The pane sets the first line in bold and the rest as plain text, so the name has to stay in
  // front.
  std::vector<std::string> lines{preview.name};
  if (preview.difficulty != 0)
    lines.push_back("Schwierigkeit " + std::to_string(preview.difficulty) + " von " +
                    std::to_string(kHardestKnownDifficulty));
  lines.push_back("Zeitlimit: " + std::to_string(preview.timeLimit) + " s");
  if (preview.won) {
    lines.push_back("Gewonnen: " + std::to_string(preview.won->seconds) + " s, Gesundheit " +
                    std::to_string(preview.won->health) +
                    (preview.won->withHints ? ", mit Hinweisen" : ""));
  } else {
    lines.emplace_back("Noch nicht gewonnen");
  }
  return lines;
}

std::vector<uint8_t> ReadPreviewBytes(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  // Asks the open descriptor, not the path, so the file checked is the one read. The size is
  // tested before the buffer is allocated from it.
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<size_t>(info.st_size) > kPreviewReadLimit)
    return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  // One read may deliver less than asked for, so it goes on until the size measured above is
  // reached; bytes added to the file meanwhile are not read.
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // a file that shrank as it was read is taken as far as it went
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace kolvane
