// The desktop's integer scale factor, as a program that knows nothing of
// scaling is scaled by the system: on a desktop set to twice the usual size
// the game's window shows each frame pixel as a 2 x 2 block. Computed by the
// SDL host (sdl_host.cpp) before the window is shown.
#pragma once

#include <string_view>

namespace kolvane {

struct ScaleInputs {
  std::string_view resources;  // the X server's resource database (xrdb), may be empty
  std::string_view gdkScale;   // GDK_SCALE, empty when unset
  int screenWidth = 0;         // the display's size in pixels, 0 when unknown
  int screenHeight = 0;
};

// GDK_SCALE when it is a whole number from 1 on; otherwise Xft.dpi / 96,
// rounded down (192 gives 2, 288 gives 3); otherwise 1. Lowered as far as
// needed for a frameWidth x frameHeight frame to fit on the screen.
int DesktopScaleFactor(const ScaleInputs& inputs, int frameWidth, int frameHeight);

}  // namespace kolvane
