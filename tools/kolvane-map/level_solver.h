// The level tool's solver: finds the fastest way to win a loaded level with
// arrows the player can lay, one arrow per field. It knows no rule of its
// own: the time a field costs and the damage it does are measured by running
// the game's clock and step code on a scratch copy of the level.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace kolvane {

// Why a level cannot be won, as the tool prints it.
inline constexpr const char* kNoStart = "no Start";
inline constexpr const char* kNoFort = "no Fort";
inline constexpr const char* kNoRoute = "no route";
inline constexpr const char* kEveryRouteFatal = "every route fatal";
inline constexpr const char* kTimeTooShort = "time too short";

inline constexpr int kFieldCount = kMapSize * kMapSize;

// What staying on field (x, y) with the given arrow and health does: whether
// the convoy leaves it, after how many ticks, and its health afterwards.
struct FieldStep {
  bool moves = false;
  int ticks = 0;
  int healthAfter = 0;
};

// Runs ClockTickLocked and StepConvoyLocked on a scratch state with only
// that arrow laid until the convoy steps or plainly never will.
FieldStep MeasureFieldStep(const MapGrid& map, int x, int y, Arrow arrow, int health);

// MeasureFieldStep for every field and arrow of a level, taken once so that
// searches that try many routes need not run the clock again. The damage of
// a field does not depend on the health the convoy brings.
struct StepTable {
  struct Entry {
    bool moves = false;
    int ticks = 0;
    int damage = 0;
  };
  std::array<std::array<Entry, 4>, kFieldCount> entries;  // [field][arrow - 1]
  const Entry& at(int field, Arrow arrow) const {
    return entries[static_cast<size_t>(field)][static_cast<size_t>(CodeByte(arrow) - 1)];
  }
};
StepTable MeasureSteps(const MapGrid& map);

// Field index as MapGrid stores cells: x * 17 + y; and the field an arrow
// leads to (which may lie off the map only where the table says it moves not).
inline int FieldIndex(int x, int y) {
  return x * kMapSize + y;
}
int FieldAfter(int field, Arrow arrow);

using FieldSet = std::bitset<kFieldCount>;

// A survivable way from a field to a fort: the fields from the first to the
// fort and the arrow laid on each but the last.
struct Route {
  bool found = false;
  int seconds = 0;  // ticks from leaving the first field to standing on the fort
  int health = 0;   // health left on the fort
  std::vector<int> fields;
  std::vector<Arrow> arrows;
};

// The fastest route from field `from` with `health` that never enters a
// field of `blocked`; among equally fast ones the healthiest. Called by
// SolveLevel and by the level measures.
Route FastestRoute(const StepTable& table, const MapGrid& map, int from, int health,
                   const FieldSet& blocked = {});

struct Solution {
  bool winnable = false;
  std::string reason;  // one of the texts above when not winnable
  int seconds = 0;     // ticks from unpausing to the frame that wins
  int health = 0;      // health left at the win
  MapGrid layout;      // the level's map with the route's arrows laid
  Route route;         // the same route, field by field from the start
};

// Searches the level in state as LoadLevel left it (map, convoy, health,
// timeLeft) for the fastest win; ties go to the most health left. Called by
// the tool's check command and by tests.
Solution SolveLevel(const GameState& state);

}  // namespace kolvane
