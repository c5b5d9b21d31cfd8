#include "level/level_file.h"

#include "level/level_loader.h"
#include "platform/files/atomic_file.h"
#include "platform/files/data_files.h"

namespace kolvane {

namespace {

void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
  // Low byte first: 300 becomes 44, 1, 0, 0. The unsigned copy keeps sign bits out of the shifts.
  const auto u = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
}

// The loader keeps the low byte of each field integer; zeros above it.
int32_t FieldInt(int8_t code) {
  // Going through uint8_t avoids sign extension: -1 is written as 255, with zeros above.
  return static_cast<uint8_t>(code);
}

}  // namespace

std::vector<uint8_t> LevelFileBytes(const LevelData& level) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kLevelFileBytes);
  PutInt32(bytes, level.timeLimit);
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      PutInt32(bytes, FieldInt(CodeByte(level.map.cell(x, y).terrain)));
      PutInt32(bytes, FieldInt(CodeByte(level.map.cell(x, y).object)));
    }
  }
  const std::vector<uint8_t> info = LevelInfoBytes(level.info);
  bytes.insert(bytes.end(), info.begin(), info.end());
  return bytes;
}

bool WriteLevelFile(const std::string& path, const LevelData& level, std::string& error) {
  if (WriteFileAtomically(path, LevelFileBytes(level), error)) return true;
  error = path + ": " + error;
  return false;
}

bool LoadLevelFile(const std::string& path, GameState& state, std::string& error) {
  DataFiles files;
  if (!files.OpenDataFile(kLevelFile, path)) {
    error = path + ": cannot be read as a level file";
    return false;
  }
  // The opening was only a test, so the slot is freed before LoadLevel gets the same table.
  files.CloseDataFile(kLevelFile);
  LoadLevel(state, files, path);
  return true;
}

bool ReadLevelFile(const std::string& path, LevelData& level, std::string& error) {
  GameState state;
  if (!LoadLevelFile(path, state, error)) return false;
  level.timeLimit = state.timeLeft;
  level.map = state.map;
  // The game reads the name only; the band beside it is the level tool's.
  // Read as the game reads, so that both agree on what the section says:
  // bytes past the end read as 0, which no valid section ends in.
  DataFiles files;
  std::vector<uint8_t> bytes;
  if (files.OpenDataFile(kLevelFile, path)) {
    const size_t most = kLevelFileBytes + kLevelInfoHeaderBytes + kLevelNameMaxBytes;
    while (bytes.size() < most) PutInt32(bytes, files.ReadDataInt32(kLevelFile));
    files.CloseDataFile(kLevelFile);
  }
  level.info = LevelInfoFromFile(bytes);
  return true;
}

}  // namespace kolvane
