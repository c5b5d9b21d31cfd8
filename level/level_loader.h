// Reading a level file into the map and setting up a new, paused game.
#pragma once

#include <string>

#include "core/game_state.h"
#include "platform/files/data_files.h"

namespace kolvane {

inline constexpr int kLevelFile = 0;                 // the data file number levels use
inline constexpr int kLevelFileBytes = 4 + 8 * 289;  // 2,316: the time, then 2 integers a field
inline constexpr int kStartHealth = 3;

// Loads the level at path through the numbered data files, with clockLock
// held throughout. Any file loads: what cannot be read reads as zeros. Called
// by the title menu, start-up and the level tool.
void LoadLevel(GameState& state, DataFiles& files, const std::string& path);

// Recomputes every field's threat: the cannons among its 8 neighbours.
void CountThreats(MapGrid& map);

// Puts the convoy on the last Start field of the map with full health; no
// Start leaves convoy and health as they were. Called by LoadLevel, and by
// the level tool for a level it holds in memory.
void PlaceConvoy(GameState& state);

}  // namespace kolvane
