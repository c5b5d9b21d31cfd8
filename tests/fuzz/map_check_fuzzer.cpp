// Any bytes as a level file for `kolvane-map check`: the solver's verdict and
// the replay of its route through the game's own rules never disagree (the
// tool's exit 3), and a level it calls unwinnable for want of a Start or a
// Fort really lacks one.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_file.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/fuzz/fuzz_target.h"
#include "tools/kolvane-map/level_solver.h"
#include "tools/kolvane-map/map_tool.h"

namespace kolvane {
namespace {

bool Holds(const LevelData& level, Object object) {
  for (const MapCell& cell : level.map.cells)
    if (cell.object == object) return true;
  return false;
}

}  // namespace
}  // namespace kolvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kolvane;
  const std::string path = fuzz::WriteInput(data, size, ".map");
  std::ostringstream out, err;
  const int code = RunMapTool({"check", path}, out, err);
  if (code == kToolInternal) std::fprintf(stderr, "%s", err.str().c_str());
  KOLVANE_FUZZ_CHECK(code != kToolInternal);
  KOLVANE_FUZZ_CHECK(code == kToolOk || code == kToolNotWinnable || code == kToolFailed);
  const std::string said = out.str();
  if (code == kToolOk) KOLVANE_FUZZ_CHECK(said.rfind("winnable: ", 0) == 0);
  if (code != kToolNotWinnable) return 0;
  KOLVANE_FUZZ_CHECK(said.rfind("not winnable: ", 0) == 0);
  LevelData level;
  std::string error;
  KOLVANE_FUZZ_CHECK(ReadLevelFile(path, level, error));
  if (said == std::string("not winnable: ") + kNoStart + "\n")
    KOLVANE_FUZZ_CHECK(!Holds(level, kStart));
  if (said == std::string("not winnable: ") + kNoFort + "\n")
    KOLVANE_FUZZ_CHECK(!Holds(level, kFort));
  return 0;
}
