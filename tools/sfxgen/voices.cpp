#include "tools/sfxgen/voices.h"

#include "tools/sfxgen/synth.h"

namespace sfxgen {

namespace {

using kolvane::SoundId;

// Peaks as a share of full scale: the frequent sounds (steps, clicks, the
// clock) quieter than the rare ones, so a long game does not tire the ear.
constexpr double kQuiet = 0.25, kMedium = 0.4, kLoud = 0.6;

Samples ArrowLaid() {
  Samples s;
  AddTone(s, 0.0, 520.0, 700.0, 1.0, {0.001, 0.06, 3}, 0.3);
  AddNoise(s, 0.0, 0.3, {0.0005, 0.015, 2}, 0.6, 11);
  return s;
}

Samples ArrowTurned() {
  Samples s;
  AddTone(s, 0.0, 760.0, 760.0, 1.0, {0.001, 0.04, 3}, 0.2);
  return s;
}

Samples ArrowRemoved() {
  Samples s;
  AddTone(s, 0.0, 600.0, 300.0, 1.0, {0.002, 0.08, 2}, 0.2);
  return s;
}

Samples StepGrass() {
  Samples s;
  AddNoise(s, 0.0, 1.0, {0.004, 0.09, 2}, 0.9, 21);
  AddTone(s, 0.0, 140.0, 90.0, 0.5, {0.003, 0.08, 2});
  return s;
}

Samples StepForest() {
  Samples s;
  // Rustling: three soft bursts of brighter noise, the twigs.
  AddNoise(s, 0.0, 1.0, {0.01, 0.07, 2}, 0.6, 31);
  AddNoise(s, 0.05, 0.8, {0.01, 0.06, 2}, 0.6, 32);
  AddNoise(s, 0.09, 0.6, {0.01, 0.05, 2}, 0.6, 33);
  AddTone(s, 0.0, 110.0, 80.0, 0.4, {0.005, 0.1, 2});
  return s;
}

Samples Blocked() {
  Samples s;
  AddTone(s, 0.0, 120.0, 100.0, 1.0, {0.003, 0.16, 2}, 0.5);
  AddTone(s, 0.0, 127.0, 105.0, 0.7, {0.003, 0.16, 2});  // beats: a dull buzz
  return s;
}

Samples CannonShot() {
  Samples s;
  AddNoise(s, 0.0, 1.0, {0.002, 0.35, 3}, 0.93, 41);
  AddTone(s, 0.0, 75.0, 45.0, 0.9, {0.004, 0.4, 2});
  return s;
}

Samples Hit() {
  Samples s;
  // Wood and iron: partials that are not harmonic, so it clangs.
  AddTone(s, 0.0, 310.0, 300.0, 1.0, {0.001, 0.3, 3});
  AddTone(s, 0.0, 507.0, 500.0, 0.6, {0.001, 0.22, 3});
  AddTone(s, 0.0, 833.0, 825.0, 0.35, {0.001, 0.15, 3});
  AddNoise(s, 0.0, 0.8, {0.001, 0.06, 2}, 0.8, 51);
  return s;
}

Samples TimeTick() {
  Samples s;
  AddTone(s, 0.0, 1100.0, 1100.0, 1.0, {0.0005, 0.03, 3});
  AddTone(s, 0.0, 550.0, 550.0, 0.5, {0.0005, 0.03, 3});
  return s;
}

// A rising triad and its octave: C, E, G, C.
Samples Win() {
  Samples s;
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i)
    AddTone(s, 0.1 * i, notes[i], notes[i], 1.0, {0.005, i == 3 ? 0.35 : 0.16, 2}, 0.25);
  return s;
}

// A falling minor line: G, E flat, C, a little slower.
Samples Loss() {
  Samples s;
  const double notes[] = {392.0, 311.13, 261.63};
  for (int i = 0; i < 3; ++i)
    AddTone(s, 0.16 * i, notes[i], notes[i] * (i == 2 ? 0.94 : 1.0), 1.0,
            {0.008, i == 2 ? 0.4 : 0.2, 2}, 0.3);
  return s;
}

Samples MenuClick() {
  Samples s;
  AddTone(s, 0.0, 900.0, 900.0, 1.0, {0.0005, 0.025, 3});
  AddNoise(s, 0.0, 0.2, {0.0005, 0.01, 2}, 0.5, 61);
  return s;
}

Samples PauseTones(double first, double second) {
  Samples s;
  AddTone(s, 0.0, first, first, 1.0, {0.004, 0.08, 2}, 0.2);
  AddTone(s, 0.07, second, second, 1.0, {0.004, 0.1, 2}, 0.2);
  return s;
}

}  // namespace

std::vector<int16_t> MakeSound(SoundId id) {
  switch (id) {
    case SoundId::kArrowLaid:
      return Finish(ArrowLaid(), kQuiet);
    case SoundId::kArrowTurned:
      return Finish(ArrowTurned(), kQuiet);
    case SoundId::kArrowRemoved:
      return Finish(ArrowRemoved(), kQuiet);
    case SoundId::kStepGrass:
      return Finish(StepGrass(), kQuiet);
    case SoundId::kStepForest:
      return Finish(StepForest(), kQuiet);
    case SoundId::kBlocked:
      return Finish(Blocked(), kMedium);
    case SoundId::kCannonShot:
      return Finish(CannonShot(), kLoud);
    case SoundId::kHit:
      return Finish(Hit(), kLoud);
    case SoundId::kTimeTick:
      return Finish(TimeTick(), kQuiet);
    case SoundId::kWin:
      return Finish(Win(), kLoud);
    case SoundId::kLoss:
      return Finish(Loss(), kLoud);
    case SoundId::kMenuClick:
      return Finish(MenuClick(), kQuiet);
    case SoundId::kPauseOn:
      return Finish(PauseTones(660.0, 440.0), kMedium);
    case SoundId::kPauseOff:
      return Finish(PauseTones(440.0, 660.0), kMedium);
  }
  return {};
}

}  // namespace sfxgen
