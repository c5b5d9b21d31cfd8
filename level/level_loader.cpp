#include "level/level_loader.h"

#include <mutex>
#include <vector>

#include "core/codes.h"
#include "level/level_info.h"

namespace kolvane {

namespace {

int8_t LowByte(int32_t value) {
  return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
}

int CannonsAround(const MapGrid& map, int x, int y) {
  int cannons = 0;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      if (!MapGrid::Contains(x + dx, y + dy)) continue;  // off the map counts nothing
      if (map.cell(x + dx, y + dy).object == kCannon) ++cannons;
    }
  }
  return cannons;
}

// The name section after the level, read on through the same file. Bytes
// past the end read as 0, and a NUL is never part of a name, so a section
// cut off by the end of the file is refused like any other broken one.
std::string ReadLevelName(DataFiles& files) {
  constexpr size_t kMostBytes = kLevelInfoHeaderBytes + kLevelNameMaxBytes;
  std::vector<uint8_t> bytes;
  while (bytes.size() < kMostBytes) {
    const auto value = static_cast<uint32_t>(files.ReadDataInt32(kLevelFile));
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
  return LevelInfoFromBytes(bytes.data(), bytes.size()).name;
}

}  // namespace

// The last start field in file order (largest column, then largest row) wins.
void PlaceConvoy(GameState& state) {
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      if (state.map.cell(x, y).object != kStart) continue;
      state.convoyX = x;
      state.convoyY = y;
      state.health = kStartHealth;
    }
  }
}

void CountThreats(MapGrid& map) {
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y)
      map.cell(x, y).threat = static_cast<int8_t>(CannonsAround(map, x, y));
}

void LoadLevel(GameState& state, DataFiles& files, const std::string& path) {
  // A tick may fall during a load; it sees the old level or the new, never a mix.
  std::lock_guard<std::mutex> lock(state.clockLock);
  files.OpenDataFile(kLevelFile, path);
  state.timeLeft = files.ReadDataInt32(kLevelFile);
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      MapCell& cell = state.map.cell(x, y);
      cell.terrain = static_cast<Terrain>(LowByte(files.ReadDataInt32(kLevelFile)));
      cell.object = static_cast<Object>(LowByte(files.ReadDataInt32(kLevelFile)));
      cell.arrow = kNoArrow;
    }
  }
  state.levelName = ReadLevelName(files);
  CountThreats(state.map);
  PlaceConvoy(state);
  state.tickCount = 0;
  state.moveDue = 0;
  state.paused = 1;
  files.CloseDataFile(kLevelFile);
}

}  // namespace kolvane
