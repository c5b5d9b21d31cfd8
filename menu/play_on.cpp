#include "menu/play_on.h"

#include <array>
#include <cstdio>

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

void StartLevel(Game& game, const std::string& path) {
  PlayedLevel& played = game.played;
  played.path = path;
  played.winKept = false;
  played.key.clear();
  if (!LevelKeyOfFile(path, played.key))
    std::fprintf(stderr, "kolvane: cannot read the level %s; it plays as an empty map\n",
                 path.c_str());
  game.state.levelPath = path;
  LoadLevel(game.state, game.pf.files(), path);
  std::lock_guard<std::mutex> lock(game.state.clockLock);
  played.timeLimit = game.state.timeLeft;
}

bool LevelWasPlayed(const Game& game) {
  return !game.played.path.empty();
}

bool PlayAgain(Game& game, bool keepArrows) {
  if (!LevelWasPlayed(game)) return false;
  const ArrowPlan plan = ArrowsOf(game.state.map);
  StartLevel(game, std::string(game.played.path));
  if (keepArrows) PutBack(game.state.map, plan);
  return true;
}

bool PlayNext(Game& game) {
  if (!LevelWasPlayed(game)) return false;
  const std::string next = NextLevelPath(game.played.path);
  if (next.empty()) return false;
  StartLevel(game, next);
  return true;
}

// Shift counts when it was down at any time R was, so that letting go of
// Shift a moment before R still plays without arrows.
PlayOnKey ReadPlayOnKey(Game& game) {
  Platform& pf = game.pf;
  GameState& s = game.state;
  const bool shift = pf.KeyHeld(kKeyLeftShift) || pf.KeyHeld(kKeyRightShift);
  if (pf.KeyHeld(kKeyR) && shift) s.shiftWithR = 1;
  // Both keys are asked in every frame, so each one's seen-down flag follows it.
  const bool again = pf.KeyReleased(kKeyR);
  const bool next = pf.KeyReleased(kKeyN);
  if (again) {
    const bool bare = s.shiftWithR == 1 || shift;
    s.shiftWithR = 0;
    return bare ? PlayOnKey::kAgainWithoutArrows : PlayOnKey::kAgain;
  }
  if (next) return PlayOnKey::kNext;
  return PlayOnKey::kNone;
}

std::string FirstLevelToOffer(const Game& game, const std::string& folder) {
  const std::string name = FirstLevelNotWon(folder, ReadProgress(game.progressFolder));
  return name.empty() ? kFirstLevelName : name;
}

}  // namespace kolvane
