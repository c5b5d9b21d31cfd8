#include "platform/host/quit_signals.h"

#include <atomic>
#include <csignal>

namespace kolvane {

namespace {

// A signal may arrive on any thread, the clock's included; a lock-free
// atomic is the one thing a handler may safely write and the main thread
// read.
std::atomic<bool> quitSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void NoteQuitSignal(int) {
  quitSignal.store(true, std::memory_order_relaxed);
}

}  // namespace

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes in progress go on; the waits that must notice the
  // signal (the frame's sleep, the dialog's poll) return within a frame or
  // on their own.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool QuitSignalArrived() {
  return quitSignal.load(std::memory_order_relaxed);
}

void ForgetQuitSignal() {
  quitSignal.store(false, std::memory_order_relaxed);
}

}  // namespace kolvane
