// The drawing benchmarks on Google Benchmark:
//  - PlayfieldFrame and PlayfieldFramePaced: the worst-case playfield frame
//    drawn by the game's own passes on the drawing core, as in play (fields
//    that looked alike in the frames before are copied), with every field
//    composited afresh (as in a map's first two frames) and scrolled
//    sideways by the game's step every frame, next to the same
//    scene drawn with careful SDL surfaces (surface_peer.h) and with SDL's
//    software renderer (peer_renderer.h), and next to two floors: every
//    frame pixel written once with the scene's blend, and a memcpy of the
//    frame. All seven take turns frame by frame, the first one rotating, so
//    that noise hits them alike. "Warm" draws back to back; "paced" sleeps
//    18 ms before each frame, as the game does between its frames, so the
//    frame starts with cold caches. The manual time is ours; every median is
//    reported as a counter.
//  - PresentFrame: the real SDL host copying a finished frame to its window.
//    Each present follows a sleep longer than the host's 1/61 s pace, so the
//    host has nothing to wait for and the time is the copy alone. The host
//    sends only rows that changed, so presents alternate between a frame
//    with one pixel changed in every row (the figure) and the same frame
//    again (what a paused game presents).
// Prints a "result" line for every counter after the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "assets/catalogue.h"
#include "bench/bench_stats.h"
#include "bench/frame_floor.h"
#include "bench/peer_renderer.h"
#include "bench/playfield_scene.h"
#include "bench/surface_peer.h"
#include "controls/controls.h"
#include "core/codes.h"
#include "core/game_state.h"
#include "platform/headless/headless_platform.h"
#include "platform/host/sdl_host.h"
#include "platform/text/font_face.h"
#include "render/overview.h"
#include "render/playfield.h"
#include "render/status_panel.h"

namespace kolvane::bench {

namespace {

constexpr int kFrames = 600;
constexpr int kWarmUpFrames = 20;
constexpr int kPacedFrames = 150;
constexpr int kPresents = 200;
constexpr auto kPace = std::chrono::milliseconds(18);        // the game's sleep between frames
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
struct GameRig : HeadlessPlatform {
  GameRig() : HeadlessPlatform(LoadFontFace) {}
  Game game{platform};

  bool Open(std::string& error) {
    host.MoveTo(kScenePointerX, kScenePointerY);
    LoadSceneAssets(game);
    FillWorstCaseCells(game.state);
    if (platform.canvas().SpritePixels(kGrassSprite) == nullptr) {
      error = "the scene's pictures did not load: run from the repository's root";
      return false;
    }
    return true;
  }
};

// The game three times: as it plays, compositing every field of every
// frame, and scrolling sideways every frame as while the player holds an
// arrow key; and every yardstick drawing the same scene.
struct SceneRig : GameRig {
  GameRig composited;
  GameRig scrolling;
  PeerRenderer peer;
  SurfacePeer surfaces;
  FloorRows floorRows;
  PixelBuffer floorFrame{kFrameWidth, kFrameHeight};
  PixelBuffer copyFrame{kFrameWidth, kFrameHeight};

