/*
 * Names random maps, finds and starts the tool that makes them, and keeps their folder small.
 * Everything rests on the file name: RandomMapName writes time, difficulty and seed into it,
 * IsRandomMapName checks that form strictly, and RandomMapDifficulty and RandomMapsToRemove
 * disregard whatever it refuses. No state is kept between calls, so the folder's listing is the
 * only record of the maps. StartMapTool runs an argument list such as GenerateArgv builds and
 * returns without waiting for the tool.
 */
#include "platform/dialog/random_maps.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/c_handle.h"

extern char** environ;

namespace kolvane {

namespace fs = std::filesystem;

namespace {

// Set by the build: the install's folders, relative to the prefix and full.
#ifndef KOLVANE_LIBEXEC_RELATIVE
#define KOLVANE_LIBEXEC_RELATIVE "libexec"
#endif
#ifndef KOLVANE_BINDIR_RELATIVE
#define KOLVANE_BINDIR_RELATIVE "bin"
#endif
#ifndef KOLVANE_BINDIR
#define KOLVANE_BINDIR "/usr/local/bin"
#endif

// Maps already on disk are known by this prefix and the suffix below; after a change to either,
// older maps would no longer be recognised or pruned.
constexpr std::string_view kPrefix = "zufall-";
constexpr std::string_view kSuffix = ".map";
constexpr mode_t kPrivateFolderMode = 0700;

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes "<what><digits>" off the front of text up to the next '-' or the end.
bool TakeField(std::string_view& text, std::string_view what, size_t digits) {
  if (text.substr(0, what.size()) != what) return false;
  text.remove_prefix(what.size());
  // With no '-' left, find gives npos and min turns that into the end of text.
  const size_t end = std::min(text.find('-'), text.size());
  const std::string_view number = text.substr(0, end);
  // A digits of 0 accepts any length from one digit up. On refusal here, `what` is already gone
  // from text, so the caller must give up rather than try another field.
  if (!AllDigits(number) || (digits != 0 && number.size() != digits)) return false;
  text.remove_prefix(end);
  return true;
}

bool MakeFolder(const std::string& path, std::string& error) {
  // Trying mkdir before looking means a folder made by another process in the meantime still
  // counts as success. An existing folder keeps its mode, and a link to a folder is accepted
  // because stat follows it.
  if (::mkdir(path.c_str(), kPrivateFolderMode) == 0) return true;
  struct stat info {};
  if (errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  // EEXIST still in errno means something other than a folder is in the way, reported as ENOTDIR;
  // if stat failed, its own reason is given.
  error = path + ": " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
  return false;
}

// Each missing folder on the way made as MakeFolder makes it: a new HOME
// may not have ~/.local/share yet.
bool MakeFolders(const fs::path& path, std::string& error) {
  fs::path partial;
  for (const fs::path& part : path) {
    partial /= part;
    // The first part of an absolute path is "/", which needs no making.
    if (partial == partial.root_path()) continue;
    if (!MakeFolder(partial.string(), error)) return false;
  }
  return true;
}

}  // namespace

// The difficulty must be a single digit: 10 would give "-d10", which IsRandomMapName refuses, so
// that file would never be pruned.
std::string RandomMapName(const std::tm& madeUtc, int difficulty, uint64_t seed) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &madeUtc);
  return std::string(kPrefix) + stamp + "-d" + std::to_string(difficulty) + "-s" +
         std::to_string(seed) + std::string(kSuffix);
}

