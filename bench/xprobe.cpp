// Watches the game's window from outside, on an X display (Xvfb in the
// benchmark run). The game reads no command line and no environment, so its
// start-up and its screens are timed by looking at the pixels it shows.
//
//   kolvane_xprobe startup RUNS PROGRAM
//       Starts PROGRAM RUNS times; each time measures from just before the
//       process is spawned to the first title-menu frame on screen (the dark
//       red frames of the menu buttons), then ends that process (SIGTERM,
//       SIGKILL if it lingers). Prints each run and "result startup_ms" with
//       the median.
//   kolvane_xprobe wait TIMEOUT_MS X Y RRGGBB [X Y RRGGBB ...]
//       Waits until the window titled "KOLVANE" shows all these colours at
//       these window pixels; exit status 0 when it does, 1 on timeout.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_stats.h"

extern char** environ;

namespace kolvane::bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kWindowTitle = "KOLVANE";
constexpr auto kPollInterval = std::chrono::milliseconds(1);

struct ProbePixel {
  int x, y;
  unsigned long rgb;
};

// Frames of the buttons "Neues Spiel" and "Beenden" (5-pixel dark red frame,
// drawn opaque): outside the loading panel, so only the menu shows them.
const std::vector<ProbePixel> kMenuPixels = {
    {302, 152, 0x760a0a}, {497, 197, 0x760a0a}, {302, 402, 0x760a0a}, {497, 447, 0x760a0a}};

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;  // the window may vanish or be unmapped between two looks
}

Window FindNamed(Display* d, Window w, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) != 0 && name != nullptr) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) found = FindNamed(d, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

bool ShowsPixels(Display* d, Window w, const std::vector<ProbePixel>& pixels) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, w, &attributes) == 0 || attributes.map_state != IsViewable)
    return false;
  for (const ProbePixel& p : pixels) {
    XImage* image = XGetImage(d, w, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    if (value != p.rgb) return false;
  }
  return true;
}

// Polls until the window shows the pixels; false after the timeout or when
// the watched process (if any) has ended.
bool WaitForPixels(Display* d, const std::vector<ProbePixel>& pixels, Clock::time_point deadline,
                   pid_t watched = 0, bool* watchedEnded = nullptr) {
  Window w = 0;
  while (Clock::now() < deadline) {
    if (watched != 0 && waitpid(watched, nullptr, WNOHANG) == watched) {
      *watchedEnded = true;
      return false;
    }
    if (w == 0) w = FindNamed(d, DefaultRootWindow(d), kWindowTitle);
    if (w != 0 && ShowsPixels(d, w, pixels)) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

void EndProcess(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

int Startup(Display* d, int runs, char* program) {
  std::vector<double> times;
  for (int run = 1; run <= runs; ++run) {
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
      std::perror("xprobe: cannot start the game");
      return 1;
    }
    bool ended = false;
    const bool shown = WaitForPixels(d, kMenuPixels, start + std::chrono::seconds(20), pid, &ended);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ended) EndProcess(pid);
    if (!shown) {
      std::fprintf(stderr, "xprobe: run %d: %s\n", run,
                   ended ? "the game ended before its title menu" : "no title menu within 20 s");
      return 1;
    }
    std::printf("startup run %d: %.1f ms\n", run, ms);
    times.push_back(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the old window go
  }
  PrintResult("startup_ms", Median(times));
  return 0;
}

int Wait(Display* d, int argc, char** argv) {
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::milliseconds(std::atoi(argv[0]));
  std::vector<ProbePixel> pixels;
  for (int i = 1; i + 2 < argc; i += 3)
    pixels.push_back(
        {std::atoi(argv[i]), std::atoi(argv[i + 1]), std::strtoul(argv[i + 2], nullptr, 16)});
  const bool shown = WaitForPixels(d, pixels, deadline);
  std::printf("xprobe: %s after %.0f ms\n", shown ? "shown" : "not shown",
              std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  return shown ? 0 : 1;
}

}  // namespace

}  // namespace kolvane::bench

int main(int argc, char** argv) {
  using namespace kolvane::bench;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "xprobe: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  int status = 2;
  if (argc == 4 && std::strcmp(argv[1], "startup") == 0)
    status = Startup(d, std::atoi(argv[2]), argv[3]);
  else if (argc >= 6 && std::strcmp(argv[1], "wait") == 0)
    status = Wait(d, argc - 2, argv + 2);
  else
    std::fprintf(stderr, "usage: %s startup RUNS PROGRAM | wait TIMEOUT_MS X Y RRGGBB...\n",
                 argv[0]);
  XCloseDisplay(d);
  return status;
}
