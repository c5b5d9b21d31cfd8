/*
 * Builds repeatable integer noise by hashing the corners of a grid. ValueNoise finds the cell
 * holding the pixel, eases the position inside it and blends the four corner values; FractalNoise
 * takes a weighted average of several such fields. No state is kept, so equal arguments give equal
 * results.
 */
#include "tools/gfxgen/noise.h"

#include "tools/gfxgen/rng.h"

namespace gfxgen {

namespace {

int Wrap(int v, int period) {
  if (period <= 0) return v;
  const int m = v % period;
  return m < 0 ? m + period : m;
}

int FloorDiv(int v, int d) {
  // Rounds towards minus infinity: -1 with d 25 gives -1, where plain division would give 0 and
  // mirror the cells around zero.
  return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// Smoothstep of t in 0..256, result 0..256, integer only.
int Ease(int t) {
  return t * t * (768 - 2 * t) / 65536;
}

}  // namespace

int ValueNoise(int x, int y, int cell, int wrapPixels, uint32_t seed) {
  if (cell < 1) cell = 1;
  // The lattice can only repeat when whole cells fit the wrap width.
  const int period = (wrapPixels > 0 && wrapPixels % cell == 0) ? wrapPixels / cell : 0;
  const int cx = FloorDiv(x, cell);
  const int cy = FloorDiv(y, cell);
  const int tx = Ease((x - cx * cell) * 256 / cell);
  const int ty = Ease((y - cy * cell) * 256 / cell);
  const int x0 = Wrap(cx, period), x1 = Wrap(cx + 1, period);
  const int y0 = Wrap(cy, period), y1 = Wrap(cy + 1, period);
  const int a = HashByte(x0, y0, seed), b = HashByte(x1, y0, seed);
  const int c = HashByte(x0, y1, seed), d = HashByte(x1, y1, seed);
  const int top = a * 256 + (b - a) * tx;
  const int bottom = c * 256 + (d - c) * tx;
  // Each blend leaves a factor of 256, so both come off here together.
  return (top * 256 + (bottom - top) * ty) / 65536;
}

int FractalNoise(int x, int y, int cell, int wrapPixels, int octaves, uint32_t seed) {
  int sum = 0;
  int weightSum = 0;
  int weight = 256;
  for (int i = 0; i < octaves && cell >= 1; ++i) {
    sum += ValueNoise(x, y, cell, wrapPixels, seed + static_cast<uint32_t>(i) * 7919u) * weight;
    weightSum += weight;
    weight /= 2;
    cell /= 2;
  }
  // Three octaves weigh 256 + 128 + 64 = 448; with none run, the mid value stands in.
  return weightSum > 0 ? sum / weightSum : 128;
}

}  // namespace gfxgen
