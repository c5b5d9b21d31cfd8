// Child processes for the real-window tests: the X server, the game and the
// input tool, each started by id and ended by id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kolvane::e2e {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// A started program. The destructor kills it (SIGKILL) if it still runs.
class Child {
 public:
  // Starts argv[0] (looked up in PATH) with extra environment entries, in
  // folder cwd (empty: the current one), stdout and stderr into logPath
  // (empty: /dev/null). keepFd stays open in the child (-1: none).
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        const std::string& cwd, const std::string& logPath, int keepFd = -1);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // The exit status once the program has ended within the deadline: the exit
  // code, or 128 + signal. Empty while it still runs.
  std::optional<int> WaitExit(Seconds deadline);
  // Asks it to end (SIGTERM), then kills it after the grace period.
  void Stop(Seconds grace);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a tool to its end (at most the deadline) and returns its exit status,
// -1 when it did not end in time.
int RunTool(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            Seconds deadline = Seconds(10));

std::string ReadFile(const std::string& path);

// Whether the process has ended. A child the dialog helper left is init's
// once the helper has ended, and may stay a zombie there a while: gone, as
// far as the game is concerned. False for pid 0 or less.
bool ProcessGone(long pid);
// The process's resident memory in kB; 0 when it cannot be read.
long ResidentKb(pid_t pid);
// The private folders ("kolvane-dialog-*") the dialog helper has in folder,
// by name; none when the folder cannot be read.
std::vector<std::string> DialogFoldersIn(const std::filesystem::path& folder);

// Asks `done` every `poll` until it holds (true) or `seconds` have passed
// (false); it is asked first, before any sleep. The real-window tests wait
// this way for windows, focus and dialogs to come and go.
bool WaitUntil(const std::function<bool()>& done, double seconds, std::chrono::milliseconds poll);

// One line (without its newline) that `writer` writes to the pipe `fd`, as a
// server says that it is ready; empty when the writer ended first or the
// deadline passed.
std::string ReadLineFrom(int fd, Child& writer, Seconds deadline);

}  // namespace kolvane::e2e
