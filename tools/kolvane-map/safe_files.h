// How the level tool touches files, so that no command can destroy what it
// reads or write over something that is not the user's level or picture.
// Inputs are read only when they are regular files of a sane size, opened
// without blocking; an output is written only as a new name or over a
// writable regular file that is none of the inputs, whole or not at all.
// Every command of the tool (map_tool.cpp) reads and writes through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// No level text or level file comes near this (a level file has 2,316 bytes,
// the longest shipped text about 1 KiB); anything bigger is refused before it
// is read, so /dev/zero or a huge file cannot exhaust memory.
inline constexpr uintmax_t kMaxInputBytes = uintmax_t{1} << 20;

// A file that ReadInput accepted. device and inode identify it whatever
// name reaches it (./name, a hard link, a symbolic link).
struct InputFile {
  std::string path;
  uint64_t device = 0;
  uint64_t inode = 0;
  uintmax_t size = 0;
};

// Checks that path is a regular file the tool may read, at most
// kMaxInputBytes long (it is opened non-blocking, so a FIFO never hangs),
// then reads the whole file into content; it stops at the limit even when
// the file grows while it is read. False with the reason in error, without
// the path: "does not exist", "is a folder", "is a FIFO, not a regular
// file", "no permission to read it", ...
bool ReadInput(const std::string& path, InputFile& input, std::string& content, std::string& error);

// Whether out may be written: a new name in an existing folder, or a
// writable regular file that is none of inputs. False with the reason in
// error, which names out. Commands call it before slow work, so a refusal
// comes at once; WriteOutputBytes checks again.
bool CheckOutput(const std::string& out, const std::vector<InputFile>& inputs, std::string& error);

// Writes bytes as the file out, whole or not at all (WriteFileAtomically),
// once CheckOutput allows it: out is a new name in an existing folder, or a
// writable regular file that is none of inputs. A file replaced keeps its
// permissions; an out that is a symbolic link is replaced by the new file,
// and the file it pointed to is left as it was. Nothing is left behind on
// failure. error always names out ("OUT: is a folder; not replaced").
bool WriteOutputBytes(const std::string& out, const std::vector<InputFile>& inputs,
                      std::string_view bytes, std::string& error);
bool WriteOutputBytes(const std::string& out, const std::vector<InputFile>& inputs,
                      const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace kolvane
