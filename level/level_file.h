// Level files for the level tool: the bytes of a level, writing them, and
// reading a file back through the game's own loader. The game only ever reads
// levels (level_loader.h); nothing in it writes one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_text.h"

namespace kolvane {

// The bytes of the level file: the time limit, then terrain and object of
// every field, column by column, each a little-endian 32-bit integer whose
// three high bytes are zero (2,316 bytes); then the name section of
// level_info.h when the level has a name or a difficulty.
std::vector<uint8_t> LevelFileBytes(const LevelData& level);

// Writes the level file to path whole or not at all (WriteFileAtomically).
// On failure returns false with a message in error that names path.
bool WriteLevelFile(const std::string& path, const LevelData& level, std::string& error);

// Reads path as the game would: with LoadLevel, into a fresh game state, and
// copies time limit and cells (arrows zero, threats counted) into level,
// with the name and band of the file's name section.
// Returns false with a message when the file cannot be opened for reading
// (missing, a directory, no access): the game would load it as all zeros.
bool ReadLevelFile(const std::string& path, LevelData& level, std::string& error);

// Loads path into state with LoadLevel, after making sure it can be opened;
// false with a message when it cannot (state is then untouched).
bool LoadLevelFile(const std::string& path, GameState& state, std::string& error);

}  // namespace kolvane
