// The drawing benchmarks on Google Benchmark:
//  - PlayfieldFrame: the worst-case playfield frame drawn by the game's own
//    passes on the drawing core, and the same scene drawn by SDL's software
//    renderer, interleaved frame by frame (alternating which goes first) so
//    that noise hits both alike. The manual time is ours; the medians of both
//    and their ratio are reported as counters.
//  - PresentFrame: the real SDL host copying a finished frame to its window.
//    Each present follows a sleep longer than the host's 1/61 s pace, so the
//    host has nothing to wait for and the time is the copy alone. The host
//    sends only rows that changed, so presents alternate between a frame
//    with one pixel changed in every row (the figure) and the same frame
//    again (what a paused game presents).
// Prints "result" lines for the driver after the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "bench/bench_stats.h"
#include "bench/peer_renderer.h"
#include "bench/playfield_scene.h"
#include "platform/headless/headless_platform.h"
#include "platform/host/sdl_host.h"

namespace kolvane::bench {

namespace {

constexpr int kFrames = 600;
constexpr int kWarmUpFrames = 20;
constexpr int kPresents = 200;
constexpr auto kBeyondPace = std::chrono::milliseconds(20);  // > 1/61 s

using Clock = std::chrono::steady_clock;

// --save-frames=FOLDER: where the last frames of both sides are written.
std::string& SaveFolder() {
  static std::string folder;
  return folder;
}

// Takes our own options out of argv before Google Benchmark sees it.
void TakeOwnOptions(int& argc, char** argv) {
  constexpr std::string_view kSave = "--save-frames=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kSave.size()) == kSave)
      SaveFolder() = std::string(arg.substr(kSave.size()));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
}

template <typename F>
double TimeMs(F&& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game on the scripted host: the drawing core without a window.
struct SceneRig : HeadlessPlatform {
  Game game{platform};
  PeerRenderer peer;

  bool Open(std::string& error) {
    host.MoveTo(kScenePointerX, kScenePointerY);
    LoadSceneAssets(game);
    FillWorstCaseCells(game.state);
    return peer.Open(platform.canvas(), error);
  }
  void DrawOurs() { DrawSceneFrame(game); }
  void DrawPeer() { peer.DrawFrame(game.state, kScenePointerX, kScenePointerY); }
};

void BM_PlayfieldFrame(benchmark::State& state) {
  SceneRig rig;
  std::string error;
  if (!rig.Open(error)) {
    state.SkipWithError(("peer renderer: " + error).c_str());
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) rig.DrawOurs(), rig.DrawPeer();
  std::vector<double> ours, peer;
  ours.reserve(kFrames), peer.reserve(kFrames);
  bool oursFirst = true;
  for (auto _ : state) {
    double oursMs = 0, peerMs = 0;
    if (oursFirst) {
      oursMs = TimeMs([&] { rig.DrawOurs(); });
      peerMs = TimeMs([&] { rig.DrawPeer(); });
    } else {
      peerMs = TimeMs([&] { rig.DrawPeer(); });
      oursMs = TimeMs([&] { rig.DrawOurs(); });
    }
    oursFirst = !oursFirst;
    ours.push_back(oursMs), peer.push_back(peerMs);
    state.SetIterationTime(oursMs / 1000.0);
  }
  rig.DrawOurs(), rig.DrawPeer();
  const double oursMedian = Median(ours), peerMedian = Median(peer);
  state.counters["frame_ms_median"] = oursMedian;
  state.counters["frame_ms_p90"] = Percentile(ours, 90);
  state.counters["frame_ms_peer_median"] = peerMedian;
  state.counters["frame_speedup"] = oursMedian > 0 ? peerMedian / oursMedian : 0.0;
  state.counters["peer_pixels_differing"] = rig.peer.DifferenceFrom(rig.platform.canvas().Frame());
  if (!SaveFolder().empty() && !rig.peer.SaveFrames(rig.platform.canvas().Frame(), SaveFolder()))
    std::fprintf(stderr, "frame: cannot save the frames into %s\n", SaveFolder().c_str());
}

void BM_PresentFrame(benchmark::State& state) {
  std::unique_ptr<Host> host = MakeSdlHost();
  std::string error;
  if (!host->OpenGameWindow(100, 100, kFrameWidth, kFrameHeight, "KOLVANE", error) ||
      !host->OpenScreenInWindow(kFrameWidth, kFrameHeight, error)) {
    state.SkipWithError(("SDL host: " + error).c_str());
    return;
  }
  SceneRig rig;  // a real picture to copy
  rig.Open(error);
  rig.DrawOurs();
  PixelBuffer frame = rig.platform.canvas().Frame();
  for (int i = 0; i < 5; ++i) host->PresentFrame(frame);
  std::vector<double> changed, unchanged;
  changed.reserve(kPresents);
  unchanged.reserve(kPresents);
  bool changeRows = true;
  for (auto _ : state) {
    if (changeRows) {
      for (int y = 0; y < frame.height; ++y) frame.Row(y)[frame.width - 1] ^= 1u;
    }
    std::this_thread::sleep_for(kBeyondPace);
    const double ms = TimeMs([&] { host->PresentFrame(frame); });
    host->PollWindowEvent();  // keep the window serviced
    (changeRows ? changed : unchanged).push_back(ms);
    changeRows = !changeRows;
    state.SetIterationTime(ms / 1000.0);
  }
  host->CloseWindow();
  state.counters["present_ms_median"] = Median(changed);
  state.counters["present_ms_p90"] = Percentile(changed, 90);
  state.counters["present_unchanged_ms_median"] = Median(unchanged);
}

BENCHMARK(BM_PlayfieldFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentFrame)->UseManualTime()->Iterations(kPresents)->Unit(benchmark::kMillisecond);

// Prints the table as usual and keeps the counters for the result lines.
class ResultReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      for (const auto& [name, counter] : run.counters) counters[name] = counter.value;
    }
  }
  std::map<std::string, double> counters;
};

}  // namespace

}  // namespace kolvane::bench

int main(int argc, char** argv) {
  // The present is measured on a window no one sees, unless told otherwise.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  kolvane::bench::TakeOwnOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  kolvane::bench::ResultReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const char* key :
       {"frame_ms_median", "frame_ms_peer_median", "frame_speedup", "present_ms_median",
        "frame_ms_p90", "present_ms_p90", "present_unchanged_ms_median", "peer_pixels_differing"}) {
    const auto it = reporter.counters.find(key);
    if (it != reporter.counters.end()) kolvane::bench::PrintResult(key, it->second);
  }
  return 0;
}
