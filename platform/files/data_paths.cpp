/*
 * Turns the game's relative paths into paths on disk by trying a list of data roots in order and
 * taking the first under which the target exists. GamePath and LevelsFolder rebuild that list on
 * each call and leave the search to ResolveGamePath and FindLevelsFolder, which take the roots as
 * a parameter.
 */
#include "platform/files/data_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kolvane {

namespace fs = std::filesystem;

namespace {

// Set by the build: the data folder of the install prefix.
#ifndef KOLVANE_DATA_PREFIX
#define KOLVANE_DATA_PREFIX "/usr/local/share/kolvane"
#endif

constexpr char kSelfExe[] = "/proc/self/exe";

std::string Translate(std::string_view gamePath) {
  std::string path(gamePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

fs::path InRoot(const std::string& root, const std::string& relative) {
  return root.empty() ? fs::path(relative) : fs::path(root) / relative;
}

void AddRoot(std::vector<std::string>& roots, const std::string& root) {
  if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
}

// Empty when the link can't be read; DataRootsFor then adds no root for the executable.
std::string SelfExePath() {
  std::error_code error;
  const fs::path exe = fs::read_symlink(kSelfExe, error);
  return error ? std::string() : exe.string();
}

}  // namespace

// The empty root comes first, so files under the working directory win over installed ones. An
// executable at /opt/k/bin/game adds /opt/k/share/kolvane; one in /usr/local/bin adds the same
// folder as the default prefix, which AddRoot then lists once.
std::vector<std::string> DataRootsFor(const std::string& exePath, const std::string& dataPrefix) {
  std::vector<std::string> roots{""};
  if (!exePath.empty()) {
    const fs::path beside = fs::path(exePath).parent_path() / ".." / "share" / "kolvane";
    AddRoot(roots, beside.lexically_normal().string());
  }
  if (!dataPrefix.empty()) AddRoot(roots, fs::path(dataPrefix).lexically_normal().string());
  return roots;
}

std::vector<std::string> DataRoots() {
  return DataRootsFor(SelfExePath(), KOLVANE_DATA_PREFIX);
}

std::string ResolveGamePath(std::string_view gamePath, const std::vector<std::string>& roots) {
  // Absolute paths go back untouched, backslashes included.
  if (gamePath.empty() || fs::path(gamePath).is_absolute()) return std::string(gamePath);
  std::string relative = Translate(gamePath);
  std::error_code error;
  for (const std::string& root : roots) {
    const fs::path candidate = InRoot(root, relative);
    if (fs::exists(candidate, error)) return candidate.string();
  }
  // Found under no root: the translated path goes back as it is, relative to the working
  // directory.
  return relative;
}

std::string FindLevelsFolder(const std::vector<std::string>& roots) {
  std::error_code error;
  for (const std::string& root : roots) {
    const fs::path levels = InRoot(root, "levels");
    if (!fs::is_directory(levels, error)) continue;
    const fs::path absolute = fs::absolute(levels, error);
    if (!error) return absolute.lexically_normal().string();
  }
  return {};
}

std::string GamePath(std::string_view gamePath) {
  return ResolveGamePath(gamePath, DataRoots());
}

std::string LevelsFolder() {
  return FindLevelsFolder(DataRoots());
}

}  // namespace kolvane
