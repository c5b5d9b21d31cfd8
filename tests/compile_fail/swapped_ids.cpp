// Compiled once per case by check_ids.cmake: case 0 uses every id as meant
// and must compile; each other case passes one id where another is meant
// and must not. Case 0 keeps the others honest: a header that no longer
// compiles at all would make every other case "fail" for the wrong reason.
#include "platform/draw/canvas.h"
#include "platform/host.h"
#include "platform/timer_service.h"

namespace kolvane {

void Uses(Canvas& canvas, TimerService& timers, Host& host) {
  const SpriteId sprite{1};
  const QuadId quad{2};
  const FontId font{3};
#if KOLVANE_CASE == 0
  canvas.MakeSprite(sprite, 50, 50, kTextureSprite);
  canvas.MakeQuad(quad, sprite);
  canvas.DrawQuad(quad, 0, 0);
  canvas.UseFont(font);
  timers.StartTickTimer(TimerId{1}, 1000, [] {});
  const WindowEvent event = host.PollWindowEvent();
  (void)event;
#elif KOLVANE_CASE == 1
  canvas.MakeQuad(sprite, quad);  // swapped
#elif KOLVANE_CASE == 2
  canvas.DrawQuad(sprite, 0, 0);
#elif KOLVANE_CASE == 3
  canvas.BlitSprite(quad, 0, 0);
#elif KOLVANE_CASE == 4
  canvas.UseFont(sprite);
#elif KOLVANE_CASE == 5
  canvas.MakeSprite(sprite, 50, 50, 4);  // a bare mode number
#elif KOLVANE_CASE == 6
  canvas.MakeSprite(7, 50, 50);  // a bare sprite number
#elif KOLVANE_CASE == 7
  timers.StartTickTimer(1000, 1, [] {});  // period and id swapped
#elif KOLVANE_CASE == 8
  const int event = host.PollWindowEvent();  // an event taken for a number
  (void)event;
#endif
  (void)canvas, (void)timers, (void)host, (void)sprite, (void)quad, (void)font;
}

}  // namespace kolvane
