// The present done by the X server: the 800 x 600 frame's damage goes into
// a shared-memory pixmap and the server copies it onto the window with the
// RENDER extension, enlarged when the desktop is scaled (a scale transform,
// nearest filter). Only the frame's own pixels cross to the server, a
// quarter of the scaled picture at a factor of 2, and the game's process
// does no scaling. The server keeps the frame, so a view that scrolled is
// moved across there and only the strip that came into view is sent.
// Without RENDER or MIT-SHM (a remote display, Xwayland without them) it
// cannot be opened, and the window surface presents and scales in the
// process instead (frame_scale.h). Used by the window surface's present
// (window_surface.cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/draw/frame_damage.h"
#include "platform/host/frame_upload.h"

struct SDL_Window;

namespace kolvane {

struct ServerScaling;

struct ServerScalingCloser {
  void operator()(ServerScaling* scaling) const;
};
using ServerScalingHandle = std::unique_ptr<ServerScaling, ServerScalingCloser>;

// Sets up the server's present of a `width` x `height` frame, scaled by
// `factor` (1 or more), on the window's X11 display; nullptr when the window is not on X11, the
// display lacks RENDER or MIT-SHM, refuses the shared memory, or its visual
// is not 32-bit 0x00RRGGBB. The server reads the frame straight from the
// shared memory when it offers shared pixmaps and `sharedPixmap` allows it;
// otherwise each present puts the damage into a pixmap of the
// server's (the only way on servers without shared pixmaps).
ServerScalingHandle OpenServerScaling(SDL_Window* window, int width, int height, int factor,
                                      bool sharedPixmap = true);

// The frame's pixels as the server will read them, once it is done with
// the last present (it waits for that if need be); pixels written here are
// shown by the next ShowScaledRects.
WindowPixels ServerFramePixels(ServerScaling& scaling);

// Has the server show the frame rectangles scaled on the window. It does
// not wait for the server to draw them: the next present does, before it
// writes the shared pixels, if the server is not done by then. No
// rectangles, no request.
void ShowScaledRects(ServerScaling& scaling, const std::vector<DamageRect>& rects);

// Moves the frame the server keeps across: every pixel from (x - dx, y - dy),
// what comes from outside the frame left to the rectangles sent after.
// Returns where those are to be written for ShowWholeFrameWith: with a
// shared pixmap, pixels of their own the server puts in once it has moved
// (the game need not wait for it), else the frame's.
WindowPixels MoveServerFrame(ServerScaling& scaling, int dx, int dy);

// After MoveServerFrame: has the server take the frame rectangles and show
// the whole frame, without waiting, as ShowScaledRects.
void ShowWholeFrameWith(ServerScaling& scaling, const std::vector<DamageRect>& rects);

// Waits until the server has drawn everything sent: for tests and
// benchmarks that look at the window or time a present until drawn.
void WaitUntilDrawn(ServerScaling& scaling);

// Whether the server reads the frame straight from the shared memory (a
// shared pixmap) rather than from a copy the present puts into a pixmap.
bool ReadsSharedMemory(const ServerScaling& scaling);

}  // namespace kolvane
