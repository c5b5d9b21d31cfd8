// A level's name and difficulty band, kept in the level file after the
// 2,316 bytes the game's loader reads, so that a copied file keeps its name
// and every file without them loads as before:
//
//   offset 2,316   4 bytes   "KVLN"
//          2,320   1 byte    difficulty band, 1..5, or 0 when not measured
//          2,321   1 byte    length of the name in bytes, 0..48
//          2,322   length    the name, UTF-8
//
// Bytes after the name are ignored, as the loader ignores those after the
// level. Anything else after byte 2,316 (another tool's data, a cut-off
// name, a name that breaks the rules below) makes the level nameless.
// The level tool writes the section, the game shows the name, and the file
// dialog's preview reads both through LevelInfoFromFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

struct LevelInfo {
  std::string name;    // empty when the file carries none
  int difficulty = 0;  // 1..5; 0 when absent
};

inline constexpr char kLevelInfoMagic[] = "KVLN";  // four bytes, no NUL in the file
inline constexpr size_t kLevelInfoHeaderBytes = 6;
inline constexpr int kLevelNameMaxChars = 24;
// Every character of a name takes at most two bytes in UTF-8 (see
// CheckLevelName), so this is the longest a valid name can be.
inline constexpr size_t kLevelNameMaxBytes = size_t{2} * kLevelNameMaxChars;
inline constexpr int kMaxLevelDifficulty = 5;

// Why a name is refused and at which byte of it, for the text parser's
// "file:line:column" messages. An empty message means the name is valid.
struct NameProblem {
  std::string message;
  size_t offset = 0;
};

// Checks a level name: not empty, at most 24 characters of valid UTF-8, each
// a printable character of Latin-1 (letters with umlauts and ß included,
// the range the game's font draws), no quotes, no '#', no control
// character, no NUL, no blank at either end. Called by the text parser and by
// LevelInfoFromBytes.
NameProblem CheckLevelName(std::string_view name);

// The section for the end of a level file; empty when info has neither a
// name nor a difficulty. A name that fails CheckLevelName or a difficulty
// outside 1..5 is left out (the level tool checks both before it writes).
std::vector<uint8_t> LevelInfoBytes(const LevelInfo& info);

// Decodes the section from the bytes that follow the level's 2,316. An
// empty or invalid section gives an empty name and difficulty 0. Sets
// *used, when given, to the section's length (0 when invalid).
LevelInfo LevelInfoFromBytes(const uint8_t* bytes, size_t size, size_t* used = nullptr);

// The name and difficulty of a whole level file's bytes; files of 2,316
// bytes or fewer give an empty name and 0. For the file dialog's preview,
// which needs neither SDL nor the game.
LevelInfo LevelInfoFromFile(const std::vector<uint8_t>& fileBytes);

}  // namespace kolvane
