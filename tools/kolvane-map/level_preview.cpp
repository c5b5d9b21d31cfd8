#include "tools/kolvane-map/level_preview.h"

#include <algorithm>

#include "assets/assets.h"
#include "core/game_state.h"
#include "level/level_loader.h"
#include "platform/draw/canvas.h"
#include "platform/draw/frame_size.h"
#include "platform/files/data_files.h"
#include "render/playfield.h"

namespace kolvane {

namespace {

// View offsets whose frames together cover the map: 0 and 50 across
// (800 + 50 = 850), 0 and 250 down (600 + 250 = 850).
constexpr int kViewsX[] = {0, kMapPixels - kFrameWidth};
constexpr int kViewsY[] = {0, kMapPixels - kFrameHeight};

void CopyFrameTo(const PixelBuffer& frame, int mapX, int mapY, PixelBuffer& map) {
  for (int y = 0; y < frame.height && mapY + y < map.height; ++y) {
    const uint32_t* from = frame.Row(y);
    // Cuts a row at the map's right edge, as the loop condition cuts the rows at its bottom.
    const int width = std::min(frame.width, map.width - mapX);
    std::copy(from, from + width, map.Row(mapY + y) + mapX);
  }
}

}  // namespace

PixelBuffer RenderLevelPreview(const std::string& levelPath, const MapGrid& arrows,
                               std::vector<std::string>* failedImages) {
  // The drawing core alone: the map has no labels, and nothing is presented.
  Canvas canvas;
  DataFiles files;
  GameState state;
  if (failedImages != nullptr)
    canvas.ReportImageFailuresTo(
        [failedImages](const std::string& file, const std::string& reason) {
          failedImages->push_back(file + ": " + reason);
        });
  LoadPlayfieldSprites(canvas);
  LoadConvoySprite(canvas);
  LoadLevel(state, files, levelPath);
  for (size_t i = 0; i < arrows.cells.size(); ++i) state.map.cells[i].arrow = arrows.cells[i].arrow;
  // The map as a player first sees it: the cannons' reach is not shown.
  state.showRange = 0;

  PixelBuffer map(kMapPixels, kMapPixels);
  for (int viewY : kViewsY) {
    for (int viewX : kViewsX) {
      state.scrollX = viewX;
      state.scrollY = viewY;
      DrawMapFrame(state, canvas);
      CopyFrameTo(canvas.Frame(), viewX, viewY, map);
    }
  }
  return map;
}

}  // namespace kolvane
