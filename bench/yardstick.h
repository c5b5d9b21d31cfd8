// What the frame benchmark asks of every SDL drawing of the playfield scene it
// times beside the game's own canvas: PeerRenderer (SDL's software renderer)
// and SurfacePeer (careful SDL surfaces) both answer it, so the benchmark opens,
// draws and compares them the same way. Used by frame_bench.cpp only.
#pragma once

#include <string>

#include "core/game.h"
#include "platform/platform.h"

namespace kolvane::bench {

class Yardstick {
 public:
  virtual ~Yardstick() = default;

  // Makes the target and everything drawn into it; the game's canvas must
  // already hold its playfield sprites. False with a reason on failure.
  virtual bool Open(const Canvas& canvas, std::string& error) = 0;
  // Draws the scene from the state and waits until SDL has drawn it all.
  virtual void DrawFrame(const GameState& state, int pointerX, int pointerY) = 0;
  // Share of frame pixels that differ from the canvas frame by more than a
  // small tolerance (3 per channel), 0..1: shows both sides draw the same scene.
  virtual double DifferenceFrom(const PixelBuffer& frame) const = 0;
  // Writes the canvas frame as "ours.bmp" and this yardstick's frame under its
  // own name into the folder, for a look by eye.
  virtual bool SaveFrames(const PixelBuffer& frame, const std::string& folder) const = 0;

 protected:
  Yardstick() = default;
  Yardstick(const Yardstick&) = default;
  Yardstick& operator=(const Yardstick&) = default;
};

}  // namespace kolvane::bench
