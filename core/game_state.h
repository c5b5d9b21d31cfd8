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

#include "core/codes.h"

namespace kolvane {

// The host's window event (platform/event_codes.h names its values). The
// state only keeps the event of the frame, so the type is declared, not
// defined, here: the rules need nothing of the platform.
enum class WindowEvent : int32_t;

inline constexpr int kMapSize = 17;                         // fields per row and per column
inline constexpr int kFieldPixels = 50;                     // a field is 50 x 50 pixels
inline constexpr int kMapPixels = kMapSize * kFieldPixels;  // 850

struct MapCell {
  Terrain terrain = kGrass;
  Object object = kNoObject;
  Arrow arrow = kNoArrow;
  int8_t threat = 0;  // cannons around the field, not a code
};

// Water, cannons and the fort take no arrow; every other field does. Asked
// by the arrow placement and when arrows are put back on a reloaded level.
inline bool TakesArrow(const MapCell& cell) {
  return cell.terrain != kWater && cell.object != kCannon && cell.object != kFort;
}

// 17 x 17 cells, column by column: cell(x, y) is element x*17 + y.
struct MapGrid {
  std::array<MapCell, static_cast<size_t>(kMapSize) * kMapSize> cells{};

  static constexpr bool Contains(int x, int y) {
    return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize;
  }
  MapCell& cell(int x, int y) {
    assert(Contains(x, y));
    return cells[static_cast<size_t>(x) * kMapSize + static_cast<size_t>(y)];
  }
  const MapCell& cell(int x, int y) const {
    assert(Contains(x, y));
    return cells[static_cast<size_t>(x) * kMapSize + static_cast<size_t>(y)];
  }
};

// Nothing reads the record as bytes or by position, so the order of the
// fields means nothing. What matters is each field's start-up value, the
// state before any level is loaded: the view at (-1, -1), which puts field
// (0, 0) at frame pixel (1, 1), and the game paused.
//
// clockLock is the one mutex between the main thread and the clock's thread.
// Who touches the shared fields, and why each unlocked read is sound:
//   timeLeft, tickCount, health  written by the tick (count-down, step count,
//                     fire) and by LoadLevel; read by the tick, by the outcome
//                     test and by the status panel, always under the lock.
//   moveDue           set by the tick, cleared by StepConvoy and LoadLevel;
//                     read by StepConvoy; all under the lock.
//   convoyX, convoyY  written only by the main thread (LoadLevel, StepConvoy)
//                     under the lock; the tick reads them under the lock to
//                     find its cell; the convoy drawing reads them under the
//                     lock too.
//   map terrain, threat  written only by the main thread, in LoadLevel, under
//                     the lock; the tick reads the convoy's cell under the
//                     lock. The draw passes and the arrow placement read them
//                     without the lock: they run on the main thread, the only
//                     writer, so no write can overlap those reads.
// Every other field, and the object and arrow bytes, belong to the main thread
// alone and need no lock. The lock is never held across a present, a sleep,
// the title menu, the file dialog or a timer start or stop: stopping the timer
// waits for a running tick, which may be waiting for this lock.
struct GameState {
  int32_t scrollX = -1;
  int32_t scrollY = -1;
  int32_t convoyX = 0;
  int32_t convoyY = 0;
  int32_t cursorMapX = 0;
  int32_t cursorMapY = 0;
  WindowEvent playEvent{};  // kNoEvent
  int32_t timeLeft = 0;
  std::string levelPath;
  std::string levelName;  // from the level file's name section; empty when it has none
  int32_t tickCount = 0;
  int32_t moveDue = 0;
  int32_t clockRunning = 0;
  WindowEvent menuEvent{};  // kNoEvent
  int8_t showRange = 0;
  int8_t health = 0;
  int8_t paused = 1;
  Outcome outcome = kRunning;
  int8_t overview = 0;    // Tab held: the whole map scaled into the frame
  int8_t shiftWithR = 0;  // Shift was down in a frame while R was: Shift+R
  MapGrid map;
  std::mutex clockLock;
};

}  // namespace kolvane
