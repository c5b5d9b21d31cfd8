// Owners of C resources. Each frees its resource with the library's own
// function when it goes out of scope, on every way out of a function; each can
// be moved and none copied, since a C resource has exactly one owner. Used by
// platform/ wherever it holds a library's object; none of these types appear
// in a header the game includes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace kolvane {

// The deleter of CHandle: calls Free on the resource (never on nullptr).
template <auto Free>
struct FreeWith {
  template <typename T>
  void operator()(T* resource) const {
    Free(resource);
  }
};

// A pointer to a C object freed with Free, e.g. CHandle<SDL_Surface, SDL_FreeSurface>.
template <typename T, auto Free>
using CHandle = std::unique_ptr<T, FreeWith<Free>>;

inline void CloseFile(std::FILE* file) {
  std::fclose(file);
}

// A stdio stream, closed when dropped. Where the close's own result matters
// (the last buffered write can fail there), close it explicitly with
// std::fclose(file.release()).
using FileHandle = CHandle<std::FILE, CloseFile>;

// An open file descriptor, closed when dropped; -1 holds none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives up ownership without closing.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace kolvane
