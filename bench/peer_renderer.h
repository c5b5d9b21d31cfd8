// The frame benchmark's yardstick: the same playfield scene drawn with SDL2's
// own software renderer into an 800 x 600 surface. Textures come from the
// same BMP files (with the same grid lines on the field images), keyed with
// colour keys, blended with alpha mod, scaled nearest except the convoy icon.
// Built sprites (pointer, panel background) are copied from the game's canvas
// so that both sides draw the same pixels. Used by frame_bench.cpp only.
#pragma once

#include <memory>
#include <string>

#include "core/game.h"

namespace kolvane::bench {

class PeerRenderer {
 public:
  PeerRenderer();
  ~PeerRenderer();
  PeerRenderer(const PeerRenderer&) = delete;
  PeerRenderer& operator=(const PeerRenderer&) = delete;

  // Makes the surface, the renderer and every texture; the game's canvas must
  // already hold its playfield sprites. False with a reason on failure.
  bool Open(const Canvas& canvas, std::string& error);
  // Draws the scene from the state and waits until SDL has drawn it all.
  void DrawFrame(const GameState& state, int pointerX, int pointerY);
  // Share of frame pixels that differ from the canvas frame by more than a
  // small tolerance, 0..1: shows both sides draw the same scene.
  double DifferenceFrom(const PixelBuffer& frame) const;
  // Writes the canvas frame and the peer's frame as BMP files "ours.bmp" and
  // "peer.bmp" into the folder, for a look by eye.
  bool SaveFrames(const PixelBuffer& frame, const std::string& folder) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kolvane::bench
