/*
 * Turns a directory listing into one sorted list of level names, from which the next level and the
 * first one not won are picked by a scan from the front. Nothing is cached, so each call reads the
 * folder again and sees files added or removed since. NaturalLess both sorts the list and places
 * the current level in it, so the two uses must keep sharing one order.
 */
#include "progress/level_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace kolvane {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares the digit runs starting at a[i] and b[j] by value and moves past
// them: leading zeros do not count, then the longer run is the larger, then
// the first digit that differs decides.
int CompareNumbers(std::string_view a, size_t& i, std::string_view b, size_t& j) {
  while (i < a.size() && a[i] == '0' && i + 1 < a.size() && IsDigit(a[i + 1])) ++i;
  while (j < b.size() && b[j] == '0' && j + 1 < b.size() && IsDigit(b[j + 1])) ++j;
  // A run of zeros keeps its last one, so 000 compares as 0. The digits are never converted to an
  // integer, so a run of any length cannot overflow.
  size_t endA = i, endB = j;
  while (endA < a.size() && IsDigit(a[endA])) ++endA;
  while (endB < b.size() && IsDigit(b[endB])) ++endB;
  int order = 0;
  if (endA - i != endB - j) {
    order = endA - i < endB - j ? -1 : 1;
  } else {
    const int c = a.substr(i, endA - i).compare(b.substr(j, endB - j));
    order = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  i = endA;
  j = endB;
  return order;
}

int NaturalCompare(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      if (const int order = CompareNumbers(a, i, b, j)) return order;
      // An equal pair has moved both indexes past at least one digit, so the loop still advances.
      continue;
    }
    // Compared as unsigned, bytes above 127 (UTF-8 letters) sort after ASCII whether or not char
    // is signed.
    const auto ca = static_cast<unsigned char>(Folded(a[i]));
    const auto cb = static_cast<unsigned char>(Folded(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i, ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.rfind('/');
  // A bare name gets the folder ".", so the successor of a.map comes back as ./b.map.
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  const int order = NaturalCompare(a, b);
  // level01.map and level1.map tie in natural order, and the byte order puts level01.map first.
  // Without this NextLevelPath would skip a name that ties with the current one.
  return order != 0 ? order < 0 : a < b;
}

bool IsLevelName(std::string_view name) {
  constexpr std::string_view kSuffix = ".map";
  if (name.size() <= kSuffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - kSuffix.size());
  return std::equal(tail.begin(), tail.end(), kSuffix.begin(),
                    [](char c, char s) { return Folded(c) == s; });
}

std::vector<std::string> LevelFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsLevelName(name) && IsRegularFile(Joined(folder, name))) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  return names;
}

std::string NextLevelPath(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  for (const std::string& candidate : LevelFilesIn(folder))
    if (NaturalLess(name, candidate)) return Joined(folder, candidate);
  return {};
}

std::string FirstLevelNotWon(const std::string& folder, const Progress& progress) {
  const std::vector<std::string> names = LevelFilesIn(folder);
  for (const std::string& name : names) {
    std::string key;
    // A file that yields no key is passed over here, yet it can still be returned below as the
    // folder's first name.
    if (!LevelKeyOfFile(Joined(folder, name), key)) continue;
    if (progress.won.count(key) == 0) return name;
  }
  return names.empty() ? std::string() : names.front();
}

}  // namespace kolvane
