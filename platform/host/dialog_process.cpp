#include "platform/host/dialog_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace kolvane {

namespace {

constexpr auto kEndPollInterval = std::chrono::milliseconds(5);
// Finish waits this long for a helper that was not asked to go.
constexpr auto kFinishWait = std::chrono::milliseconds(2000);

std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

HelperExit Decode(int status) {
  if (WIFSIGNALED(status)) return HelperExit{false, WTERMSIG(status)};
  return HelperExit{true, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The game ignores or catches some signals (quit_signals.h); the helper
// starts with every signal at its default and none blocked. Its own process
// group lets the game end whatever it starts, and keeps the terminal's
// Ctrl+C and hangup for the game, which closes the dialog itself.
void SetAttributes(posix_spawnattr_t& attributes) {
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
}

}  // namespace

DialogProcess::~DialogProcess() {
  if (pid_ > 0 && !reaped_) Cancel(std::chrono::milliseconds(0));
  CloseFds();
}

void DialogProcess::CloseFds() {
  answerFd_.Reset();
  controlFd_.Reset();
}

bool DialogProcess::Start(const DialogLaunch& launch, std::string& error) {
  if (launch.argv.empty()) return error = "no helper to start", false;
  int answerPipe[2], controlPipe[2];
  // The game's end of the answer pipe never blocks: after the helper has
  // ended, what it left there is taken without waiting for an end of file
  // that a child of the helper could hold back.
  if (::pipe2(answerPipe, O_CLOEXEC) != 0) return error = std::strerror(errno), false;
  FileDescriptor answerRead(answerPipe[0]), answerWrite(answerPipe[1]);
  ::fcntl(answerPipe[0], F_SETFL, O_NONBLOCK);
  if (::pipe2(controlPipe, O_CLOEXEC) != 0) return error = std::strerror(errno), false;
  FileDescriptor controlRead(controlPipe[0]), controlWrite(controlPipe[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, controlPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, answerPipe[1], STDOUT_FILENO);
  // Whatever the game has open (its X connection, data files) stays with it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetAttributes(attributes);

  const std::vector<char*> argv = CStrings(launch.argv);
  const std::vector<char*> envp = CStrings(launch.env);
  const int failed = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The helper's ends are its own now; the game keeps the other two.
  controlRead.Reset();
  answerWrite.Reset();
  answerFd_ = std::move(answerRead);
  controlFd_ = std::move(controlWrite);
  if (failed != 0) {
    pid_ = -1;
    CloseFds();
    error = launch.argv[0] + ": " + std::strerror(failed);
    return false;
  }
  return true;
}

// Takes what waits in the pipe, up to one byte beyond the longest answer:
// enough to know that the answer is too long. False once that is so.
bool DialogProcess::Read() {
  char buffer[4096];
  while (answerFd_.valid() && answer_.size() <= kMaxDialogAnswerBytes) {
    const size_t room = std::min(sizeof buffer, kMaxDialogAnswerBytes + 1 - answer_.size());
    const ssize_t got = ::read(answerFd_.get(), buffer, room);
    if (got > 0) {
      answer_.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      answerFd_.Reset();  // end of file: nobody writes any more
    } else if (errno == EAGAIN) {
      break;
    }
  }
  return answer_.size() <= kMaxDialogAnswerBytes;
}

// Whether the helper has exited, asked without reaping it: as long as it is
// not reaped its pid cannot be reused, so its group can still be named
// safely.
bool DialogProcess::HelperEnded() {
  if (pid_ <= 0 || reaped_) return true;
  siginfo_t info{};
  const int asked = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
  return asked != 0 ? errno != EINTR : info.si_pid == pid_;
}

void DialogProcess::EndGroupAndReap() {
  if (pid_ <= 0 || reaped_) return;
  ::kill(-pid_, SIGKILL);
  int status = 0;
  pid_t done = -1;
  do {
    done = ::waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  reaped_ = true;
  exit_ = done == pid_ ? Decode(status) : HelperExit{false, SIGKILL};
}

// One short wait on the pipe, then the helper's state. The pipe alone
// cannot tell that the helper has ended, since a child of it may hold it
// open; hence the slices.
bool DialogProcess::PollOnce(std::chrono::milliseconds slice) {
  if (answerFd_.valid()) {
    pollfd watch{answerFd_.get(), POLLIN, 0};
    ::poll(&watch, 1, static_cast<int>(slice.count()));
  } else {
    std::this_thread::sleep_for(slice);
  }
  if (!Read()) {
    // A path is never that long: the helper is broken or hostile, and
    // reading on would only fill the game's memory.
    EndGroupAndReap();
    return true;
  }
  if (!HelperEnded()) return false;
  ::kill(-pid_, SIGKILL);  // its children cannot add to the answer any more
  Read();
  EndGroupAndReap();
  return true;
}

bool DialogProcess::Poll(std::chrono::milliseconds timeout) {
  if (pid_ <= 0 || reaped_) return true;
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (PollOnce(std::clamp(left, std::chrono::milliseconds(0), kEndPollInterval))) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
  }
}

bool DialogProcess::WaitForEnd(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (HelperEnded()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kEndPollInterval);
  }
}

void DialogProcess::Cancel(std::chrono::milliseconds grace) {
  if (pid_ <= 0 || reaped_) return;
  controlFd_.Reset();
  WaitForEnd(grace);
  EndGroupAndReap();
}

HelperExit DialogProcess::Finish() {
  if (pid_ <= 0) return HelperExit{false, SIGKILL};
  if (!reaped_) {
    controlFd_.Reset();
    WaitForEnd(kFinishWait);
    EndGroupAndReap();
  }
  CloseFds();
  return exit_;
}

}  // namespace kolvane
