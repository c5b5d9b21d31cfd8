/*
 * Walks a folder recursively and describes each entry in one string, its mode first in decimal, so
 * that two snapshots can be compared as maps.
 */
#include "tests/support/folder_state.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace kolvane::testing {

namespace {

std::string Entry(const struct stat& info) {
  std::string about = std::to_string(info.st_mode) + " ";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) about += std::to_string(info.st_rdev) + " ";
  return about;
}

}  // namespace

FolderState Snapshot(const std::filesystem::path& folder) {
  FolderState state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat info {};
    // lstat describes a link itself, not its target; an entry it fails on is left out.
    if (::lstat(entry.path().c_str(), &info) != 0) continue;
    std::string& about = state[entry.path().lexically_relative(folder).string()];
    about = Entry(info);
    if (S_ISLNK(info.st_mode)) about += std::filesystem::read_symlink(entry.path()).string();
    if (S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR)) {
      std::ifstream in(entry.path(), std::ios::binary);
      about += std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return state;
}

std::string RegularEntry(unsigned permissions, const std::string& bytes) {
  // Must match the layout Entry gives: 0644 with bytes "ab" becomes "33188 ab", since S_IFREG adds
  // 32768 to 420.
  return std::to_string(S_IFREG | permissions) + " " + bytes;
}

}  // namespace kolvane::testing
