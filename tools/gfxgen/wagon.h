// The covered wagon drawing, shared by the convoy sprites and the desktop
// icon. Called by wagon.cpp and icon.cpp.
#pragma once

#include "tools/gfxgen/layer.h"

namespace gfxgen {

// Draws the wagon (about 106 x 70 in its own units, drawbar to the left)
// with its top-left corner at (x, y), each unit `scale` pixels. Every
// `spokeStep`-th of twelve spokes is drawn: 1 for large pictures, 3 small.
void DrawWagonAt(Layer& layer, float x, float y, float scale, int spokeStep);

}  // namespace gfxgen
