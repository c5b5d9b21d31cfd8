// The sound generator's instruments: sine partials with pitch glides, and
// filtered noise, each under a decaying envelope. Only additions and
// multiplications (the sine is a polynomial of our own, the envelopes are
// powers by repeated multiplication), so every machine computes the same
// samples bit for bit.
#pragma once

#include <cstdint>
#include <vector>

namespace sfxgen {

// A sound being built: floating samples at the game's rate, about -1..1.
using Samples = std::vector<double>;

// sin(2 pi cycles) for any cycles, accurate to about 1e-7.
double SineOfCycles(double cycles);

// Envelope: a linear rise over attack seconds, then (1 - t / decay)^power.
struct Envelope {
  double attack = 0.002;
  double decay = 0.1;
  int power = 2;
};

// Adds a sine gliding from f0 to f1 Hz over the envelope's length, starting
// at `at` seconds; `overtone` is the share of its second harmonic.
void AddTone(Samples& out, double at, double f0, double f1, double amplitude, Envelope env,
             double overtone = 0.0);

// Adds noise, smoothed by a one-pole low-pass (0 < smoothing < 1, larger is
// darker), from a seeded random stream of our own.
void AddNoise(Samples& out, double at, double amplitude, Envelope env, double smoothing,
              uint64_t seed);

// Scales the sound so its loudest sample is `peak` (0..1), fades the last
// few milliseconds to nothing, and rounds it to 16-bit samples.
std::vector<int16_t> Finish(const Samples& in, double peak);

// Seconds to samples at the game's rate.
int SampleCount(double seconds);

}  // namespace sfxgen
