// What the quad compositor records between two settlings: the quads drawn at
// their own size and the clear of the whole frame put off before them.
// Filled by RecordQuadDraw and RecordFrameClear (quad_batch.h); read by the
// planner (batch_planner.h) and the band compositing (band_compositing.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/quad_raster.h"

namespace kolvane {

// One recorded quad: its texture and the part of it that lands on the frame.
struct QuadDraw {
  const QuadTexture* quad = nullptr;
  int frameX = 0;  // where the visible part starts on the frame
  int frameY = 0;
  int sourceX = 0;  // and in the texture
  int sourceY = 0;
  int width = 0;
  int height = 0;
  uint32_t alpha = 255;
};

struct RecordedBatch {
  std::vector<QuadDraw> draws;  // in drawing order, clipped to the frame
  bool clearPending = false;    // the frame is cleared to clearPixel first
  uint32_t clearPixel = 0;

  // Whether settling has anything to composite (SettleBatch).
  bool Pending() const { return clearPending || !draws.empty(); }
};

}  // namespace kolvane
