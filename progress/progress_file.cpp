#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/c_handle.h"
#include "platform/files/atomic_file.h"
#include "progress/progress.h"

namespace kolvane {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr int kSetAsideTries = 10;

std::string FilePath(const std::string& folder) {
  return folder + "/" + kProgressFileName;
}

// Reads a regular file of at most kProgressFileLimit bytes. Without
// followLinks a symlink is refused (the record is always a file of its own,
// which a write would replace anyway); O_NONBLOCK keeps a FIFO from waiting for a writer. Returns
// "" on success, else why the file cannot be used; missing is set when it is not there at all.
std::string ReadLimited(const std::string& path, bool followLinks, std::string& bytes,
                        bool& missing) {
  missing = false;
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  const FileDescriptor fd(::open(path.c_str(), flags));
  if (!fd.valid()) {
    missing = errno == ENOENT || errno == ENOTDIR;  // no file, or no folder yet
    if (errno == ELOOP) return "a symbolic link, not a file";
    return std::strerror(errno);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "a folder, not a file";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (info.st_size > kProgressFileLimit)
    return "too large (" + std::to_string(info.st_size) + " bytes)";
  bytes.assign(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::strerror(errno);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return {};
}

// Renames the unusable record out of the way, so that the player's old file
// is kept for a look and the next win starts a new one.
std::string SetAside(const std::string& path) {
  for (int i = 0; i < kSetAsideTries; ++i) {
    std::string aside = path + ".bad";
    if (i > 0) {
      aside += '.';  // appended apart: GCC 12 warns falsely on "." + a number
      aside += std::to_string(i);
    }
    struct stat info {};
    if (::lstat(aside.c_str(), &info) == 0) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    return {};
  }
  return {};
}

// Makes folder and any missing parent with mode 0700.
bool MakeFolders(const std::string& folder, std::string& error) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), kFolderMode) == 0 || errno == EEXIST) continue;
    error = "cannot make " + part + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = folder + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace

// A level may be a link (a shared levels folder): it is followed, but only
// a regular file is read.
bool LevelKeyOfFile(const std::string& path, std::string& key) {
  std::string bytes;
  bool missing = false;
  if (!ReadLimited(path, /*followLinks=*/true, bytes, missing).empty()) return false;
  key = LevelKey(bytes);
  return true;
}

Progress ReadProgress(const std::string& folder) {
  Progress progress;
  if (folder.empty()) return progress;
  const std::string path = FilePath(folder);
  std::string bytes;
  bool missing = false;
  std::string problem = ReadLimited(path, /*followLinks=*/false, bytes, missing);
  if (missing) return progress;
  if (problem.empty()) problem = ParseProgress(bytes, progress);
  if (problem.empty()) return progress;
  progress = Progress{};
  const std::string aside = SetAside(path);
  if (aside.empty()) {
    std::fprintf(stderr, "kolvane: progress file %s cannot be used (%s); wins are not kept\n",
                 path.c_str(), problem.c_str());
  } else {
    std::fprintf(stderr, "kolvane: progress file %s set aside as %s (%s); a new one is started\n",
                 path.c_str(), aside.c_str(), problem.c_str());
  }
  return progress;
}

bool WriteProgress(const std::string& folder, const Progress& progress, std::string& error) {
  if (!MakeFolders(folder, error)) return false;
  return WriteFileAtomically(FilePath(folder), FormatProgress(progress), error);
}

bool RecordWin(const std::string& folder, const std::string& key, const LevelResult& result) {
  if (folder.empty() || key.empty()) return false;
  Progress progress = ReadProgress(folder);
  const auto found = progress.won.find(key);
  if (found != progress.won.end() && !BetterResult(result, found->second)) return true;
  progress.won[key] = result;
  std::string error;
  if (WriteProgress(folder, progress, error)) return true;
  std::fprintf(stderr, "kolvane: the win is not kept: %s\n", error.c_str());
  return false;
}

}  // namespace kolvane
