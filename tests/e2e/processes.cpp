/*
 * Starts programs with fork and exec, waits for them by polling against steady-clock deadlines,
 * and looks in /proc and in folders for what they leave behind. WaitExit is where a Child's
 * process is reaped and its status kept. Stop, the destructor, RunTool and ReadLineFrom all go
 * through it, so a Child signals its pid only while no status is stored.
 */
#include "tests/e2e/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace kolvane::e2e {

namespace {

void Redirect(const std::string& logPath) {
  const int fd = ::open(logPath.empty() ? "/dev/null" : logPath.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ::dup2(fd, STDOUT_FILENO);
  ::dup2(fd, STDERR_FILENO);
}

int StatusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program ended by SIGKILL (9) gives 137, the way a shell reports it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& cwd, const std::string& logPath, int keepFd) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_ = ::fork();
  // The parent leaves here, and so does a failed fork: pid_ is then -1, Started() is false and
  // WaitExit stays empty.
  if (pid_ != 0) return;
  // In the child: only async-signal-safe work until exec, apart from setenv,
  // which is safe here because the test process has one thread at this point.
  Redirect(logPath);
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
  // Clears close-on-exec, which would otherwise shut the descriptor at execvp.
  if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
  ::setpgid(0, 0);  // its own group, so a stray signal to ours does not reach it
  // Should the test process die before it can end the child, the child goes
  // too: no X server or game is left running without its test.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

Child::~Child() {
  if (pid_ > 0 && !status_) Stop(Seconds(2));
}

std::optional<int> Child::WaitExit(Seconds deadline) {
  // A reaped pid cannot be waited for again, so later calls get the stored status.
  if (status_ || pid_ <= 0) return status_;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(deadline);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = StatusCode(status);
      return status_;
    }
    // Checked after waitpid, so a deadline of zero still looks once; ReadLineFrom relies on that.
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Child::Stop(Seconds grace) {
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGTERM);
  if (WaitExit(grace)) return;
  ::kill(pid_, SIGKILL);
  // SIGKILL cannot be caught; this wait reaps the process so that no zombie stays.
  WaitExit(Seconds(5));
}

int RunTool(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            Seconds deadline) {
  Child tool(argv, env, "", "");
  const std::optional<int> status = tool.WaitExit(deadline);
  return status ? *status : -1;
}

std::string ReadLineFrom(int fd, Child& writer, Seconds deadline) {
  std::string line;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(deadline);
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    // The short poll lets the loop notice a writer that ended silently. The writer is checked only
    // when nothing is readable, so a line it wrote just before ending is still read.
    if (::poll(&p, 1, 100) <= 0) {
      if (writer.WaitExit(Seconds(0))) return {};
      continue;
    }
    char c = 0;
    // Reading single bytes leaves whatever follows the newline in the pipe.
    if (::read(fd, &c, 1) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ProcessGone(long pid) {
  if (pid <= 0) return false;
  // Signal 0 only tests for existence; an error other than ESRCH, such as EPERM, means the process
  // is there.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold ")", so the last one counts: in "12 (a) b) Z 1" the
  // state Z stands two characters after it.
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // From "VmRSS:   5120 kB" stol skips the blanks and stops at the unit, giving 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

std::vector<std::string> DialogFoldersIn(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("kolvane-dialog-", 0) == 0) found.push_back(name);
  }
  return found;
}

bool WaitUntil(const std::function<bool()>& done, double seconds, std::chrono::milliseconds poll) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
  while (!done()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

}  // namespace kolvane::e2e
