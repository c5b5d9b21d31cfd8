// The levels of a folder in the order a player reads them: natural order of
// names (level2.map before level10.map), case-insensitive. Used by the title
// menu's N key (the next level) and by the open-file dialog, which selects
// the first level not yet won.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "progress/progress.h"

namespace kolvane {

// Natural order: runs of digits compare by their value, everything else
// byte by byte with ASCII letters folded to lower case. Names that compare
// equal that way (Level1.map, level1.map, level01.map) fall back to plain
// byte order, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

// True for a name ending in ".map" in any case.
bool IsLevelName(std::string_view name);

// The names (not paths) of the level files in folder, regular files or links
// to them, in natural order; empty when the folder cannot be read.
std::vector<std::string> LevelFilesIn(const std::string& folder);

// The level after the one at path in its folder: the full path of the first
// level whose name comes after path's name in natural order, or empty after
// the last. The level at path itself need not exist any more.
std::string NextLevelPath(const std::string& path);

// The name of the first level of folder, in natural order, that progress has
// no win for; when every level is won, the first level; empty when the
// folder holds none. Called by the title menu to choose the file the
// dialog opens with.
std::string FirstLevelNotWon(const std::string& folder, const Progress& progress);

}  // namespace kolvane
