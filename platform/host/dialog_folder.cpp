/*
 * Builds the dialog helper's private folder in the first usable place and clears away those whose
 * game is gone. The folder name links the two: MakeDialogFolder writes the game's pid into it,
 * DialogFolderOwner reads it back, and the clean-up asks the system whether that pid still exists.
 * A leftover folder is found only if its place is in the list the clean-up is given.
 */
#include "platform/host/dialog_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/dialog/dialog_launch.h"

namespace kolvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFolderPrefix = "kolvane-dialog-";
// Its length is also what DialogFolderOwner expects after the pid's dash.
constexpr std::string_view kRandomPart = "XXXXXX";  // what mkdtemp fills in
constexpr const char* kLastResort = "/tmp";

bool Set(const char* value) {
  return value != nullptr && value[0] != '\0';
}

// The sub-folders the helper's environment names; a full file system may
// let the folder itself be made and refuse these.
bool MakeSubFolders(const std::string& root) {
  const PrivateFolders folders = PrivateFoldersIn(root);
  for (const std::string* folder :
       {&folders.data, &folders.config, &folders.cache, &folders.state, &folders.runtime}) {
    // Stops at the first failure and leaves errno for MakeDialogFolder to report.
    if (::mkdir(folder->c_str(), 0700) != 0) return false;
  }
  return true;
}

// Signal 0 delivers nothing and only checks that the pid exists.
bool GameRuns(pid_t pid) {
  // EPERM: a process of another user has the pid, so it is not known dead.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::vector<TemporaryPlace> TemporaryPlaces(const char* tmpdir, const char* runtimeDir) {
  std::vector<TemporaryPlace> places;
  const auto add = [&places](std::string label, std::string path) {
    const bool known = std::any_of(places.begin(), places.end(),
                                   [&path](const TemporaryPlace& p) { return p.path == path; });
    if (!known) places.push_back(TemporaryPlace{std::move(label), std::move(path)});
  };
  if (Set(tmpdir)) add(std::string("TMPDIR=") + tmpdir, tmpdir);
  if (Set(runtimeDir)) add(std::string("XDG_RUNTIME_DIR=") + runtimeDir, runtimeDir);
  add(kLastResort, kLastResort);
  return places;
}

std::vector<TemporaryPlace> TemporaryPlacesOfThisGame() {
  return TemporaryPlaces(std::getenv("TMPDIR"), std::getenv("XDG_RUNTIME_DIR"));
}

std::string MakeDialogFolder(const std::vector<TemporaryPlace>& places, pid_t game,
                             std::string& why) {
  why.clear();
  for (const TemporaryPlace& place : places) {
    std::string pattern = (fs::path(place.path) / std::string(kFolderPrefix)).string() +
                          std::to_string(game) + "-" + std::string(kRandomPart);
    // mkdtemp writes the name it chose into pattern, which from here on is the real path.
    if (::mkdtemp(pattern.data()) != nullptr) {
      if (MakeSubFolders(pattern)) return pattern;
      // remove_all may change errno, so the reason for the failure is kept for the message below.
      const int error = errno;
      std::error_code ignored;
      fs::remove_all(pattern, ignored);
      errno = error;
    }
    why += (why.empty() ? "" : "; ") + place.label + ": " + std::strerror(errno);
  }
  return {};
}

pid_t DialogFolderOwner(std::string_view name) {
  if (name.substr(0, kFolderPrefix.size()) != kFolderPrefix) return 0;
  name.remove_prefix(kFolderPrefix.size());
  const size_t dash = name.find('-');
  // For kolvane-dialog-4711-a1B2c3 the rest is 4711-a1B2c3: the dash is at 4 and 11 - 4 - 1 = 6
  // characters follow, as many as the pattern has.
  if (dash == std::string_view::npos || dash == 0 || name.size() - dash - 1 != kRandomPart.size())
    return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  // Zero is refused too: it stands for no owner here, and kill would take it for the caller's own
  // process group.
  if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
  return pid;
}

void RemoveDialogFoldersOfDeadGames(const std::vector<TemporaryPlace>& places) {
  const uid_t me = ::geteuid();
  for (const TemporaryPlace& place : places) {
    DIR* folder = ::opendir(place.path.c_str());
    if (folder == nullptr) continue;
    // Paths are gathered first and removed once the folder is closed, so the listing is not
    // altered while it is read.
    std::vector<std::string> dead;
    while (const dirent* entry = ::readdir(folder)) {
      const pid_t owner = DialogFolderOwner(entry->d_name);
      // A pid reused by another process counts as running, so that folder stays for a later start.
      if (owner == 0 || GameRuns(owner)) continue;
      struct stat info {};
      const std::string path = (fs::path(place.path) / entry->d_name).string();
      // lstat: a link named like a folder is not followed anywhere.
      if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == me)
        dead.push_back(path);
    }
    ::closedir(folder);
    for (const std::string& path : dead) {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  }
}

void RemoveDialogFoldersOfDeadGames() {
  RemoveDialogFoldersOfDeadGames(TemporaryPlacesOfThisGame());
}

}  // namespace kolvane
