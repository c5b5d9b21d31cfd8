// The game against the dirty-rectangle peer (dirty_peer.h), scene by scene,
// on a real X display: both windows side by side, the same GameState and
// pointer for both, frame by frame, taking turns which goes first.
//
//   static        the busiest frame (every field with four layers), nothing
//                 changing;
//   arrow_turned  the same, one arrow on the screen turned a quarter a frame;
//   play          level 19 played as a player does: the overlay on, 34
//                 arrows laid, the convoy stepping by the game's rules, the
//                 pointer moving every frame, a left click every 20 frames,
//                 the clock ticking once a second (every 61 frames);
//   scroll        the busiest frame scrolled sideways by the game's step
//                 every frame, to the map's edge and back;
//   first_frame   every frame the first of a level: the shipped levels in
//                 turn, overlay on.
//
// Each frame is timed twice: the wall time of the drawing alone, and the
// thread's CPU time for drawing and presenting to the X server (the game
// through its SDL host, the peer with SDL_UpdateWindowSurfaceRects). "Paced"
// frames follow an 18 ms sleep, as the game's do; "warm" ones (drawing only)
// come back to back. After every frame the peer's window surface is compared
// with the game's frame, to the bit; "<scene>_dirty_peer_pixels_differing" is
// the largest count seen, which the report holds to 0.
//
//   kolvane_bench_dirty   prints "result KEY VALUE" lines; exit 1 when it
//                         cannot open its windows. KOLVANE_DIRTY_SCENE=NAME
//                         runs one scene alone, for a profiler.
#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/dirty_peer.h"
#include "bench/playfield_scene.h"
#include "controls/controls.h"
#include "core/codes.h"
#include "level/level_loader.h"
#include "platform/event_codes.h"
#include "platform/headless/headless_platform.h"
#include "platform/host/sdl_host.h"
#include "platform/text/font_face.h"
#include "sim/convoy_clock.h"

namespace kolvane::bench {

namespace {

constexpr int kPacedFrames = 120;
constexpr int kWarmFrames = 300;
constexpr int kWarmUpFrames = 10;
constexpr auto kPace = std::chrono::milliseconds(18);  // the game's sleep between frames
constexpr int kFramesPerSecond = 61;
constexpr int kClickEvery = 20;
constexpr int kPlayArrows = 34;
constexpr const char* kPlayLevel = "levels/level19.map";

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double WallMs(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The game without a window; its frames go to the real SDL host.
struct GameSide : HeadlessPlatform {
  GameSide() : HeadlessPlatform(LoadFontFace) {}
  Game game{platform};
};

enum Scene { kStatic, kArrowTurned, kPlay, kScroll, kFirstFrame, kScenes };
const char* const kSceneNames[kScenes] = {"static", "arrow_turned", "play", "scroll",
                                          "first_frame"};

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> levels;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("levels", error))
    if (entry.path().extension() == ".map") levels.push_back(entry.path().string());
  std::sort(levels.begin(), levels.end());
  return levels;
}

// One arrow on the screen turned a quarter, a different one each round.
void TurnAnArrow(GameState& state, int round) {
  constexpr int kColumns = kFrameWidth / kFieldPixels;
  constexpr int kRows = kFrameHeight / kFieldPixels;
  MapCell& cell = state.map.cell(round % kColumns, (round / kColumns) % kRows);
  cell.arrow =
      static_cast<Arrow>(CodeByte(kArrowUp) + (CodeByte(cell.arrow) - CodeByte(kArrowUp) + 1) % 4);
}

int32_t SidewaysScroll(int round) {
  constexpr int kSteps = (kMapPixels - kFrameWidth) / kScrollStep;
  const int step = round % (2 * kSteps);
  return -1 + kScrollStep * (step <= kSteps ? step : 2 * kSteps - step);
}

// A level loaded as the title menu does, the overlay shown, running.
void StartLevel(Game& game, const std::string& path) {
  LoadLevel(game.state, game.pf.files(), path);
  game.state.showRange = 1;
  game.state.paused = 0;
}

// 34 arrows on fields that take one, spread over the visible map.
void LayArrows(GameState& state) {
  int laid = 0;
  for (int i = 0; laid < kPlayArrows && i < kMapSize * kMapSize; ++i) {
    const int x = (i * 7) % kMapSize, y = (i * 11 / kMapSize + i * 3) % (kMapSize - 8);
    MapCell& cell = state.map.cell(x, y);
    if (cell.object != kNoObject || cell.arrow != kNoArrow) continue;
    cell.arrow = static_cast<Arrow>(CodeByte(kArrowUp) + laid % 4);
    ++laid;
  }
}

struct SceneRun {
  Scene scene;
  std::unique_ptr<GameSide> side;
  std::vector<std::string> levels;
  int pointerX = kScenePointerX, pointerY = kScenePointerY;
  int round = 0;

