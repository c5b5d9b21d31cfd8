/*
 * Takes the oldest event from SDL's queue on each poll and turns it into one of the game's codes.
 */
#include "bench/fifo_host.h"

#include <SDL.h>

#include "core/codes.h"

namespace kolvane::bench {

namespace {

constexpr int kPointerMotion = 512;
// Stands for events without a code of their own: they still use up a poll instead of looking like
// an empty queue.
constexpr int kOtherEvent = 1;

int Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return kCloseRequest;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_CLOSE ? kCloseRequest : kOtherEvent;
    case SDL_MOUSEMOTION:
      return kPointerMotion;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) return kLeftButtonDown;
      if (e.button.button == SDL_BUTTON_RIGHT) return kRightButtonDown;
      return kOtherEvent;
    default:
      return kOtherEvent;
  }
}

}  // namespace

int FifoHost::PollWindowEvent() {
  SDL_Event e;
  return SDL_PollEvent(&e) == 1 ? Translate(e) : kNoEvent;
}

}  // namespace kolvane::bench
