#include "level/level_loader.h"

#include <mutex>

#include "core/codes.h"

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
  CountThreats(state.map);
  PlaceConvoy(state);
  state.tickCount = 0;
  state.moveDue = 0;
  state.paused = 1;
  // A new game: no hint shown yet, none asked of the old map.
  state.hintUsed = 0;
  state.hint = {};
  files.CloseDataFile(kLevelFile);
}

void LoadLevel(Game& game, const std::string& path) {
  LoadLevel(game.state, game.pf.files(), path);
}

}  // namespace kolvane
