// Running the level tool in-process, as its binary would run: for the tests
// of its commands, which link the tool's library.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/kolvane-map/map_tool.h"

namespace kolvane::testing {

struct ToolRun {
  int exitCode;
  std::string out, err;
};

inline ToolRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunMapTool(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace kolvane::testing
