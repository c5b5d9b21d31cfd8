#include "level/level_info.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace kolvane {

namespace {

// The level's own bytes: the time limit and two integers for each of the
// 17 x 17 fields. Kept here rather than taken from the loader so that this
// file builds without the game (the dialog's preview links it alone).
constexpr size_t kLevelBytes = 4 + 8 * 17 * 17;
constexpr size_t kMagicBytes = 4;

std::string CodePointText(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

// Reads one UTF-8 sequence at name[pos]; false for a malformed, overlong or
// cut-off one. Only sequences of up to two bytes can be valid names, but the
// longer ones are decoded too, so the message can name the character.
bool DecodeUtf8(std::string_view name, size_t pos, uint32_t& code, size_t& length) {
  const auto lead = static_cast<unsigned char>(name[pos]);
  if (lead < 0x80) return code = lead, length = 1, true;
  uint32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  if (pos + length > name.size()) return false;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(name[pos + i]);
    if ((next & 0xC0) != 0x80) return false;
    code = (code << 6) | (next & 0x3F);
  }
  return code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

bool IsQuote(uint32_t code) {
  return code == '"' || code == '\'' || code == '`' || code == 0xAB || code == 0xBB || code == 0xB4;
}

// Printable Latin-1: what the game's font draws for every German name.
bool IsDrawable(uint32_t code) {
  return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF);
}

bool IsControl(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace

NameProblem CheckLevelName(std::string_view name) {
  if (name.empty()) return {"the name is empty", 0};
  if (name.front() == ' ' || name.back() == ' ')
    return {"the name starts or ends with a blank", name.front() == ' ' ? 0 : name.size() - 1};
  int chars = 0;
  for (size_t pos = 0; pos < name.size();) {
    uint32_t code = 0;
    size_t length = 1;
    if (name[pos] == '\0') return {"a NUL byte in the name", pos};
    if (!DecodeUtf8(name, pos, code, length)) return {"the name is not valid UTF-8", pos};
    if (IsControl(code))
      return {"a control character (" + CodePointText(code) + ") in the name", pos};
    if (IsQuote(code)) return {"quotes are not part of a name; write it without them", pos};
    // In the level text a '#' starts a comment, so such a name could not
    // come back from the text form.
    if (code == '#') return {"a '#' in the name; in the level text it starts a comment", pos};
    if (!IsDrawable(code))
      return {"the game cannot draw " + CodePointText(code) +
                  "; a name uses Latin letters (with umlauts and ß), digits and punctuation",
              pos};
    if (++chars > kLevelNameMaxChars)
      return {"the name is longer than " + std::to_string(kLevelNameMaxChars) + " characters", pos};
    pos += length;
  }
  return {};
}

std::vector<uint8_t> LevelInfoBytes(const LevelInfo& info) {
  // What the reader would refuse is not written: a bad name or band would
  // only make the whole section unreadable.
  const bool named = !info.name.empty() && CheckLevelName(info.name).message.empty();
  const bool banded = info.difficulty > 0 && info.difficulty <= kMaxLevelDifficulty;
  if (!named && !banded) return {};
  std::vector<uint8_t> bytes;
  bytes.reserve(kLevelInfoHeaderBytes + kLevelNameMaxBytes);
  bytes.insert(bytes.end(), kLevelInfoMagic, kLevelInfoMagic + kMagicBytes);
  bytes.push_back(static_cast<uint8_t>(banded ? info.difficulty : 0));
  bytes.push_back(static_cast<uint8_t>(named ? info.name.size() : 0));
  if (named) bytes.insert(bytes.end(), info.name.begin(), info.name.end());
  return bytes;
}

LevelInfo LevelInfoFromBytes(const uint8_t* bytes, size_t size, size_t* used) {
  if (used != nullptr) *used = 0;
  if (size < kLevelInfoHeaderBytes || std::memcmp(bytes, kLevelInfoMagic, kMagicBytes) != 0)
    return {};
  const int difficulty = bytes[kMagicBytes];
  const size_t length = bytes[kMagicBytes + 1];
  if (difficulty > kMaxLevelDifficulty || length > kLevelNameMaxBytes ||
      size < kLevelInfoHeaderBytes + length)
    return {};
  std::string name(reinterpret_cast<const char*>(bytes + kLevelInfoHeaderBytes), length);
  // A section may carry a difficulty alone, but a name it carries must be one.
  if (!name.empty() && !CheckLevelName(name).message.empty()) return {};
  if (name.empty() && difficulty == 0) return {};
  if (used != nullptr) *used = kLevelInfoHeaderBytes + length;
  return {std::move(name), difficulty};
}

LevelInfo LevelInfoFromFile(const std::vector<uint8_t>& fileBytes) {
  if (fileBytes.size() <= kLevelBytes) return {};
  return LevelInfoFromBytes(fileBytes.data() + kLevelBytes, fileBytes.size() - kLevelBytes);
}

}  // namespace kolvane
