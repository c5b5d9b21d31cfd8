#include "platform/files/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace kolvane {

namespace {

constexpr size_t kReadAhead = 4096;

// Opens path read-only and keeps it only when it is a regular file. O_NONBLOCK
// makes opening a FIFO return at once instead of waiting for a writer; the
// flag is cleared again once the file is known to be regular.
FileDescriptor OpenRegularFile(const std::string& path) {
  if (path.empty()) return FileDescriptor();
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return fd;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileDescriptor();
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

DataFiles::DataFiles() = default;

DataFiles::~DataFiles() {
  CloseAll();
}

DataFiles::Open* DataFiles::Find(int file) {
  if (file < 0 || static_cast<size_t>(file) >= files_.size()) return nullptr;
  Open& open = files_[static_cast<size_t>(file)];
  return open.fd.valid() ? &open : nullptr;
}

bool DataFiles::OpenDataFile(int file, std::string_view path) {
  if (file < 0) return false;
  CloseDataFile(file);
  FileDescriptor fd = OpenRegularFile(std::string(path));
  if (!fd.valid()) return false;
  if (static_cast<size_t>(file) >= files_.size()) files_.resize(static_cast<size_t>(file) + 1);
  files_[static_cast<size_t>(file)] = Open{std::move(fd), {}, 0, false};
  return true;
}

int32_t DataFiles::ReadDataInt32(int file) {
  Open* open = Find(file);
  if (open == nullptr) return 0;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    if (open->next == open->buffer.size() && !open->atEnd) {
      open->buffer.resize(kReadAhead);
      ssize_t got;
      do {
        got = ::read(open->fd.get(), open->buffer.data(), kReadAhead);
      } while (got < 0 && errno == EINTR);
      open->buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
      open->next = 0;
      if (got <= 0) open->atEnd = true;
    }
    if (open->next == open->buffer.size()) break;  // past the end: the rest reads 0
    value |= static_cast<uint32_t>(open->buffer[open->next++]) << (8 * i);
  }
  return static_cast<int32_t>(value);
}

void DataFiles::CloseDataFile(int file) {
  Open* open = Find(file);
  if (open == nullptr) return;
  *open = Open{};  // closes the file
}

void DataFiles::CloseAll() {
  for (size_t i = 0; i < files_.size(); ++i) CloseDataFile(static_cast<int>(i));
}

}  // namespace kolvane
