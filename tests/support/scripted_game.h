// A game on the scripted host with a driven clock, and small helpers for
// level fixtures. Shared by the scripted-host tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace kolvane::testing {

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);
// How often part stands in text (a line the game must say once, say).
int Occurrences(const std::string& text, const std::string& part);

// One field integer of a level file: any 32-bit value, or a terrain or object
// code stored as the game writes it (its byte, sign-extended).
struct FieldInt {
  int32_t value = 0;
  constexpr FieldInt() = default;
  constexpr FieldInt(int32_t v) : value(v) {}  // NOLINT: any integer a file can hold
  constexpr FieldInt(Terrain code) : value(CodeByte(code)) {}  // NOLINT: a code is one
  constexpr FieldInt(Object code) : value(CodeByte(code)) {}   // NOLINT: a code is one
  constexpr operator int32_t() const { return value; }         // NOLINT: as written
};

// A level in memory, written in the game's file format.
struct LevelFixture {
  int32_t timeLimit = 60;
  FieldInt terrain[17][17] = {};  // [x][y]
  FieldInt object[17][17] = {};
  std::vector<uint8_t> Bytes() const;
  void Write(const std::string& path) const;
};

}  // namespace kolvane::testing
