// Owners of SDL's objects (see platform/c_handle.h). Included only by the
// platform code that links SDL: the host, the text renderer, the BMP decoder.
#pragma once

#include <SDL.h>

#include "platform/c_handle.h"

namespace kolvane {

using SurfaceHandle = CHandle<SDL_Surface, SDL_FreeSurface>;
using WindowHandle = CHandle<SDL_Window, SDL_DestroyWindow>;

}  // namespace kolvane
