#include "level/level_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "level/level_loader.h"
#include "platform/c_handle.h"
#include "platform/files/data_files.h"

namespace kolvane {

namespace {

void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
}

// The loader keeps the low byte of each field integer; zeros above it.
int32_t FieldInt(int8_t code) {
  return static_cast<uint8_t>(code);
}

std::string TempPathBeside(const std::string& path) {
  std::random_device random;
  return path + ".tmp" + std::to_string(random());
}

}  // namespace

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
  FileHandle file(std::fopen(path.c_str(), "wb"));
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // The last buffered write can fail in the close, so its result counts.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) error = "write failed";
  return written && closed;
}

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
  const std::string temp = TempPathBeside(path);
  if (!WriteFileBytes(temp, LevelFileBytes(level), error)) {
    error = path + ": " + error;
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = path + ": " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool LoadLevelFile(const std::string& path, GameState& state, std::string& error) {
  DataFiles files;
  if (!files.OpenDataFile(kLevelFile, path)) {
    error = path + ": cannot be read as a level file";
    return false;
  }
  files.CloseDataFile(kLevelFile);
  LoadLevel(state, files, path);
  return true;
}

bool ReadLevelFile(const std::string& path, LevelData& level, std::string& error) {
  GameState state;
  if (!LoadLevelFile(path, state, error)) return false;
  level.timeLimit = state.timeLeft;
  level.map = state.map;
  level.info = LevelInfo{state.levelName, 0};
  return true;
}

}  // namespace kolvane
