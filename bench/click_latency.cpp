// How many frames a left press takes to lay an arrow when it is queued behind
// a burst of 1,000 pointer motions, on the real SDL host and the real play
// loop (PlayFrame), against a yardstick host that hands the game every SDL
// event in order, one per frame (a plain FIFO, no merging of motions): the
// same SDL host with the other queue policy, in a window of its own.
//
// Runs on a real display (the driver starts Xvfb): the window takes the input
// focus and the pointer is warped into it, so that the play loop processes
// frames and knows the field under the pointer. The burst and the press are
// pushed with SDL_PushEvent. The frame that takes the press counts.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_stats.h"
#include "bench/playfield_scene.h"
#include "core/codes.h"
#include "platform/headless/driven_timer_service.h"
#include "platform/host/sdl_host.h"
#include "platform/shutdown.h"
#include "platform/text/font_face.h"
#include "shell/run_game.h"

namespace kolvane::bench {

namespace {

constexpr int kMotionBurst = 1000;
constexpr int kPointerX = 275, kPointerY = 275;
constexpr int kFocusFrames = 600;  // about 10 s to get focus and pointer
constexpr int kQuietFrames = 30;   // frames without an event before the burst
constexpr int kGiveUpFrames = 5000;

SDL_Window* FindGameWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// A level without obstacles, paused, far from over.
void PrepareGame(Game& game) {
  LoadSceneAssets(game);
  GameState& s = game.state;
  s.map.cell(0, 0).object = kStart;
  s.timeLeft = 95;
  s.health = 3;
}

bool Frame(Game& game) {
  try {
    PlayFrame(game);
    return true;
  } catch (const GameExit&) {
    return false;
  }
}

bool TakeFocusAndPointer(Game& game, Host& host, SDL_Window* window) {
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  SDL_WarpMouseInWindow(window, kPointerX, kPointerY);
  for (int i = 0; i < kFocusFrames; ++i) {
    if (!Frame(game)) return false;
    if (host.ScreenIsActive() && host.PointerX() == kPointerX && host.PointerY() == kPointerY)
      return true;
    if (i % 60 == 59)
      SDL_SetWindowInputFocus(window), SDL_WarpMouseInWindow(window, kPointerX, kPointerY);
  }
  return false;
}

// Runs frames until kQuietFrames in a row took no event: nothing left over.
bool Settle(Game& game) {
  for (int quiet = 0, i = 0; quiet < kQuietFrames; ++i) {
    if (i > kGiveUpFrames || !Frame(game)) return false;
    quiet = game.state.playEvent == kNoEvent ? quiet + 1 : 0;
  }
  return true;
}

void PushBurstAndPress(SDL_Window* window) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window);
  for (int i = 0; i < kMotionBurst; ++i) {
    e.motion.timestamp = SDL_GetTicks();
    e.motion.x = kPointerX;
    e.motion.y = kPointerY;
    e.motion.xrel = i % 2 == 0 ? 1 : -1;
    SDL_PushEvent(&e);
  }
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.timestamp = SDL_GetTicks();
  press.button.windowID = SDL_GetWindowID(window);
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.clicks = 1;
  press.button.x = kPointerX;
  press.button.y = kPointerY;
  SDL_PushEvent(&press);
}

// Frames from the push to the frame that lays the arrow; -1 when it never does.
int MeasureClick(Game& game, SDL_Window* window) {
  if (!Settle(game)) return -1;
  const GameState& s = game.state;
  MapCell& cell = game.state.map.cell((kPointerX + s.scrollX) / kFieldPixels,
                                      (kPointerY + s.scrollY) / kFieldPixels);
  cell.arrow = kNoArrow;
  PushBurstAndPress(window);
  for (int frames = 1; frames <= kGiveUpFrames; ++frames) {
    if (!Frame(game)) return -1;
    if (cell.arrow != kNoArrow) return frames;
  }
  return -1;
}

// Opens a game window on a host with the given queue, gives it the focus and
// the pointer, and measures one press. -1 on any failure.
int MeasureOnHost(EventQueuePolicy policy) {
  DrivenTimerService timers;  // the game stays paused: no clock
  std::unique_ptr<Host> host = MakeSdlHost(policy);
  std::string error;
  if (!host->OpenGameWindow(100, 100, kFrameWidth, kFrameHeight, "KOLVANE", error) ||
      !host->OpenScreenInWindow(kFrameWidth, kFrameHeight, error)) {
    std::fprintf(stderr, "click: cannot open the game window: %s\n", error.c_str());
    return -1;
  }
  SDL_Window* window = FindGameWindow();
  Platform platform(*host, timers, LoadFontFace);
  Game game(platform);
  PrepareGame(game);
  if (window == nullptr || !TakeFocusAndPointer(game, *host, window)) {
    std::fprintf(stderr, "click: the window got no input focus or no pointer\n");
    host->CloseWindow();
    return -1;
  }
  const int frames = MeasureClick(game, window);
  host->CloseWindow();
  return frames;
}

}  // namespace

}  // namespace kolvane::bench

int main() {
  using namespace kolvane;
  using namespace kolvane::bench;
  const int oursFrames = MeasureOnHost(EventQueuePolicy::kMergeNoise);
  const int peerFrames = MeasureOnHost(EventQueuePolicy::kKeepEveryEvent);
  std::printf("click: press behind %d motions laid its arrow after %d frames (FIFO: %d)\n",
              kMotionBurst, oursFrames, peerFrames);
  if (oursFrames < 0 || peerFrames < 0) return 1;
  PrintResult("click_latency_frames", oursFrames);
  PrintResult("click_latency_frames_peer", peerFrames);
  return 0;
}
