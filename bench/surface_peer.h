// The frame benchmark's second, sharper yardstick: the same playfield scene
// drawn the way a careful program drives SDL2's surfaces, with no renderer.
// Colour-keyed pictures are RLE-encoded once (SDL_SetSurfaceRLE), every alpha
// the scene uses gets a surface of its own with that alpha mod set once, and
// every field is one SDL_BlitSurface. The convoy icon is scaled once at
// start. Used by frame_bench.cpp only.
#pragma once

#include <memory>
#include <string>

#include "core/game.h"

namespace kolvane::bench {

class SurfacePeer {
 public:
  SurfacePeer();
  ~SurfacePeer();
  SurfacePeer(const SurfacePeer&) = delete;
  SurfacePeer& operator=(const SurfacePeer&) = delete;

  // Makes the target and every surface; the game's canvas must already hold
  // its playfield sprites. False with a reason on failure.
  bool Open(const Canvas& canvas, std::string& error);
  void DrawFrame(const GameState& state, int pointerX, int pointerY);
  // Share of pixels differing from the canvas frame by more than 3 per channel.
  double DifferenceFrom(const PixelBuffer& frame) const;
  // Writes "ours.bmp" and "surfaces.bmp" into the folder.
  bool SaveFrames(const PixelBuffer& frame, const std::string& folder) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kolvane::bench