  void Start() {
    side = std::make_unique<GameSide>();
    LoadSceneAssets(side->game);
    GameState& s = side->game.state;
    if (scene == kPlay) {
      StartLevel(side->game, kPlayLevel);
      LayArrows(s);
    } else if (scene == kFirstFrame) {
      levels = ShippedLevels();
    } else {
      FillWorstCaseCells(s);
    }
    side->host.MoveTo(pointerX, pointerY);
  }

  // What happens between two frames.
  void Step() {
    Game& game = side->game;
    GameState& s = game.state;
    const int r = round++;
    switch (scene) {
      case kStatic:
        break;
      case kArrowTurned:
        TurnAnArrow(s, r);
        break;
      case kScroll:
        s.scrollX = SidewaysScroll(r);
        break;
      case kFirstFrame:
        if (!levels.empty()) StartLevel(game, levels[static_cast<size_t>(r) % levels.size()]);
        break;
      case kPlay:
        pointerX = 60 + (r * 9) % 680;
        pointerY = 40 + (r * 5) % 380;
        side->host.MoveTo(pointerX, pointerY);
        if (r % kClickEvery == 0) {
          s.playEvent = kLeftButtonDown;
          HandleMapClick(s);
          s.playEvent = kNoEvent;
        }
        if (r % kFramesPerSecond == 0) ClockTick(s);
        StepConvoy(s);
        if (s.timeLeft <= 0 || s.health <= 0) {  // a lost game: the level again
          StartLevel(game, kPlayLevel);
          LayArrows(s);
        }
        break;
      default:
        break;
    }
  }
};

struct Samples {
  std::vector<double> draw, e2e;
};

struct Rig {
  std::unique_ptr<Host> host = MakeSdlHost();
  DirtyPeer peer;
};

// One frame of the game: drawn by its passes, presented by its host as the
// play loop does.
void GameFrame(Rig& rig, GameSide& side, bool present, Samples& samples) {
  const auto start = Clock::now();
  const double cpu = ThreadCpuMs();
  DrawSceneFrame(side.game);
  Canvas& canvas = side.platform.canvas();
  canvas.EndDrawing();
  canvas.Frame();  // the canvas draws what it recorded when the frame is read
  samples.draw.push_back(WallMs(start));
  if (!present) return;
  rig.host->PresentFrame(canvas.Frame(), &canvas.Damage(), canvas.Moved());
  canvas.ForgetDamage();
  samples.e2e.push_back(ThreadCpuMs() - cpu);
}

void PeerFrame(Rig& rig, const SceneRun& run, bool present, Samples& samples) {
  const auto start = Clock::now();
  const double cpu = ThreadCpuMs();
  rig.peer.DrawFrame(run.side->game.state, run.pointerX, run.pointerY);
  samples.draw.push_back(WallMs(start));
  if (!present) return;
  rig.peer.Present();
  samples.e2e.push_back(ThreadCpuMs() - cpu);
}

// Frames of one scene; returns the most pixels the peer's surface differed
// from the game's frame after any of them.
long RunFrames(Rig& rig, SceneRun& run, int frames, bool paced, Samples& ours, Samples& peer) {
  long worst = 0;
  for (int i = 0; i < frames; ++i) {
    run.Step();
    for (int turn = 0; turn < 2; ++turn) {
      if (paced) std::this_thread::sleep_for(kPace);
      if ((turn + i) % 2 == 0)
        GameFrame(rig, *run.side, paced, ours);
      else
        PeerFrame(rig, run, paced, peer);
    }
    rig.host->PollWindowEvent();  // keep the windows serviced
    worst = std::max(worst, rig.peer.PixelsDifferingFrom(run.side->platform.canvas().Frame()));
  }
  return worst;
}

void Print(const std::string& key, const std::vector<double>& samples) {
  PrintResult(key.c_str(), Median(samples));
}

void RunScene(Rig& rig, Scene scene) {
  const std::string name = kSceneNames[scene];
  SceneRun run{scene, nullptr, {}, kScenePointerX, kScenePointerY, 0};
  run.Start();
  rig.peer.Forget();
  Samples ours, peer, unused;
  long worst = RunFrames(rig, run, kWarmUpFrames, false, unused, unused);
  worst = std::max(worst, RunFrames(rig, run, kPacedFrames, true, ours, peer));
  Print(name + "_ms_paced_median", ours.draw);
  Print(name + "_ms_dirty_peer_paced_median", peer.draw);
  Print(name + "_e2e_cpu_ms_paced_median", ours.e2e);
  Print(name + "_e2e_cpu_ms_dirty_peer_paced_median", peer.e2e);
  const double peerE2e = Median(peer.e2e);
  PrintResult((name + "_e2e_ratio_dirty_peer").c_str(),
              peerE2e > 0 ? Median(ours.e2e) / peerE2e : 0.0);
  Samples oursWarm, peerWarm;
  worst = std::max(worst, RunFrames(rig, run, kWarmFrames, false, oursWarm, peerWarm));
  Print(name + "_ms_warm_median", oursWarm.draw);
  Print(name + "_ms_dirty_peer_warm_median", peerWarm.draw);
  PrintResult((name + "_dirty_peer_pixels_differing").c_str(), static_cast<double>(worst));
  if (worst != 0)
    std::fprintf(stderr,
                 "dirty bench: %s: the peer's frame differs from the game's in %ld pixels\n",
                 name.c_str(), worst);
}

int Run() {
  Rig rig;
  std::string error;
  if (!rig.host->OpenGameWindow(0, 0, kFrameWidth, kFrameHeight, "KOLVANE", error) ||
      !rig.host->OpenScreenInWindow(kFrameWidth, kFrameHeight, error)) {
    std::fprintf(stderr, "dirty bench: %s\n", error.c_str());
    return 1;
  }
  // The peer's icon is the game's, taken from a frame with the status panel.
  GameSide first;
  first.host.MoveTo(kScenePointerX, kScenePointerY);
  LoadSceneAssets(first.game);
  FillWorstCaseCells(first.game.state);
  DrawSceneFrame(first.game);
  if (!rig.peer.Open(first.platform.canvas(), first.platform.canvas().Frame(), kFrameWidth + 20, 0,
                     error)) {
    std::fprintf(stderr, "dirty bench: %s\n", error.c_str());
    return 1;
  }
  // KOLVANE_DIRTY_SCENE=NAME runs that scene alone, to profile it.
  const char* only = std::getenv("KOLVANE_DIRTY_SCENE");
  for (int scene = 0; scene < kScenes; ++scene)
    if (only == nullptr || std::string_view(only) == kSceneNames[scene])
      RunScene(rig, static_cast<Scene>(scene));
  rig.host->CloseWindow();
  return 0;
}

}  // namespace

}  // namespace kolvane::bench

int main() {
  return kolvane::bench::Run();
}
