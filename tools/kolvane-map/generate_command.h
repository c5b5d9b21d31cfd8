// The level tool's generate command; map_tool.cpp hands it its arguments.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kolvane {

extern const char* const kGenerateHelp;

// generate --seed N --difficulty D [--text] OUT: writes the level file (or,
// with --text, its text form) and prints its measures. Exit codes as the
// tool's: 0 written, 1 no level found, 2 bad usage or OUT not writable,
// 3 the game did not confirm the win.
int RunGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kolvane
