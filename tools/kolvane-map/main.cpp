// kolvane-map: the level tool. See map_tool.h for the commands.
#include <iostream>
#include <string>
#include <vector>

#include "tools/kolvane-map/map_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kolvane::RunMapTool(args, std::cout, std::cerr);
}
