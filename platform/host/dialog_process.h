// The dialog helper as a child process: started without a shell from an
// argv and a complete environment, its answer read from a pipe on its
// stdout, and a second pipe on its stdin that tells it to go: the helper
// closes its dialog when that pipe closes, which also happens by itself
// when the game dies. The helper leads a process group of its own, and
// whatever it started is ended with it: when it exits, when it is asked to
// close, and when the game ends. The game waits for the helper itself, not
// for its pipe, which a child of the helper may hold open. Used by
// RunOpenFileDialog; tests run small stand-in programs through it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "platform/c_handle.h"
#include "platform/dialog/dialog_launch.h"
#include "platform/dialog/dialog_result.h"

namespace kolvane {

class DialogProcess {
 public:
  DialogProcess() = default;
  ~DialogProcess();  // ends and reaps a helper that still runs, and its group
  DialogProcess(const DialogProcess&) = delete;
  DialogProcess& operator=(const DialogProcess&) = delete;

  // Starts launch.argv[0] (a path; PATH is not searched) with exactly
  // launch.env, as the leader of a new process group. Signals are at their
  // defaults in the helper and no other descriptor of the game reaches it.
  // False with the reason when it could not be started.
  bool Start(const DialogLaunch& launch, std::string& error);

  // Waits at most about timeout for the helper to write or to end, and takes
  // what it wrote, never more than kMaxDialogAnswerBytes and one byte. True
  // once the helper has ended (its group is then ended too and it is
  // reaped), or once it has written too much, when it is killed at once.
  bool Poll(std::chrono::milliseconds timeout);

  // Asks the helper to close its dialog and end, and kills it when it has
  // not ended within grace; its group goes with it. Finish then reports how
  // it ended.
  void Cancel(std::chrono::milliseconds grace);

  // Waits for the helper's end and says how it ended.
  HelperExit Finish();

  // The helper's pid, which is also its process group's id; -1 when none
  // runs.
  pid_t pid() const { return reaped_ ? -1 : pid_; }
  const std::string& answer() const { return answer_; }

 private:
  bool Read();
  bool PollOnce(std::chrono::milliseconds slice);
  bool HelperEnded();
  bool WaitForEnd(std::chrono::milliseconds timeout);
  void EndGroupAndReap();
  void CloseFds();

  pid_t pid_ = -1;
  FileDescriptor answerFd_;   // read end of the helper's stdout
  FileDescriptor controlFd_;  // write end of the helper's stdin
  bool reaped_ = false;
  HelperExit exit_;
  std::string answer_;
};

}  // namespace kolvane
