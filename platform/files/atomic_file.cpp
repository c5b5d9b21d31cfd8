#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>

#include "platform/c_handle.h"

namespace kolvane {

namespace {

// ".kolvane-" + 12 hexadecimal digits + ".tmp" and the terminating NUL.
constexpr size_t kTempNameBytes = 32;
constexpr int kTempNameDigits = 12;
// A random name that exists already is tried again; 16 clashes in a row
// mean something else is at work, and the write gives up.
constexpr int kTempNameAttempts = 16;

// The registry of temporary files in flight, read by a signal handler. A
// handler may neither lock nor allocate, so it is a fixed array of slots,
// each holding its folder's descriptor and the file's name (unlinkat is
// async-signal-safe, and a name relative to an open folder stays right
// however long the path is). A slot is taken with a compare-exchange and
// published with a release store; the handler reads only published slots.
// More writes in flight than slots are still written, just not cleaned up
// on a signal.
constexpr int kInFlightSlots = 16;
enum SlotState : int { kSlotFree = 0, kSlotFilling = 1, kSlotLive = 2 };
struct InFlightSlot {
  std::atomic<int> state{kSlotFree};
  int folder = -1;
  char name[kTempNameBytes] = {};
};
InFlightSlot gInFlight[kInFlightSlots];
static_assert(std::atomic<int>::is_always_lock_free);

// The signals that end the tool and after which it removes its temporary
// file. They are blocked while a temporary file is created or renamed, so
// the registry always matches the folder.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

class CleanupSignalsBlocked {
 public:
  CleanupSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCleanupSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
  }
  ~CleanupSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
  CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

int Register(int folder, const char* name) {
  for (int slot = 0; slot < kInFlightSlots; ++slot) {
    int expected = kSlotFree;
    if (!gInFlight[slot].state.compare_exchange_strong(expected, kSlotFilling)) continue;
    gInFlight[slot].folder = folder;
    std::strncpy(gInFlight[slot].name, name, kTempNameBytes - 1);
    gInFlight[slot].state.store(kSlotLive, std::memory_order_release);
    return slot;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) gInFlight[slot].state.store(kSlotFree, std::memory_order_release);
}

void HandleCleanupSignal(int signal) {
  const int savedErrno = errno;
  RemoveTemporaryFilesInFlight();
  // End as the signal's default action would, so that the parent sees the
  // signal in the exit status.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
  errno = savedErrno;
}

std::string RandomTempName() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device random;
  std::string name = ".kolvane-";
  for (int digit = 0; digit < kTempNameDigits; ++digit) name += kDigits[random() % 16];
  return name + ".tmp";
}

// The folder and the last component of path: "a/b" -> "a", "b"; "b" -> ".",
// "b"; "/b" -> "/", "b". The name is empty when path names a folder.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
  if (name == "." || name == "..") name.clear();
}

std::string Reason(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// What a replaced file passes on to the new one.
struct Kept {
  mode_t permissions = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// Why name in folder may not be replaced, or "" when it may; keep gets the
// permissions and owner of the file replaced (none for a new name). A symbolic link is
// judged by the file it points to, since that is what the user sees as the
// file.
std::string RefusalAt(int folder, const std::string& name, std::optional<Kept>& keep) {
  keep.reset();
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, 0) != 0) {
    if (errno == ENOENT) return "";  // a new name, or a link to nothing
    return Reason("cannot be examined", errno);
  }
  if (!S_ISREG(info.st_mode)) return KindOfFile(info.st_mode) + "; not replaced";
  keep = Kept{info.st_mode & 07777, info.st_uid, info.st_gid};
  return "";
}

// The temporary file beside the path, created for this write alone.
FileDescriptor CreateTemp(int folder, const std::optional<Kept>& keep, std::string& name, int& slot,
                          std::string& error) {
  // A file that replaces another starts readable by its owner alone and gets
  // the old permissions at the end, so its bytes are never more exposed than
  // the old file's; a new name gets what the umask allows.
  const mode_t createMode = keep ? 0600 : 0666;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    name = RandomTempName();
    // Registered before it exists: a handler running in another thread
    // while the file is created then finds its name already.
    const CleanupSignalsBlocked blocked;
    slot = Register(folder, name.c_str());
    FileDescriptor fd(::openat(folder, name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                               createMode));
    if (fd.valid()) return fd;
    const int why = errno;
    Unregister(slot);
    slot = -1;
    errno = why;
    if (errno != EEXIST) break;
  }
  error = Reason("cannot create a file in its folder", errno);
  return FileDescriptor();
}

