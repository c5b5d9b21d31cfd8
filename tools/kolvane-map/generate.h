// The level tool's generator: a level from a seed and a difficulty, the same
// bytes for the same two numbers on every machine. It draws maps with rivers
// and their fords, forest belts, lakes and cannon batteries over the whole
// map, keeps the first that the solver finds winnable with its measures
// inside the difficulty's band, and sets the time limit from the band's
// spare time. Called by the tool's generate command, the tests and the bench.
#pragma once

#include <cstdint>
#include <string>

#include "level/level_text.h"
#include "tools/kolvane-map/level_measures.h"

namespace kolvane {

inline constexpr int kEasiestDifficulty = 1;  // a first game
inline constexpr int kHardestDifficulty = 5;

// What a level of one difficulty measures: inclusive bounds. The trap
// share defines the band: its ranges do not overlap from one difficulty to
// the next; the others keep each band's levels alike.
struct DifficultyBand {
  int trapMin, trapMax;          // percent of the fast routes that die to fire
  int slackMin, slackMax;        // seconds left at the fastest win
  int64_t routesMin, routesMax;  // winning routes
  int bestHealthMin, bestHealthMax;
  int turnsMin;   // the fewest turns of a winning route
  int forcedMin;  // fields on every winning route
};

// The most a generated level's fastest route may run along the map's edge.
inline constexpr int kMaxBorderPercent = 40;

// The share of the route's fields, start and fort included, that lie on
// the map's outermost rows and columns, in percent, rounded down.
int BorderPercent(const Route& route);

// The band of a difficulty from kEasiestDifficulty to kHardestDifficulty.
const DifficultyBand& BandOf(int difficulty);

// Whether a winnable level's measures lie inside the band, nothing of it
// under the status panel, its fastest route no more than kMaxBorderPercent
// along the edge.
// Without withRoutes the route counts and trap share are not looked at (a
// quick first test of a map measured with routeCap 0).
bool WithinBand(const LevelMeasures& measures, const DifficultyBand& band, bool withRoutes = true);

// The difficulty whose band holds the level's trap share, the measure that
// defines the bands; 0 for a level that cannot be won or whose trap share
// is unknown. check prints it and build writes it into the level file.
int DifficultyOf(const LevelMeasures& measures);

// The game's state for a level as LoadLevel would leave it after reading
// the level's file: threats counted, the convoy on the last Start with full
// health, paused.
void StartLevel(const LevelData& level, GameState& state);

// A small fixed generator of pseudo-random numbers (SplitMix64): its output
// depends on the seed alone, never on the standard library's version.
class LevelRandom {
 public:
  explicit LevelRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // A whole number from lo to hi, both included (lo <= hi).
  int Between(int lo, int hi);
  // True in `percent` of a hundred draws.
  bool Chance(int percent) { return Between(0, 99) < percent; }

 private:
  uint64_t state_;
};

struct GeneratedLevel {
  bool found = false;  // false: no map of the seed met the band (none seen so far)
  LevelData level;
  LevelMeasures measures;
  int attempts = 0;  // maps drawn until one fitted
};

// Draws maps for seed and difficulty until one fits the band, at most
// kGenerateAttempts. Deterministic: the same arguments give the same level.
inline constexpr int kGenerateAttempts = 4000;
GeneratedLevel GenerateLevel(uint64_t seed, int difficulty);

}  // namespace kolvane
