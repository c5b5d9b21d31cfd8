// The level tool's commands: text, build, check and preview. main() hands
// its arguments here; tests call it in-process with string streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kolvane {

// Exit codes of the tool.
inline constexpr int kToolOk = 0;
inline constexpr int kToolNotWinnable = 1;  // check: the level cannot be won
inline constexpr int kToolFailed = 2;       // unreadable input, bad text, bad usage
inline constexpr int kToolInternal = 3;     // check: the game did not confirm the solution

// Runs one command; args are the command line without the program name.
int RunMapTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kolvane