  bool Open(std::string& error) {
    if (!GameRig::Open(error) || !composited.Open(error) || !scrolling.Open(error)) return false;
    composited.platform.canvas().KeepFinishedFields(false);
    composited.platform.canvas().DrawOnlyChanges(false);
    floorRows = MakeFloorRows(*platform.canvas().SpritePixels(kGrassSprite), kFrameWidth);
    return peer.Open(platform.canvas(), error) && surfaces.Open(platform.canvas(), error);
  }
};

enum Contender {
  kOurs,
  kOursComposited,
  kOursScrolling,
  kSurfaces,
  kRenderer,
  kFloor,
  kMemcpy,
  kContenders
};

void DrawOurs(GameRig& rig) {
  DrawSceneFrame(rig.game);
  // The frame is finished when the host could read it.
  benchmark::DoNotOptimize(rig.platform.canvas().Frame().pixels.data());
}

void Draw(SceneRig& rig, int contender) {
  switch (contender) {
    case kOurs:
      DrawOurs(rig);
      break;
    case kOursComposited:
      DrawOurs(rig.composited);
      break;
    case kOursScrolling:
      DrawOurs(rig.scrolling);
      break;
    case kSurfaces:
      rig.surfaces.DrawFrame(rig.game.state, kScenePointerX, kScenePointerY);
      break;
    case kRenderer:
      rig.peer.DrawFrame(rig.game.state, kScenePointerX, kScenePointerY);
      break;
    case kFloor:
      DrawFloor(rig.floorFrame, rig.floorRows, 0, static_cast<uint32_t>(ThreatAlpha(2)));
      benchmark::DoNotOptimize(rig.floorFrame.pixels.data());
      break;
    case kMemcpy: {
      const PixelBuffer& frame = rig.platform.canvas().Frame();
      std::memcpy(rig.copyFrame.pixels.data(), frame.pixels.data(), frame.pixels.size() * 4);
      benchmark::DoNotOptimize(rig.copyFrame.pixels.data());
      break;
    }
    default:
      break;
  }
}

// Turns one arrow of the map a quarter, as a click does, so that no frame
// draws the same map as the frame before: the game keeps a batch it drew
// twice running and does not composite it again, which a paused game gains
// from (the idle figure) but the frame figure must not. Only fields on the
// screen are turned: turning one off it left the frame as it was. Fields
// that look as they did stay kept, as in play.
void TurnAnArrow(GameState& state, int round) {
  constexpr int kColumns = kFrameWidth / kFieldPixels;  // the map starts a pixel in
  constexpr int kRows = kFrameHeight / kFieldPixels;
  MapCell& cell = state.map.cell(round % kColumns, (round / kColumns) % kRows);
  const int next = CodeByte(kArrowUp) + (CodeByte(cell.arrow) - CodeByte(kArrowUp) + 1) % 4;
  cell.arrow = static_cast<Arrow>(next);
}

// Where a map scrolled by the arrow keys lies in round `round`: it moves by
// the game's step each frame, to the map's right edge and back.
int32_t SidewaysScroll(int round) {
  constexpr int kSteps = (kMapPixels - kFrameWidth) / kScrollStep;
  const int step = round % (2 * kSteps);
  return -1 + kScrollStep * (step <= kSteps ? step : 2 * kSteps - step);
}

// One round: every contender draws once, starting with `first`; paced rounds
// sleep before each frame. Returns our time.
double Round(SceneRig& rig, int first, bool paced, std::vector<double> (&samples)[kContenders]) {
  static int round = 0;
  TurnAnArrow(rig.game.state, round);
  TurnAnArrow(rig.composited.game.state, round);
  TurnAnArrow(rig.scrolling.game.state, round);
  rig.scrolling.game.state.scrollX = SidewaysScroll(round++);
  for (int i = 0; i < kContenders; ++i) {
    const int contender = (first + i) % kContenders;
    if (paced) std::this_thread::sleep_for(kPace);
    samples[contender].push_back(TimeMs([&] { Draw(rig, contender); }));
  }
  return samples[kOurs].back();
}

const char* const kNames[kContenders] = {"frame_ms",           "frame_ms_fields_composited",
                                         "frame_ms_scrolling", "frame_ms_sdl_surface",
                                         "frame_ms_peer",      "frame_ms_floor",
                                         "frame_ms_memcpy"};

void RunFrames(benchmark::State& state, bool paced) {
  SceneRig rig;
  std::string error;
  if (!rig.Open(error)) {
    state.SkipWithError(("SDL yardstick: " + error).c_str());
    return;
  }
  std::vector<double> samples[kContenders];
  for (int i = 0; i < kWarmUpFrames; ++i) Round(rig, i % kContenders, false, samples);
  for (auto& s : samples) s.clear();
  int first = 0;
  for (auto _ : state) {
    state.SetIterationTime(Round(rig, first, paced, samples) / 1000.0);
    first = (first + 1) % kContenders;
  }
  const std::string suffix = paced ? "_paced" : "";
  double median[kContenders];
  for (int c = 0; c < kContenders; ++c) {
    median[c] = Median(samples[c]);
    state.counters[kNames[c] + suffix + "_median"] = median[c];
  }
  state.counters["frame_ms" + suffix + "_p90"] = Percentile(samples[kOurs], 90);
  const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  if (paced) {
    state.counters["frame_speedup_sdl_surface"] = ratio(median[kSurfaces], median[kOurs]);
    state.counters["frame_speedup_paced"] = ratio(median[kRenderer], median[kOurs]);
    state.counters["frame_floor_ratio"] = ratio(median[kOurs], median[kFloor]);
    return;
  }
  state.counters["frame_speedup"] = ratio(median[kRenderer], median[kOurs]);
  state.counters["frame_speedup_sdl_surface_warm"] = ratio(median[kSurfaces], median[kOurs]);
  state.counters["frame_floor_ratio_warm"] = ratio(median[kOurs], median[kFloor]);
  const PixelBuffer& ours = rig.platform.canvas().Frame();
  state.counters["peer_pixels_differing"] = rig.peer.DifferenceFrom(ours);
  state.counters["sdl_surface_pixels_differing"] = rig.surfaces.DifferenceFrom(ours);
  if (!SaveFolder().empty() &&
      !(rig.peer.SaveFrames(ours, SaveFolder()) && rig.surfaces.SaveFrames(ours, SaveFolder())))
    std::fprintf(stderr, "frame: cannot save the frames into %s\n", SaveFolder().c_str());
}

void BM_PlayfieldFrame(benchmark::State& state) {
  RunFrames(state, false);
}
void BM_PlayfieldFramePaced(benchmark::State& state) {
  RunFrames(state, true);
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
  DrawSceneFrame(rig.game);
  PixelBuffer frame = rig.platform.canvas().Frame();
  for (int i = 0; i < 5; ++i) host->PresentFrame(frame);
  // As the canvas tells it: every row changed is the whole frame, the same
  // frame again no damage.
  const std::vector<DamageRect> whole{{0, 0, frame.width, frame.height}}, none;
  std::vector<double> changed, unchanged;
  changed.reserve(kPresents);
  unchanged.reserve(kPresents);
  bool changeRows = true;
  for (auto _ : state) {
    if (changeRows) {
      for (int y = 0; y < frame.height; ++y) frame.Row(y)[frame.width - 1] ^= 1u;
    }
    std::this_thread::sleep_for(kBeyondPace);
    const double ms = TimeMs([&] {
      host->PresentFrame(frame, changeRows ? &whole : &none);
      host->WaitUntilPresented();
    });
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

// The whole map while Tab is held, on the same busy scene: the overview's
// passes in one batch, its top layer and the status panel, an arrow turned
// every frame as in the playfield figure.
void BM_OverviewFrame(benchmark::State& state) {
  GameRig rig;
  std::string error;
  if (!rig.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildOverview(rig.platform.canvas());
  Canvas& canvas = rig.platform.canvas();
  const auto draw = [&] {
    canvas.ClearFrame(kBlack);
    canvas.BeginQuads();
    DrawOverviewBelowArrows(rig.game.state, canvas);
    DrawOverviewArrows(rig.game.state, canvas);
    canvas.EndQuads();
    DrawOverviewTop(rig.game.state, canvas);
    DrawStatusPanel(rig.game.state, canvas);
    benchmark::DoNotOptimize(canvas.Frame().pixels.data());
  };
  int round = 0;
  for (int i = 0; i < kWarmUpFrames; ++i) draw();
  std::vector<double> samples;
  for (auto _ : state) {
    TurnAnArrow(rig.game.state, round++);
    const double ms = TimeMs(draw);
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["overview_frame_ms_median"] = Median(samples);
}

BENCHMARK(BM_PlayfieldFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayfieldFramePaced)
    ->UseManualTime()
    ->Iterations(kPacedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentFrame)->UseManualTime()->Iterations(kPresents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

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
  for (const auto& [key, value] : reporter.counters)
    kolvane::bench::PrintResult(key.c_str(), value);
  return 0;
}
