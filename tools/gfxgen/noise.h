// Integer value noise for textures: smooth random fields from hashed lattice
// points, with optional wrap-around so that a 50 x 50 field tiles seamlessly.
#pragma once

#include <cstdint>

namespace gfxgen {

// Smooth noise 0..255 at pixel (x, y) over a lattice of `cell` pixels. With
// `wrapPixels` > 0 and a multiple of `cell`, the noise repeats every
// `wrapPixels` pixels in both directions.
int ValueNoise(int x, int y, int cell, int wrapPixels, uint32_t seed);

// Several octaves of ValueNoise, each half the cell size and half the weight
// of the one before; 0..255. `cell` should be a power of two times the
// smallest cell wanted; octaves whose cell falls below 1 are skipped. Octaves
// whose cell does not divide `wrapPixels` do not wrap.
int FractalNoise(int x, int y, int cell, int wrapPixels, int octaves, uint32_t seed);

}  // namespace gfxgen
