#include "platform/host/dialog_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace kolvane {

namespace {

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

// The game ignores or catches some signals (the video library turns SIGINT
// and SIGTERM into a quit); the helper starts with every signal at its
// default and none blocked.
void ResetSignals(posix_spawnattr_t& attributes) {
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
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
  if (::pipe2(answerPipe, O_CLOEXEC) != 0) return error = std::strerror(errno), false;
  FileDescriptor answerRead(answerPipe[0]), answerWrite(answerPipe[1]);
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
  ResetSignals(attributes);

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

bool DialogProcess::Poll(std::chrono::milliseconds timeout) {
  if (!answerFd_.valid()) return true;
  pollfd watch{answerFd_.get(), POLLIN, 0};
  if (::poll(&watch, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char buffer[4096];
  const ssize_t got = ::read(answerFd_.get(), buffer, sizeof buffer);
  if (got > 0) {
    answer_.append(buffer, static_cast<size_t>(got));
    return false;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  answerFd_.Reset();  // end of file: the helper closed its side
  return true;
}

bool DialogProcess::WaitFor(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      reaped_ = true;
      exit_ = done == pid_ ? Decode(status) : HelperExit{false, SIGKILL};
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void DialogProcess::Cancel(std::chrono::milliseconds grace) {
  if (pid_ <= 0 || reaped_) return;
  controlFd_.Reset();
  if (WaitFor(grace)) return;
  ::kill(pid_, SIGKILL);
  WaitFor(std::chrono::milliseconds(5000));
}

HelperExit DialogProcess::Finish() {
  if (pid_ <= 0) return HelperExit{false, SIGKILL};
  if (!reaped_) {
    controlFd_.Reset();
    // The answer pipe is closed, so the helper is on its way out; should it
    // linger (a child of its own holding the pipe), it is ended.
    if (!WaitFor(std::chrono::milliseconds(2000))) Cancel(std::chrono::milliseconds(0));
  }
  CloseFds();
  return exit_;
}

}  // namespace kolvane
