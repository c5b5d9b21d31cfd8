// Any bytes as a level text: what the parser accepts must come back the same
// through the formatter and the parser again, and the level file built from
// it must load through the game's own loader as the same level.
#include <cstdint>
#include <string>
#include <string_view>

#include "level/level_file.h"
#include "level/level_text.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/fuzz/fuzz_target.h"

namespace kolvane {
namespace {

// Terrain, object and time: what a level is (arrows and threats are not).
bool SameLevel(const LevelData& a, const LevelData& b) {
  if (a.timeLimit != b.timeLimit) return false;
  for (size_t i = 0; i < a.map.cells.size(); ++i) {
    if (a.map.cells[i].terrain != b.map.cells[i].terrain) return false;
    if (a.map.cells[i].object != b.map.cells[i].object) return false;
  }
  return true;
}

}  // namespace
}  // namespace kolvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kolvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LevelData parsed;
  std::string error;
  if (!ParseLevelText(text, "input.txt", parsed, error)) {
    KOLVANE_FUZZ_CHECK(!error.empty());
    return 0;
  }
  const std::string formatted = FormatLevelText(parsed);
  LevelData again;
  KOLVANE_FUZZ_CHECK(ParseLevelText(formatted, "formatted.txt", again, error));
  KOLVANE_FUZZ_CHECK(SameLevel(parsed, again));
  KOLVANE_FUZZ_CHECK(FormatLevelText(again) == formatted);

  const std::vector<uint8_t> bytes = LevelFileBytes(parsed);
  const std::string path = fuzz::WriteInput(bytes.data(), bytes.size(), ".map");
  LevelData loaded;
  KOLVANE_FUZZ_CHECK(ReadLevelFile(path, loaded, error));
  KOLVANE_FUZZ_CHECK(SameLevel(parsed, loaded));
  return 0;
}
