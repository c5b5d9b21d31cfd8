#include "tools/kolvane-map/safe_files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/c_handle.h"
#include "platform/files/atomic_file.h"

namespace kolvane {

namespace {

std::string ReasonOf(int error) {
  switch (error) {
    case ENOENT:
      return "does not exist";
    case EACCES:
      return "no permission to read it";
    default:
      return std::strerror(error);
  }
}

std::string TooLarge(uintmax_t size) {
  return "has " + std::to_string(size) + " bytes; no level file or level text is larger than " +
         std::to_string(kMaxInputBytes) + " bytes";
}

// Files of /proc and /sys call themselves regular but are made up as they
// are read, mostly with a size of 0; no level lives there.
bool OnKernelFileSystem(int fd) {
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return false;
  const auto type = static_cast<unsigned long>(info.f_type);  // NOLINT(runtime/int)
  return type == PROC_SUPER_MAGIC || type == SYSFS_MAGIC || type == DEBUGFS_MAGIC ||
         type == TRACEFS_MAGIC || type == CGROUP_SUPER_MAGIC || type == CGROUP2_SUPER_MAGIC;
}

// Opens path for reading without waiting for a FIFO's writer and keeps it
// only when it is a regular file of at most kMaxInputBytes; holds none
// otherwise.
FileDescriptor OpenInput(const std::string& path, InputFile& input, std::string& error) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    error = path.empty() ? "no file named" : ReasonOf(errno);
    return fd;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uintmax_t>(info.st_size) > kMaxInputBytes) {
    error = !S_ISREG(info.st_mode) ? KindOfFile(info.st_mode)
                                   : TooLarge(static_cast<uintmax_t>(info.st_size));
    return FileDescriptor();
  }
  if (OnKernelFileSystem(fd.get())) {
    error = "is a file of the kernel (/proc, /sys), not a regular file";
    return FileDescriptor();
  }
  input = InputFile{path, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                    static_cast<uintmax_t>(info.st_size)};
  return fd;
}

bool ReadAll(int fd, std::string& content, std::string& error) {
  content.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return error = std::strerror(errno), false;
    if (got == 0) return true;
    content.append(buffer, static_cast<size_t>(got));
    // Checked after each append, so content never exceeds the limit by more than one buffer, 4096
    // bytes.
    if (content.size() > kMaxInputBytes)
      return error = TooLarge(content.size()) + " (it grew)", false;
  }
}

// Why out must not be written, or "" when it may; mode gets the permissions
// of the file it would replace (0 for a new name).
std::string RefusalFor(const std::string& out, const std::vector<InputFile>& inputs, mode_t& mode) {
  mode = 0;
  struct stat info {};
  if (::stat(out.c_str(), &info) != 0) {
    if (errno != ENOENT) return std::strerror(errno);
    const std::filesystem::path parent = std::filesystem::path(out).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) return "the folder " + folder + " does not exist";
    if (!S_ISDIR(folderInfo.st_mode)) return folder + " is not a folder";
    return "";
  }
  for (const InputFile& input : inputs)
    if (static_cast<uint64_t>(info.st_dev) == input.device &&
        static_cast<uint64_t>(info.st_ino) == input.inode)
      return "is the same file as the input " + input.path + "; nothing written";
  if (!S_ISREG(info.st_mode)) return KindOfFile(info.st_mode) + "; not replaced";
  // Root may write anything, so the permission bits decide as well: a file
  // nobody may write was protected on purpose.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(out.c_str(), W_OK) != 0)
    return "is write-protected; not replaced";
  mode = info.st_mode & 07777;
  return "";
}

}  // namespace

bool ReadInput(const std::string& path, InputFile& input, std::string& content,
               std::string& error) {
  const FileDescriptor fd = OpenInput(path, input, error);
  if (!fd.valid() || !ReadAll(fd.get(), content, error)) return false;
  // Elsewhere a file that says it is empty and yet gives bytes is no plain
  // file either (a FUSE or network file system's made-up file).
  if (input.size == 0 && !content.empty())
    return error = "has a size of 0 but gives bytes when read; not a regular file", false;
  return true;
}

bool CheckOutput(const std::string& out, const std::vector<InputFile>& inputs, std::string& error) {
  mode_t mode = 0;
  const std::string refusal = RefusalFor(out, inputs, mode);
  if (!refusal.empty()) error = out + ": " + refusal;
  return refusal.empty();
}

bool WriteOutputBytes(const std::string& out, const std::vector<InputFile>& inputs,
                      std::string_view bytes, std::string& error) {
  std::string refusal;
  if (!CheckOutput(out, inputs, error)) return false;
  if (WriteFileAtomically(out, bytes, refusal)) return true;
  error = out + ": cannot be written: " + refusal;
  return false;
}

bool WriteOutputBytes(const std::string& out, const std::vector<InputFile>& inputs,
                      const std::vector<uint8_t>& bytes, std::string& error) {
  return WriteOutputBytes(
      out, inputs, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      error);
}

}  // namespace kolvane
