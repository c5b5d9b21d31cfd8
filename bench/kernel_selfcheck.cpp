// What the kernels' self-check costs at start-up: the time from nothing
// chosen to CheckedKernels' answer (the scalar scene and the scene of each
// build tried), measured in fresh processes, since that first call, with its
// cold caches and first page touches, is the one every start pays. Prints
// the median and the slowest of those runs, the median of repeated calls in
// one process as a note of what the work itself costs, and the build chosen.
//
// Usage: kolvane_bench_selfcheck [fresh runs]   (default 15)
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_stats.h"
#include "platform/draw/kernel_selfcheck.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// CheckedKernels' first call in a child of this process, which has made no
// choice yet; its time in ms, or a negative value when the child failed.
double FreshChoiceMs() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const auto t0 = Clock::now();
    const kolvane::DrawKernels& chosen = kolvane::CheckedKernels();
    const double ms = MsSince(t0);
    const bool wrote = write(fds[1], &ms, sizeof ms) == static_cast<ssize_t>(sizeof ms);
    _exit(wrote && chosen.copyBlock != nullptr ? 0 : 1);
  }
  close(fds[1]);
  double ms = -1;
  if (child < 0 || read(fds[0], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) ms = -1;
  close(fds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kolvane;
  const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  std::vector<double> fresh;
  for (int i = 0; i < runs; ++i) {
    const double ms = FreshChoiceMs();
    if (ms < 0) {
      std::fprintf(stderr, "kolvane_bench_selfcheck: a fresh run failed\n");
      return 1;
    }
    fresh.push_back(ms);
  }
  const std::vector<DrawKernels> builds = ShippedVectorBuilds();
  std::vector<double> warm;
  VectorIsa chosen = VectorIsa::kScalar;
  for (int i = 0; i < 200; ++i) {
    const auto t0 = Clock::now();
    chosen = ChooseKernels(builds, DrawKernels{}, std::nullopt, [](const std::string&) {}).build;
    warm.push_back(MsSince(t0));
  }
  std::printf("chosen build: %s (the check scene is %zu values)\n", VectorIsaName(chosen),
              DrawCheckScene(DrawKernels{}).size());
  std::printf("repeated in one process: median %.4f ms\n", bench::Median(warm));
  bench::PrintResult("kernel_selfcheck_ms", bench::Median(fresh));
  bench::PrintResult("kernel_selfcheck_ms_max", bench::Percentile(fresh, 100));
  bench::PrintResult("kernel_selfcheck_ms_warm", bench::Median(warm));
  return 0;
}
