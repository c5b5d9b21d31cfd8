/*
 * Swaps backslashes for slashes in a game path, and finds the levels folder relative to the
 * process's working directory.
 */
#include "platform/data_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kolvane {

namespace {

std::string Translate(std::string_view gamePath) {
  std::string path(gamePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

std::string GamePath(std::string_view gamePath) {
  return Translate(gamePath);
}

std::string LevelsFolder() {
  std::error_code error;
  const auto levels = std::filesystem::absolute("levels", error);
  // A missing folder, or a plain file named levels, gives the empty string.
  if (!error && std::filesystem::is_directory(levels, error)) return levels.string();
  return {};
}

}  // namespace kolvane