bool IsRandomMapName(std::string_view name) {
  if (name.substr(0, kPrefix.size()) != kPrefix || name.size() < kSuffix.size() ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return false;
  // Prefix and suffix cannot overlap, as the prefix holds no '.', so this length never drops below
  // zero.
  std::string_view rest =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return TakeField(rest, "", 8) && TakeField(rest, "-", 6) && TakeField(rest, "-d", 1) &&
         TakeField(rest, "-s", 0) && rest.empty();
}

int RandomMapDifficulty(std::string_view name) {
  if (!IsRandomMapName(name)) return 0;
  // In "zufall-20261219-051233-d3-s7.map" rfind gives 22, so at is 24, the '3'.
  const size_t at = name.rfind("-d") + 2;  // a seed holds no "-d"
  return name[at] - '0';
}

std::vector<std::string> RandomMapsToRemove(std::vector<std::string> names, size_t kept) {
  std::erase_if(names, [](const std::string& name) { return !IsRandomMapName(name); });
  // Date and time have fixed widths, so text order is age order to the second; within one second,
  // difficulty and then the seed's text decide.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  if (names.size() <= kept) return {};
  // With 23 names and kept at 20, the first 3 stay in the list to be removed.
  names.resize(names.size() - kept);  // the oldest come first
  return names;
}

std::vector<std::string> GenerateArgv(const std::string& toolPath, uint64_t seed, int difficulty,
                                      const std::string& outPath) {
  return {toolPath,       "generate",
          "--seed",       std::to_string(seed),
          "--difficulty", std::to_string(difficulty),
          outPath};
}

std::vector<std::string> MapToolCandidates(const std::string& helperPath,
                                           const std::string& relativeLibexec,
                                           const std::string& relativeBindir,
                                           const std::string& fullBindir) {
  std::vector<std::string> candidates;
  const auto add = [&candidates](const fs::path& path) {
    const std::string normal = path.lexically_normal().string();
    if (std::find(candidates.begin(), candidates.end(), normal) == candidates.end())
      candidates.push_back(normal);
  };
  if (!helperPath.empty()) {
    const fs::path folder = fs::path(helperPath).parent_path();
    add(folder / kMapToolName);
    if (!relativeLibexec.empty() && !relativeBindir.empty()) {
      // Up from <prefix>/<libexec>/kolvane, one step for each part of libexec.
      fs::path prefix = folder / "..";
      for (const auto& part : fs::path(relativeLibexec).lexically_normal())
        if (!part.empty()) prefix /= "..";
      // For a helper /opt/k/libexec/kolvane/helper and "libexec", prefix is
      // /opt/k/libexec/kolvane/../.., so with "bin" this adds /opt/k/bin/kolvane-map.
      add(prefix / relativeBindir / kMapToolName);
    }
  }
  if (!fullBindir.empty()) add(fs::path(fullBindir) / kMapToolName);
  return candidates;
}

std::string FindMapTool() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the empty helper path leaves only the compiled-in bin folder to
  // try.
  for (const std::string& candidate :
       MapToolCandidates(error ? std::string() : self.string(), KOLVANE_LIBEXEC_RELATIVE,
                         KOLVANE_BINDIR_RELATIVE, KOLVANE_BINDIR)) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string RandomMapsFolderIn(const std::string& dataFolder, std::string& error) {
  if (dataFolder.empty() || dataFolder.front() != '/') {
    error = "no data folder";
    return {};
  }
  std::string folder = (fs::path(dataFolder) / kRandomMapsFolder).string();
  if (!MakeFolders(fs::path(folder).lexically_normal(), error)) return {};
  return folder;
}

void PruneRandomMaps(const std::string& folder, size_t kept) {
  // Listing, check and removal all go through this one descriptor, so they stay in the same folder
  // even if its path is renamed meanwhile.
  const FileDescriptor dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd.valid()) return;
  std::vector<std::string> names;
  // closedir closes the descriptor the listing was given, so it gets a duplicate and dirFd stays
  // usable below.
  if (DIR* listing = ::fdopendir(::dup(dirFd.get())); listing != nullptr) {
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
  }
  for (const std::string& name : RandomMapsToRemove(std::move(names), kept)) {
    struct stat info {};
    // Only regular files go; a link or a folder of that name stays.
    if (::fstatat(dirFd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode))
      ::unlinkat(dirFd.get(), name.c_str(), 0);
  }
}

uint64_t FreshSeed() {
  uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

pid_t StartMapTool(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) return error = "no tool", -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers reach into argv's own strings, which must stay unchanged until posix_spawn
  // returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The helper's X connection and its answer pipe stay with it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno, and searches no PATH, so
  // argv[0] must be a usable path.
  const int failed = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    error = argv[0] + ": " + std::strerror(failed);
    return -1;
  }
  // The tool may still be running; the caller has to wait on this pid to collect its exit status.
  return pid;
}

}  // namespace kolvane
