// Numbered read-only binary files, as the level loader reads them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/c_handle.h"

namespace kolvane {

class DataFiles {
 public:
  DataFiles();
  ~DataFiles();
  DataFiles(const DataFiles&) = delete;
  DataFiles& operator=(const DataFiles&) = delete;

  // Opens an existing regular file for reading under the number, closing what
  // was open there. Never creates a file. A directory, FIFO, device or missing
  // file counts as not opened; opening never blocks. Returns whether it opened.
  bool OpenDataFile(int file, std::string_view path);
  // The next 4 bytes, little-endian. 0 when nothing is open; bytes past the end
  // read as 0, so an integer cut by the end keeps the bytes present as its
  // low-order bytes.
  int32_t ReadDataInt32(int file);
  void CloseDataFile(int file);
  void CloseAll();

 private:
  struct Open {
    FileDescriptor fd;
    std::vector<uint8_t> buffer;  // bytes read ahead
    size_t next = 0;
    bool atEnd = false;
  };
  std::vector<Open> files_;
  Open* Find(int file);
};

}  // namespace kolvane
