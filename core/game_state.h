// The game's one record of state and its map. Both are plain data: every
// procedure of the game reads and writes the fields directly. A fresh
// GameState holds the start-up values, so a test gets a clean game by making
// a new one.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/draw/frame_size.h"

namespace kolvane {

inline constexpr int kMapSize = 17;                         // fields per row and per column
inline constexpr int kFieldPixels = 50;                     // a field is 50 x 50 pixels
inline constexpr int kMapPixels = kMapSize * kFieldPixels;  // 850

struct MapCell {
  int8_t terrain = 0;
  int8_t object = 0;
  int8_t arrow = 0;
  int8_t threat = 0;
};

// 17 x 17 cells, column by column: cell(x, y) is element x*17 + y.
struct MapGrid {
  std::array<MapCell, kMapSize * kMapSize> cells{};

  static constexpr bool Contains(int x, int y) {
    return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize;
  }
  MapCell& cell(int x, int y) {
    assert(Contains(x, y));
    return cells[static_cast<size_t>(x * kMapSize + y)];
  }
  const MapCell& cell(int x, int y) const {
    assert(Contains(x, y));
    return cells[static_cast<size_t>(x * kMapSize + y)];
  }
};

// Fields in the order of the game's state table. The clock's thread shares
// timeLeft, tickCount, moveDue, health, convoyX, convoyY and the terrain and
// threat bytes of the map with the main thread; clockLock guards them.
struct GameState {
  int32_t scrollX = -1;
  int32_t scrollY = -1;
  int32_t convoyX = 0;
  int32_t convoyY = 0;
  int32_t cursorMapX = 0;
  int32_t cursorMapY = 0;
  int32_t playEvent = 0;
  int32_t timeLeft = 0;
  std::string levelPath;
  int32_t tickCount = 0;
  int32_t moveDue = 0;
  int32_t clockRunning = 0;
  int32_t menuEvent = 0;
  int8_t showRange = 0;
  int8_t health = 0;
  int8_t paused = 1;
  int8_t outcome = 0;
  MapGrid map;
  std::mutex clockLock;
};

}  // namespace kolvane