// Whether the name still leads to the file written through fd: another
// program with write access to the folder may have swapped it for a link
// or another file, and renaming that over the path would put its bytes,
// not ours, in place.
bool StillOurs(int folder, const std::string& name, int fd) {
  struct stat ours {};
  struct stat named {};
  return ::fstat(fd, &ours) == 0 &&
         ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

// The temporary file until it is renamed: removed, and its registry slot
// freed, on every other way out, an exception from a writer included.
struct TempFile {
  int folder = -1;
  std::string name;
  int slot = -1;  // -1 also when the registry was full
  bool created = false;
  bool renamed = false;

  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!created || renamed) return;
    const CleanupSignalsBlocked blocked;
    ::unlinkat(folder, name.c_str(), 0);
    Unregister(slot);
  }
};

// Writes, syncs and closes the temporary file and renames it over target;
// false with the reason in error.
bool FillAndRename(FileDescriptor fd, TempFile& temp, const std::string& target,
                   const std::optional<Kept>& keep, const DescriptorWriter& write,
                   std::string& error) {
  const int folder = temp.folder;
  if (!write(fd.get(), error)) return false;
  if (::fsync(fd.get()) != 0) return error = Reason("cannot be written", errno), false;
  // The owner is kept where the user may give it (root editing another's
  // level, a group the user is in), before the permissions, since a change
  // of owner clears the set-id bits.
  if (keep && ::fchown(fd.get(), keep->owner, keep->group) != 0)
    (void)::fchown(fd.get(), static_cast<uid_t>(-1), keep->group);
  if (keep && ::fchmod(fd.get(), keep->permissions) != 0)
    return error = Reason("cannot keep its permissions", errno), false;
  if (!StillOurs(folder, temp.name, fd.get()))
    return error = "its temporary file was replaced by another program; nothing written", false;
  // The last delayed write error of some file systems (NFS) comes with the close.
  if (::close(fd.Release()) != 0) return error = Reason("cannot be written", errno), false;
  const CleanupSignalsBlocked blocked;
  if (::renameat(folder, temp.name.c_str(), folder, target.c_str()) != 0)
    return error = Reason("cannot be replaced", errno), false;
  temp.renamed = true;
  Unregister(temp.slot);
  // The rename is durable once the folder is synced. Some file systems
  // cannot sync a folder (EINVAL); the file is in place all the same.
  ::fsync(folder);
  return true;
}

}  // namespace

std::string KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

bool WriteAllBytes(int fd, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return error = std::strerror(wrote < 0 ? errno : ENOSPC), false;
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFileAtomicallyWith(
      path, [bytes](int fd, std::string& why) { return WriteAllBytes(fd, bytes, why); }, error);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
  return WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool WriteFileAtomicallyWith(const std::string& path, const DescriptorWriter& write,
                             std::string& error) {
  std::string folderPath, target;
  SplitPath(path, folderPath, target);
  if (path.empty()) return error = "no file named", false;
  if (target.empty()) return error = "is a folder", false;
  const FileDescriptor folder(
      ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
  if (!folder.valid())
    return error = errno == ENOENT    ? "the folder does not exist"
                   : errno == ENOTDIR ? "its folder is not a folder"
                                      : Reason("cannot open its folder", errno),
           false;
  std::optional<Kept> keep;
  error = RefusalAt(folder.get(), target, keep);
  if (!error.empty()) return false;
  TempFile temp;
  temp.folder = folder.get();
  FileDescriptor fd = CreateTemp(temp.folder, keep, temp.name, temp.slot, error);
  temp.created = fd.valid();
  if (!temp.created) return false;
  return FillAndRename(std::move(fd), temp, target, keep, write, error);
}

void RemoveTemporaryFilesInFlight() noexcept {
  for (InFlightSlot& slot : gInFlight)
    if (slot.state.load(std::memory_order_acquire) == kSlotLive)
      ::unlinkat(slot.folder, slot.name, 0);
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = HandleCleanupSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kCleanupSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kCleanupSignals) {
    // A signal ignored from the start (nohup's SIGHUP) stays ignored.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace kolvane
