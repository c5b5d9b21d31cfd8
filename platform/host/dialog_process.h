// The dialog helper as a child process: started without a shell from an
// argv and a complete environment, its answer read from a pipe on its
// stdout, and a second pipe on its stdin that tells it to go: the helper
// closes its dialog when that pipe closes, which also happens by itself
// when the game dies. Used by RunOpenFileDialog; tests run small stand-in
// programs through it.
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
  ~DialogProcess();  // ends and reaps a helper that still runs
  DialogProcess(const DialogProcess&) = delete;
  DialogProcess& operator=(const DialogProcess&) = delete;

  // Starts launch.argv[0] (a path; PATH is not searched) with exactly
  // launch.env. Signals are at their defaults in the helper and no other
  // descriptor of the game reaches it. False with the reason when it could
  // not be started.
  bool Start(const DialogLaunch& launch, std::string& error);

  // Waits at most timeout for the helper to write or close its answer pipe
  // and takes what it wrote. True once the pipe is closed: the helper is
  // done (or dead) and Finish will not wait long.
  bool Poll(std::chrono::milliseconds timeout);

  // Asks the helper to close its dialog and end, and kills it when it has
  // not ended within grace. Finish then reports how it ended.
  void Cancel(std::chrono::milliseconds grace);

  // Waits for the helper's end and says how it ended.
  HelperExit Finish();

  const std::string& answer() const { return answer_; }

 private:
  bool WaitFor(std::chrono::milliseconds timeout);
  void CloseFds();

  pid_t pid_ = -1;
  FileDescriptor answerFd_;   // read end of the helper's stdout
  FileDescriptor controlFd_;  // write end of the helper's stdin
  bool reaped_ = false;
  HelperExit exit_;
  std::string answer_;
};

}  // namespace kolvane
