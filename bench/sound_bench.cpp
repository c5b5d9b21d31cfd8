// The game's answers, measured: the mixer's CPU time per second of sound with
// eight effects overlapping; the time from asking for an effect to its first
// sample in the device's buffer (SDL's disk driver into /dev/null, at the
// game's 512-sample buffer); the CPU the idle sound device costs, against no
// device; and the hint's search on every shipped level, at every position a
// game following the hints passes through.
//
// Usage: kolvane_bench_sound   (from the repository root: sfx/ and levels/)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_stats.h"
#include "core/game.h"
#include "hint/hint_search.h"
#include "level/level_loader.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sdl_sound.h"
#include "platform/audio/sound_bank.h"
#include "platform/headless/headless_platform.h"
#include "sim/convoy_clock.h"

namespace {

using namespace kolvane;
using Clock = std::chrono::steady_clock;

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double MillisSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A minute of sound in the device's buffers, an effect started every 46 ms
// (every other buffer), round the bank: eight voices stay busy.
void MixerCost(const SoundBank& bank) {
  Mixer mixer(bank);
  constexpr int kBuffer = 512, kSeconds = 60;
  std::vector<int16_t> out(kBuffer);
  const int buffers = kSeconds * kSoundRate / kBuffer;
  const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  for (int b = 0; b < buffers; ++b) {
    if (b % 2 == 0)
      mixer.Queue(static_cast<SoundId>((b / 2) % kSoundCount), SoundSender::kMainThread);
    mixer.Mix(out.data(), kBuffer);
  }
  const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
  std::printf("mixer: %d buffers, %ld effects started, last sample %d\n", buffers, mixer.Started(),
              out.back());
  bench::PrintResult("audio_callback_cpu_ms_per_s", 1000.0 * cpu / kSeconds);
}

// Asks for an effect at random moments of the buffer and waits for the
// callback to start it.
void Latency(const SoundBank& bank) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  SdlSound sound(bank);
  sound.Service();
  if (!sound.DeviceOpen()) {
    std::printf("latency: no device\n");
    return;
  }
  std::vector<double> latencies;
  std::srand(7);
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + std::rand() % 30000));
    const long before = sound.mixer().Started();
    const auto t0 = Clock::now();
    sound.Play(SoundId::kMenuClick, SoundSender::kClockThread);
    while (sound.mixer().Started() == before)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    const auto started = std::chrono::nanoseconds(sound.mixer().LastStartNanos());
    latencies.push_back(
        std::chrono::duration<double, std::milli>(started - t0.time_since_epoch()).count());
  }
  bench::PrintResult("audio_latency_ms_median", bench::Median(latencies));
  bench::PrintResult("audio_latency_ms_p95", bench::Percentile(latencies, 95));
  bench::PrintResult("audio_latency_ms_max", bench::Percentile(latencies, 100));
}

// The process's CPU over 10 s with the device open and silent, and with none.
double IdlePercent(bool withDevice, const SoundBank& bank) {
  ::setenv("SDL_AUDIODRIVER", withDevice ? "disk" : "none-at-all", 1);
  ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  SdlSound sound(bank);
  sound.Service();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double c0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const auto t0 = Clock::now();
  // The game's main thread asks the sound once a frame.
  while (MillisSince(t0) < 10000) {
    sound.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(18));
  }
  return 100.0 * (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - c0) / (MillisSince(t0) / 1000.0);
}

// Every position of a game that follows the hints: laid while paused, then
// the game's own clock and steps until the convoy is on the fort. Each
// position is searched five times: the fastest is the search's own cost, the
// slowest what a busy machine adds to it.
void HintCost() {
  std::vector<std::string> levels;
  for (const auto& e : std::filesystem::directory_iterator("levels"))
    if (e.path().extension() == ".map") levels.push_back(e.path().string());
  std::sort(levels.begin(), levels.end());
  double worst = 0, worstRaw = 0;
  std::vector<double> firsts;
  for (const std::string& path : levels) {
    HeadlessPlatform headless(kNoFonts);
    Game game(headless.platform);
    GameState& s = game.state;
    LoadLevel(game.state, game.pf.files(), path);
    std::vector<double> times, raw;
    auto timed = [&] {
      const HintPosition p = CurrentPosition(s);
      HintMark mark;
      double fastest = 1e9;
      for (int repeat = 0; repeat < 5; ++repeat) {
        const auto t0 = Clock::now();
        mark = FindHint(p);
        const double ms = MillisSince(t0);
        fastest = std::min(fastest, ms);
        raw.push_back(ms);
      }
      times.push_back(fastest);
      return mark;
    };
    for (HintMark m = timed(); m.verdict == HintVerdict::kLayArrow; m = timed())
      s.map.cell(m.x, m.y).arrow = m.arrow;
    firsts.push_back(times.front());
    for (int tick = 0; tick < 200 && s.map.cell(s.convoyX, s.convoyY).object != kFort; ++tick) {
      ClockTickLocked(s);
      StepConvoyLocked(s);
      timed();
    }
    const double levelMax = bench::Percentile(times, 100);
    const double levelRaw = bench::Percentile(raw, 100);
    std::printf(
        "hint %s: %zu positions, first %.3f ms, slowest %.3f ms (%.3f ms with the machine's "
        "noise)\n",
        path.c_str(), times.size(), times.front(), levelMax, levelRaw);
    worst = std::max(worst, levelMax);
    worstRaw = std::max(worstRaw, levelRaw);
  }
  bench::PrintResult("hint_ms_first_max", bench::Percentile(firsts, 100));
  bench::PrintResult("hint_ms_max", worst);
  bench::PrintResult("hint_ms_max_any_run", worstRaw);
}

}  // namespace

int main() {
  const SoundBank bank = LoadSoundBank();
  MixerCost(bank);
  Latency(bank);
  const double off = IdlePercent(false, bank);
  const double on = IdlePercent(true, bank);
  std::printf("idle CPU: %.3f %% with the device, %.3f %% without\n", on, off);
  bench::PrintResult("idle_cpu_points_sound", on - off);
  HintCost();
  return 0;
}
