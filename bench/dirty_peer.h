// The yardstick a careful engineer writes today for this game's playfield:
// SDL2 on the window's own surface, redrawing only what changed since the
// frame before and sending only those rectangles to the X server
// (SDL_UpdateWindowSurfaceRects). Fields whose layers changed, the old and
// new places of the pointer and the convoy, and the parts of the status
// panel whose text or bar changed are drawn again, each rectangle from black
// up through every layer that touches it; the time text is rendered only
// when it changes. A view scrolled by less than a screen is moved across
// within the surface and only the exposed strip is drawn.
//
// Pictures: opaque ones are blitted without a key, keyed ones are
// RLE-encoded with their key. SDL's own alpha-mod blit rounds its blend
// down, which leaves pixels one step off the game's frame, so the
// translucent layers (threat overlay, arrows, the text's edges) are blended
// here with the game's rounding to nearest; the frame must match the game's
// to the bit, and the benchmark fails when it does not.
// Used by dirty_bench.cpp only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/draw/canvas.h"
#include "platform/draw/pixel_buffer.h"

namespace kolvane::bench {

class DirtyPeer {
 public:
  DirtyPeer();
  ~DirtyPeer();
  DirtyPeer(const DirtyPeer&) = delete;
  DirtyPeer& operator=(const DirtyPeer&) = delete;

  // Opens the peer's window at (x, y) and loads its pictures. The convoy,
  // pointer and panel come from the game's built sprites on `canvas`; the
  // convoy icon, which the game smooths once to its size, is taken from
  // `gameFrame`, a frame the game drew with its status panel. False with
  // `error` set when SDL cannot.
  bool Open(const Canvas& canvas, const PixelBuffer& gameFrame, int x, int y, std::string& error);
  // Forgets what is on the surface: the next frame is drawn whole.
  void Forget();
  // Brings the surface to the frame of `state` with the pointer at
  // (pointerX, pointerY), drawing only what changed.
  void DrawFrame(const GameState& state, int pointerX, int pointerY);
  // Sends the rectangles the last DrawFrame drew to the X server; nothing
  // when it drew none.
  void Present();
  // Pixels of the surface that differ from `frame` in any colour channel.
  long PixelsDifferingFrom(const PixelBuffer& frame) const;
  // How many rectangles the last DrawFrame drew.
  size_t RectsDrawn() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kolvane::bench
