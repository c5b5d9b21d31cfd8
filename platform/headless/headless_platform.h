// A Platform without a display: the scripted host, whose presents and sleeps
// advance the driven timers. The one set-up of a windowless game, used by the
// level tool, the benchmarks, the fuzzers and the tests.
#pragma once

#include "platform/headless/driven_timer_service.h"
#include "platform/headless/scripted_host.h"
#include "platform/platform.h"

namespace kolvane {

struct HeadlessPlatform {
  // fonts: LoadFontFace (platform/text/font_face.h) for labels, or kNoFonts.
  explicit HeadlessPlatform(FontLoader fonts) : platform{host, timers, fonts} {
    host.timers = &timers;
  }
  // The platform refers to the host and the timers beside it.
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  DrivenTimerService timers;
  ScriptedHost host;
  Platform platform;
};

}  // namespace kolvane
