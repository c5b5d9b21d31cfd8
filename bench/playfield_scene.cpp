#include "bench/playfield_scene.h"

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "controls/controls.h"
#include "core/codes.h"
#include "render/playfield.h"
#include "render/status_panel.h"

namespace kolvane::bench {

namespace {

constexpr int kBannerFontPoints = 40;
constexpr int kTextFontPoints = 16;

constexpr Arrow kArrows[] = {kArrowUp, kArrowRight, kArrowDown, kArrowLeft};
// Threats 1..3 only: their overlay is blended on every field, never opaque,
// which is dearer than the capped alpha of 4 cannons and more.
constexpr int kMaxThreat = 3;

}  // namespace

void LoadSceneAssets(Game& game) {
  game.pf.LoadFontFace(kBannerFont, kFontFace, kBannerFontPoints, kBoldFont);
  game.pf.LoadFontFace(kTextFont, kFontFace, kTextFontPoints);
  LoadPlayfieldSprites(game.pf.canvas());
  BuildStatusPanel(game.pf.canvas());
  LoadConvoySprite(game.pf.canvas());
}

void FillWorstCaseCells(GameState& state) {
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      MapCell& cell = state.map.cell(x, y);
      const int index = x * kMapSize + y;
      // Every terrain and every object of the table, spread over the map.
      cell.terrain = kTerrainKinds[static_cast<size_t>(x + y) % kTerrainKinds.size()].code;
      cell.object = kObjectKinds[static_cast<size_t>(index) % kObjectKinds.size()].code;
      cell.arrow = kArrows[(x + 2 * y) % 4];
      cell.threat = static_cast<int8_t>(1 + index % kMaxThreat);
    }
  }
  state.showRange = 1;
  state.convoyX = 5;
  state.convoyY = 4;
  state.health = 3;
  state.timeLeft = 95;
}

void DrawSceneFrame(Game& game) {
  DrawMapFrame(game.state, game.pf.canvas());
  DrawStatusPanel(game.state, game.pf.canvas());
  DrawCursor(game.state, game.pf.input(), game.pf.canvas());
}

}  // namespace kolvane::bench
