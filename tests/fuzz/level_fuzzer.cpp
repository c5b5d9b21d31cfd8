// Any bytes as a level file: the loader must keep the convoy on the map and
// count threats in 0..8, and the clock, the steps and every playfield pass
// must cope with whatever codes the file put into the cells.
#include <cstdint>
#include <mutex>

#include "core/codes.h"
#include "core/game.h"
#include "level/level_loader.h"
#include "platform/headless/headless_platform.h"
#include "platform/text/font_face.h"
#include "render/playfield.h"
#include "render/status_panel.h"
#include "sim/convoy_clock.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/fuzz/fuzz_target.h"

namespace kolvane {
namespace {

void CheckLoaded(const GameState& s) {
  KOLVANE_FUZZ_CHECK(MapGrid::Contains(s.convoyX, s.convoyY));
  KOLVANE_FUZZ_CHECK(s.paused == 1);
  KOLVANE_FUZZ_CHECK(s.tickCount == 0 && s.moveDue == 0);
  for (const MapCell& cell : s.map.cells) {
    KOLVANE_FUZZ_CHECK(cell.threat >= 0 && cell.threat <= 8);
    KOLVANE_FUZZ_CHECK(cell.arrow == kNoArrow);
  }
}

// Arrows from the file's own bytes, so the steps go everywhere the map lets them.
void LayArrows(GameState& s, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < s.map.cells.size() && i < size; ++i)
    s.map.cells[i].arrow = static_cast<Arrow>(data[i] % 5);
}

void DrawAll(Game& game) {
  game.state.showRange = 1;
  DrawMapFrame(game.state, game.pf.canvas());
  DrawStatusPanel(game.state, game.pf.canvas());
}

}  // namespace
}  // namespace kolvane

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kolvane;
  static HeadlessPlatform fp{LoadFontFace};
  const std::string path = fuzz::WriteInput(data, size, ".map");
  Game game(fp.platform);
  GameState& s = game.state;
  LoadLevel(game.state, game.pf.files(), path);
  CheckLoaded(s);
  LayArrows(s, data, size);
  for (int second = 0; second < 40; ++second) {
    ClockTick(s);
    StepConvoy(s);
    KOLVANE_FUZZ_CHECK(MapGrid::Contains(s.convoyX, s.convoyY));
  }
  DrawAll(game);
  return 0;
}
