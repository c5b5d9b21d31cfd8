// The frame benchmark's second, sharper yardstick: the same playfield scene
// drawn the way a careful program drives SDL2's surfaces, with no renderer.
// Colour-keyed pictures are RLE-encoded once (SDL_SetSurfaceRLE), every alpha
// the scene uses gets a surface of its own with that alpha mod set once, and
// every field is one SDL_BlitSurface. The convoy icon is scaled once at
// start. Used by frame_bench.cpp only.
#pragma once

#include <memory>
#include <string>

#include "bench/yardstick.h"

namespace kolvane::bench {

// Saves its frame as "surfaces.bmp".
class SurfacePeer final : public Yardstick {
 public:
  SurfacePeer();
  ~SurfacePeer() override;
  SurfacePeer(const SurfacePeer&) = delete;
  SurfacePeer& operator=(const SurfacePeer&) = delete;

  bool Open(const Canvas& canvas, std::string& error) override;
  void DrawFrame(const GameState& state, int pointerX, int pointerY) override;
  double DifferenceFrom(const PixelBuffer& frame) const override;
  bool SaveFrames(const PixelBuffer& frame, const std::string& folder) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kolvane::bench
