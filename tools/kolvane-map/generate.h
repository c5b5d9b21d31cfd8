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

// What a level of one difficulty measures: inclusive bounds. Spare time is in
// percent of the fastest win.
struct DifficultyBand {
  int spareMin, spareMax;
  int healthMin, healthMax;
  int arrowsMin, arrowsMax;
  int wrongWaysMin, wrongWaysMax;
};

// The band of a difficulty from kEasiestDifficulty to kHardestDifficulty.
const DifficultyBand& BandOf(int difficulty);

// Whether a winnable level's measures lie inside the band, nothing of it
// under the status panel.
bool WithinBand(const LevelMeasures& measures, const DifficultyBand& band);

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
