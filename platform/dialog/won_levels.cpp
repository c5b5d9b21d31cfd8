/*
 * Loads the player's progress record and looks up wins in it by level key. ReadProgressUntouched
 * turns every failure into an empty Progress, so the lookups then simply find no win.
 * IsWonLevelFile takes its key from a path, RecordOf from bytes already in memory.
 */
#include "platform/dialog/won_levels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/c_handle.h"

namespace kolvane {

Progress ReadProgressUntouched(const std::string& dataFolder) {
  if (dataFolder.empty()) return {};
  const std::string path = dataFolder + "/" + kProgressFileName;
  // O_NOFOLLOW and a regular file only, as the game itself takes the record.
  const FileDescriptor fd(
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  // fstat asks about the opened file, not the path, so what is checked is what gets read. A size
  // exactly at the limit is still accepted.
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > kProgressFileLimit)
    return {};
  std::string text(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = ::read(fd.get(), text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // A file that shrank since fstat ends the loop early, and resize then cuts off the unread zero
    // bytes.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  text.resize(done);
  Progress progress;
  if (!ParseProgress(text, progress).empty()) return {};
  return progress;
}

bool IsWonLevelFile(const Progress& progress, const std::string& path) {
  std::string key;
  return LevelKeyOfFile(path, key) && progress.won.count(key) != 0;
}

std::optional<WonRecord> RecordOf(const Progress& progress,
                                  const std::vector<uint8_t>& levelBytes) {
  if (levelBytes.empty()) return std::nullopt;
  const std::string key = LevelKey(
      std::string_view(reinterpret_cast<const char*>(levelBytes.data()), levelBytes.size()));
  const auto found = progress.won.find(key);
  if (found == progress.won.end()) return std::nullopt;
  return WonRecord{found->second.seconds, found->second.health, found->second.withHints};
}

}  // namespace kolvane
