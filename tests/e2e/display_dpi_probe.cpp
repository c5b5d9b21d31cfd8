// Prints the vertical DPI the real host reads from the display, so that the
// real-desktop tests can see that the X server they set up reports the
// resolution they gave it, as a monitor would (and not SDL's 96 fallback).
#include <cstdio>

#include "platform/host/sdl_host.h"

int main() {
  auto host = kolvane::MakeSdlHost();
  std::printf("%.1f\n", host->VerticalDpi());
  return 0;
}
