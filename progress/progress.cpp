/*
 * Converts a Progress record to text and back and computes the keys that levels are filed under;
 * it opens no files itself. FormatProgress and ParseProgress share one line layout, so a change to
 * either needs the matching change in the other. Parsing is strict and stops at the first bad
 * line, by which time progress may be partly filled, so a caller must discard it when a reason
 * comes back.
 */
#include "progress/progress.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace kolvane {

namespace {

constexpr const char* kMagic = "kolvane-progress";
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr size_t kKeyDigits = 16;

bool IsAbsolute(const char* path) {
  // getenv gives null for an unset variable; null, empty and relative values all fail here, and
  // the next choice is tried.
  return path != nullptr && path[0] == '/';
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = line.find(' ', at);
    // Two spaces in a row give an empty word, which the readers below refuse. The views point into
    // line, so its text must outlive them.
    words.push_back(line.substr(at, end == std::string_view::npos ? line.size() - at : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return words;
}

// A decimal number that fills the whole word; no sign, no spaces.
bool ReadNumber(std::string_view word, int64_t& value) {
  // Twelve digits fit easily in an int64_t, so the conversion cannot overflow.
  if (word.empty() || word.size() > 12) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && value >= 0;
}

bool ReadFlag(std::string_view word, bool& flag) {
  if (word != "0" && word != "1") return false;
  flag = word == "1";
  return true;
}

bool IsKey(std::string_view word) {
  // Only what LevelKey writes is accepted: keys are matched as plain strings, so an upper-case one
  // would never be found.
  if (word.size() != kKeyDigits) return false;
  for (const char c : word)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "won KEY SECONDS HEALTH HINTS"
bool ReadWon(const std::vector<std::string_view>& words, Progress& progress) {
  int64_t seconds = 0, health = 0;
  bool hints = false;
  if (words.size() != 5 || !IsKey(words[1]) || !ReadNumber(words[2], seconds) ||
      !ReadNumber(words[3], health) || !ReadFlag(words[4], hints) || seconds > INT32_MAX ||
      health > INT32_MAX)
    return false;
  // The range check above must come first: a twelve-digit word can exceed int32_t and would be
  // changed by these casts.
  const LevelResult result{static_cast<int32_t>(seconds), static_cast<int32_t>(health), hints};
  const std::string key(words[1]);
  const auto found = progress.won.find(key);
  // When a key appears twice the better result stays, whatever the order of the lines.
  if (found == progress.won.end() || BetterResult(result, found->second))
    progress.won[key] = result;
  return true;
}

}  // namespace

bool BetterResult(const LevelResult& a, const LevelResult& b) {
  // So 8 seconds with health 1 beats 9 seconds with health 5. Equal results give false, which lets
  // RecordWin skip the write.
  if (a.seconds != b.seconds) return a.seconds < b.seconds;
  if (a.health != b.health) return a.health > b.health;
  return !a.withHints && b.withHints;
}

std::string LevelKey(std::string_view bytes) {
  uint64_t hash = kFnvOffset;
  for (const char c : bytes) {
    // Without the cast a signed char above 127 would flip the upper bits too and give another key.
    // Any change to this hash orphans the wins already recorded.
    hash ^= static_cast<uint8_t>(c);
    hash *= kFnvPrime;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(kKeyDigits, '0');
  // The lowest four bits go to the last place, so the digits read from high to low and leading
  // zeros stay.
  for (size_t i = 0; i < kKeyDigits; ++i) key[kKeyDigits - 1 - i] = kHex[(hash >> (4 * i)) & 0xF];
  return key;
}

std::string ProgressFolderFor(const char* xdgDataHome, const char* home) {
  if (IsAbsolute(xdgDataHome)) return std::string(xdgDataHome) + "/kolvane";
  if (IsAbsolute(home)) return std::string(home) + "/.local/share/kolvane";
  return {};
}

std::string ProgressFolder() {
  return ProgressFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string FormatProgress(const Progress& progress) {
  std::string text = std::string(kMagic) + " " + std::to_string(kProgressVersion) + "\n";
  text += progress.muted ? "muted 1\n" : "muted 0\n";
  // The map iterates in key order, so equal records give identical text.
  for (const auto& [key, result] : progress.won) {
    text += "won " + key + " " + std::to_string(result.seconds) + " " +
            std::to_string(result.health) + (result.withHints ? " 1\n" : " 0\n");
  }
  text += "end " + std::to_string(progress.won.size()) + "\n";
  return text;
}

// Every line ends in a newline and the last is "end N" with N the number of
// "won" lines: a file cut anywhere, even between two lines, is found out.
std::string ParseProgress(std::string_view text, Progress& progress) {
  progress = Progress{};
  const std::vector<std::string_view> head = Words(text.substr(0, text.find('\n')));
  int64_t version = 0;
  if (head.size() != 2 || head[0] != kMagic || !ReadNumber(head[1], version) || version == 0)
    return text.empty() ? "cut short" : "not a progress file";
  // Tested before the other lines are read, since a newer layout could otherwise be reported as
  // garbage.
  if (version > kProgressVersion) return "written by a newer version of the game";
  // The final newline also guarantees that the find below succeeds for each line.
  if (text.back() != '\n') return "cut short";
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  int64_t wonLines = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> words = Words(lines[i]);
    const bool last = i + 1 == lines.size();
    if (words.empty()) return "garbage in line " + std::to_string(i + 1);
    // An "end" before the last line matches no branch and is reported as garbage.
    if (words[0] == "end" && last) {
      int64_t count = 0;
      if (words.size() != 2 || !ReadNumber(words[1], count) || count != wonLines)
        return "cut short";
      return {};
    }
    bool ok = false;
    if (words[0] == "won") {
      ok = ReadWon(words, progress);
      ++wonLines;
    } else if (words[0] == "muted") {
      ok = words.size() == 2 && ReadFlag(words[1], progress.muted);
    }
    if (!ok) return "garbage in line " + std::to_string(i + 1);
  }
  // Reached when the last line is not "end", as when the file was cut between two lines or holds
  // just its heading.
  return "cut short";
}

}  // namespace kolvane
