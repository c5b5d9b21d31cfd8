// The generator's only source of chance: a fixed-seed SplitMix64 stream and a
// stateless integer hash, so every run draws the same pictures bit for bit.
#pragma once

#include <cstdint>

namespace gfxgen {

struct Rng {
  uint64_t state;
};

// The next 64 random bits of the stream.
inline uint64_t NextBits(Rng& rng) {
  uint64_t z = (rng.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A whole number in [0, n); n must be positive.
inline int NextBelow(Rng& rng, int n) {
  return static_cast<int>(NextBits(rng) % static_cast<uint64_t>(n));
}

// A whole number in [lo, hi].
inline int NextIn(Rng& rng, int lo, int hi) {
  return lo + NextBelow(rng, hi - lo + 1);
}

// A float in [lo, hi), built from 24 random bits so the value is exact.
inline float NextFloat(Rng& rng, float lo, float hi) {
  const float unit = static_cast<float>(NextBits(rng) >> 40) / 16777216.0f;
  return lo + (hi - lo) * unit;
}

// 0..255 for a lattice point; the same point and seed always give the same value.
inline int HashByte(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<int>(h & 0xFF);
}

}  // namespace gfxgen
