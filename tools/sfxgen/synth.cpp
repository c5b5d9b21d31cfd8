/*
 * Mixes tones and noise into a buffer of doubles and turns it into 16-bit samples. AddTone and
 * AddNoise add to what is there, so voices may overlap in any order; Finish comes last, because it
 * scales by the loudest sample of the whole mix. Sine and noise are computed here, the noise from
 * a given seed, so equal calls give equal sounds.
 */
#include "tools/sfxgen/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_id.h"

namespace sfxgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFadeSeconds = 0.004;

// The odd Taylor series of sin up to x^11: on [-pi/2, pi/2] its error is
// below 1e-7, far under a 16-bit step.
double SineNearZero(double x) {
  const double x2 = x * x;
  double sum = 1.0 / 39916800.0;
  sum = 1.0 / 362880.0 - x2 * sum;
  sum = 1.0 / 5040.0 - x2 * sum;
  sum = 1.0 / 120.0 - x2 * sum;
  sum = 1.0 / 6.0 - x2 * sum;
  sum = 1.0 - x2 * sum;
  return x * sum;
}

// Rise and fall both run from t = 0 and are multiplied. With attack 0.01, decay 0.1 and power 2, t
// = 0.005 gives 0.5 * 0.95 * 0.95 = 0.451. The first test also keeps a decay of 0 from being
// divided by.
double EnvelopeAt(const Envelope& env, double t) {
  if (t < 0.0 || t >= env.decay) return 0.0;
  const double rise = env.attack > 0.0 ? std::min(1.0, t / env.attack) : 1.0;
  const double left = 1.0 - t / env.decay;
  double fall = 1.0;
  for (int i = 0; i < env.power; ++i) fall *= left;
  return rise * fall;
}

void Grow(Samples& out, int end) {
  if (static_cast<int>(out.size()) < end) out.resize(static_cast<size_t>(end), 0.0);
}

uint64_t NextBits(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

int SampleCount(double seconds) {
  return static_cast<int>(std::lround(seconds * kolvane::kSoundRate));
}

double SineOfCycles(double cycles) {
  double phase = cycles - std::floor(cycles);  // 0..1
  // Fold onto a quarter turn either side of zero, where the series is exact.
  if (phase > 0.5) phase -= 1.0;            // -0.5..0.5
  // For example, 0.4 cycles folds to 0.1, which has the same sine.
  if (phase > 0.25) phase = 0.5 - phase;    // sin(pi - x) = sin x
  if (phase < -0.25) phase = -0.5 - phase;  // sin(-pi - x) = sin x
  return SineNearZero(2.0 * kPi * phase);
}

void AddTone(Samples& out, double at, double f0, double f1, double amplitude, Envelope env,
             double overtone) {
  const int first = SampleCount(at);
  const int count = SampleCount(env.decay);
  Grow(out, first + count);
  double cycles = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kolvane::kSoundRate;
    const double frequency = f0 + (f1 - f0) * (t / env.decay);
    // Summing the phase step by step keeps the wave continuous while the frequency slides.
    cycles += frequency / kolvane::kSoundRate;
    const double wave = SineOfCycles(cycles) + overtone * SineOfCycles(2.0 * cycles);
    out[static_cast<size_t>(first) + static_cast<size_t>(i)] +=
        amplitude * EnvelopeAt(env, t) * wave;
  }
}

void AddNoise(Samples& out, double at, double amplitude, Envelope env, double smoothing,
              uint64_t seed) {
  const int first = SampleCount(at);
  const int count = SampleCount(env.decay);
  Grow(out, first + count);
  uint64_t state = seed;
  double smooth = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kolvane::kSoundRate;
    // The top 53 bits divided by 2^52, less 1, lie in [-1, 1).
    const double white = static_cast<double>(NextBits(state) >> 11) / 4503599627370496.0 - 1.0;
    // A smoothing of 0 leaves the noise white; values nearer 1 dull and quieten it.
    smooth = smoothing * smooth + (1.0 - smoothing) * white;
    out[static_cast<size_t>(first) + static_cast<size_t>(i)] +=
        amplitude * EnvelopeAt(env, t) * smooth;
  }
}

std::vector<int16_t> Finish(const Samples& in, double peak) {
  double loudest = 0.0;
  for (double s : in) loudest = std::max(loudest, std::fabs(s));
  // Silence gets a gain of 0 instead of a division by zero.
  const double gain = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
  const int fade = SampleCount(kFadeSeconds);
  const int size = static_cast<int>(in.size());
  std::vector<int16_t> out(in.size());
  for (int i = 0; i < size; ++i) {
    double s = in[static_cast<size_t>(i)] * gain;
    // Ramps the end down to avoid a click; the last sample keeps 1/fade of its level.
    if (i >= size - fade) s *= static_cast<double>(size - i) / fade;
    s = std::clamp(s, -32767.0, 32767.0);
    // Rounds halves away from zero, so 2.5 and -2.5 become 3 and -3.
    out[static_cast<size_t>(i)] =
        static_cast<int16_t>(s < 0 ? -std::floor(-s + 0.5) : std::floor(s + 0.5));
  }
  return out;
}

}  // namespace sfxgen
