// The present on a desktop scaled by 2 (Xft.dpi 192): the real SDL host
// shows the worst-case playfield frame in a 1600 x 1200 window, every frame
// pixel a 2 x 2 block. Runs on a real X display (the driver starts Xvfb and
// loads Xft.dpi with xrdb), so the time includes sending the picture to the
// X server. As in the 1:1 present benchmark, each present follows a pause
// longer than the host's 1/61 s pace, and the presents alternate between a
// frame with one pixel changed in every row (the figure) and the same frame
// again (a paused game). Two figures for each present: the wall time until
// the X server has drawn it (both ways of presenting wait for the server
// before they return), and the CPU time the game's thread spent on it.
//
//   kolvane_bench_scaled_present [FACTOR [KEY]]
//       FACTOR 2 (the default) prints "result present_ms_scaled" (median,
//       every row changed), its 90th percentile and the unchanged median,
//       and the same of the CPU time as "present_cpu_ms_scaled...";
//       FACTOR 1, the yardstick on a display that asks for no scaling, prints
//       the same as "present_ms_x11...". KEY names the figures instead (it
//       starts with "present_ms"). Exit 1 when the window is not FACTOR
//       times the frame's size.
#include <SDL.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/playfield_scene.h"
#include "platform/headless/headless_platform.h"
#include "platform/host/sdl_host.h"
#include "platform/platform.h"
#include "platform/text/font_face.h"

namespace kolvane::bench {

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kPresents = 200;
constexpr auto kBeyondPace = std::chrono::milliseconds(20);  // > 1/61 s

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Samples {
  std::vector<double> wall, cpu;
};

// "present_ms_scaled" becomes "present_cpu_ms_scaled".
std::string CpuKey(const std::string& key) {
  const std::string wall = "present_ms";
  return key.rfind(wall, 0) == 0 ? "present_cpu_ms" + key.substr(wall.size()) : key + "_cpu";
}

// The busiest playfield frame, drawn by the game's passes without a window.
PixelBuffer SceneFrame() {
  HeadlessPlatform headless{LoadFontFace};
  headless.host.MoveTo(kScenePointerX, kScenePointerY);
  Platform& platform = headless.platform;
  Game game(platform);
  LoadSceneAssets(game);
  FillWorstCaseCells(game.state);
  DrawSceneFrame(game);
  return platform.canvas().Frame();
}

bool WindowIsScaled(int factor) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  int w = 0, h = 0;
  if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
  std::fprintf(stderr, "scaled present: window %d x %d\n", w, h);
  return w == factor * kWidth && h == factor * kHeight;
}

void PrintSamples(const std::string& key, const Samples& changed, const Samples& unchanged) {
  PrintResult(key.c_str(), Median(changed.wall));
  PrintResult((key + "_p90").c_str(), Percentile(changed.wall, 90));
  PrintResult((key + "_unchanged").c_str(), Median(unchanged.wall));
  const std::string cpu = CpuKey(key);
  PrintResult(cpu.c_str(), Median(changed.cpu));
  PrintResult((cpu + "_p90").c_str(), Percentile(changed.cpu, 90));
  PrintResult((cpu + "_unchanged").c_str(), Median(unchanged.cpu));
}

int Run(int factor, std::string key) {
  std::unique_ptr<Host> host = MakeSdlHost();
  std::string error;
  if (!host->OpenGameWindow(100, 100, kWidth, kHeight, "KOLVANE", error) ||
      !host->OpenScreenInWindow(kWidth, kHeight, error)) {
    std::fprintf(stderr, "scaled present: %s\n", error.c_str());
    return 1;
  }
  if (!WindowIsScaled(factor)) {
    std::fprintf(stderr, "scaled present: the display does not ask for a scale of %d\n", factor);
    return 1;
  }
  PixelBuffer frame = SceneFrame();
  for (int i = 0; i < 5; ++i) host->PresentFrame(frame);
  // As the canvas tells it: every row changed is the whole frame, the same
  // frame again no damage.
  const std::vector<DamageRect> whole{{0, 0, frame.width, frame.height}}, none;
  Samples changed, unchanged;
  bool changeRows = true;
  for (int i = 0; i < kPresents; ++i) {
    if (changeRows) {
      for (int y = 0; y < frame.height; ++y) frame.Row(y)[frame.width - 1] ^= 1u;
    }
    std::this_thread::sleep_for(kBeyondPace);
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    host->PresentFrame(frame, changeRows ? &whole : &none);
    host->WaitUntilPresented();
    const double cpu = ThreadCpuMs() - cpuStart;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    host->PollWindowEvent();  // keep the window serviced
    Samples& samples = changeRows ? changed : unchanged;
    samples.wall.push_back(ms);
    samples.cpu.push_back(cpu);
    changeRows = !changeRows;
  }
  host->CloseWindow();
  if (key.empty()) key = factor == 1 ? "present_ms_x11" : "present_ms_scaled";
  PrintSamples(key, changed, unchanged);
  return 0;
}

}  // namespace

}  // namespace kolvane::bench

int main(int argc, char** argv) {
  const int factor = argc > 1 ? std::atoi(argv[1]) : 2;
  return kolvane::bench::Run(factor < 1 ? 2 : factor, argc > 2 ? argv[2] : "");
}
