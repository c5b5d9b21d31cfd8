#include "menu/play_on.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "level/level_loader.h"
#include "progress/level_folder.h"
#include "progress/progress.h"

namespace kolvane {

namespace {

constexpr const char* kFirstLevelName = "level1.map";

using ArrowPlan = std::array<Arrow, static_cast<size_t>(kMapSize) * kMapSize>;

ArrowPlan ArrowsOf(const MapGrid& map) {
  ArrowPlan plan{};
  for (size_t i = 0; i < plan.size(); ++i) plan[i] = map.cells[i].arrow;
  return plan;
}

// A level changed on disk since may have water or a cannon where an arrow
// lay: such a field keeps none, as a click could not lay one there either.
void PutBack(MapGrid& map, const ArrowPlan& plan) {
  for (size_t i = 0; i < plan.size(); ++i)
    if (TakesArrow(map.cells[i])) map.cells[i].arrow = plan[i];
}

}  // namespace

void StartLevel(const LevelInPlay& level, const std::string& path) {
  PlayedLevel& played = level.played;
  played.path = path;
  played.winKept = false;
  played.key.clear();
  if (!LevelKeyOfFile(path, played.key))
    std::fprintf(stderr, "kolvane: cannot read the level %s; it plays as an empty map\n",
                 path.c_str());
  level.state.levelPath = path;
  LoadLevel(level.state, level.files, path);
  std::lock_guard<std::mutex> lock(level.state.clockLock);
  played.timeLimit = level.state.timeLeft;
}

bool LevelWasPlayed(const PlayedLevel& played) {
  return !played.path.empty();
}

bool PlayAgain(const LevelInPlay& level, bool keepArrows) {
  if (!LevelWasPlayed(level.played)) return false;
  const ArrowPlan plan = ArrowsOf(level.state.map);
  const int8_t hinted = level.state.hintUsed;
  StartLevel(level, std::string(level.played.path));
  if (keepArrows) {
    PutBack(level.state.map, plan);
    level.state.hintUsed = hinted;  // arrows a hint showed still win with its help
  }
  return true;
}

bool PlayNext(const LevelInPlay& level) {
  if (!LevelWasPlayed(level.played)) return false;
  const std::string next = NextLevelPath(level.played.path);
  if (next.empty()) return false;
  StartLevel(level, next);
  return true;
}

// Shift counts when it was down at any time R was, so that letting go of
// Shift a moment before R still plays without arrows.
PlayOnKey ReadPlayOnKey(GameState& s, KeysAndPointer& keys) {
  const bool shift = keys.KeyHeld(kKeyLeftShift) || keys.KeyHeld(kKeyRightShift);
  if (keys.KeyHeld(kKeyR) && shift) s.shiftWithR = 1;
  // Both keys are asked in every frame, so each one's seen-down flag follows it.
  const bool again = keys.KeyReleased(kKeyR);
  const bool next = keys.KeyReleased(kKeyN);
  if (again) {
    const bool bare = s.shiftWithR == 1 || shift;
    s.shiftWithR = 0;
    return bare ? PlayOnKey::kAgainWithoutArrows : PlayOnKey::kAgain;
  }
  if (next) return PlayOnKey::kNext;
  return PlayOnKey::kNone;
}

std::string FirstLevelToOffer(const std::string& progressFolder, const std::string& folder) {
  const std::string name = FirstLevelNotWon(folder, ReadProgress(progressFolder));
  return name.empty() ? kFirstLevelName : name;
}

}  // namespace kolvane
