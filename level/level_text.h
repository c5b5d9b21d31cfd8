// The readable text form of a level, for writing levels by hand and reading
// them back. The game itself reads only the binary file (level_loader.h); the
// level tool and the tests use this form.
//
//   # Level 1              comments run from '#' to the end of the line
//   name Die Wiese            the level's name, optional, before the rows
//   time 60                   the time limit in seconds, before the rows
//   S . . f f ~ ...           then 17 rows of 17 fields, row 0 at the top,
//   ...                       columns 0..16 from left to right
//
// A field is one character, spaces between fields are optional:
//
//   .  grass            K  cannon on grass    F  fort on grass
//   f  forest           k  cannon on forest   S  start on grass
//   ~  water                                  s  start on forest
//
// Any other combination is written {terrain,object} with the two codes in
// decimal, 0..255, e.g. {1,2} for a fort in the forest, so that every file
// the game can load has a text form. Codes are the low bytes the loader keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "level/level_info.h"

namespace kolvane {

// A level as the loader leaves it: the time limit and the map's terrain and
// object bytes. Arrows are only drawn by the formatter when asked (the level
// tool shows a solution that way); threats are not part of the text.
// The name and difficulty travel in the section after the level
// (level_info.h); the text form carries the name, the level tool measures
// the difficulty when it builds the file.
struct LevelData {
  int32_t timeLimit = 0;
  MapGrid map;
  LevelInfo info;
};

// Characters for the arrows of a drawn solution; they are not part of a level.
inline constexpr char kArrowChars[] = {'^', '>', 'v', '<'};

// The UTF-8 byte-order mark some editors put first; a level text may begin
// with it, and it is skipped.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Parses the text form into level (terrain and object bytes, time limit;
// arrows and threats zero). On a mistake returns false and sets error to
// "fileName:line:column: message". Called by the level tool and tests.
bool ParseLevelText(std::string_view text, std::string_view fileName, LevelData& level,
                    std::string& error);

// The text form of level: the name line when it has a name, the time line and 17 rows, fields
// separated by one space. With drawArrows, a field that holds an arrow shows it as ^ > v < in place
// of its own character (a picture, not a loadable level).
std::string FormatLevelText(const LevelData& level, bool drawArrows = false);

}  // namespace kolvane
