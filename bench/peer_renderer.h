// The frame benchmark's yardstick: the same playfield scene drawn with SDL2's
// own software renderer into an 800 x 600 surface. Textures come from the
// same BMP files (with the same grid lines on the field images), keyed with
// colour keys, blended with alpha mod, scaled nearest except the convoy icon.
// Built sprites (pointer, panel background) are copied from the game's canvas
// so that both sides draw the same pixels. Used by frame_bench.cpp only.
#pragma once

#include <memory>
#include <string>

#include "bench/yardstick.h"

namespace kolvane::bench {

// Saves its frame as "peer.bmp".
class PeerRenderer final : public Yardstick {
 public:
  PeerRenderer();
  ~PeerRenderer() override;
  PeerRenderer(const PeerRenderer&) = delete;
  PeerRenderer& operator=(const PeerRenderer&) = delete;

  bool Open(const Canvas& canvas, std::string& error) override;
  void DrawFrame(const GameState& state, int pointerX, int pointerY) override;
  double DifferenceFrom(const PixelBuffer& frame) const override;
  bool SaveFrames(const PixelBuffer& frame, const std::string& folder) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kolvane::bench
