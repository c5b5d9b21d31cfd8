// A loop of frames of its own, as the title menu runs one: the next window
// event, the keyboard's snapshot for the frame, presenting the frame and a
// pause after it, and the end of the game. Drawing goes to the Canvas, which
// is handed out beside this.
#pragma once

#include "platform/event_codes.h"

namespace kolvane {

class FrameLoop {
 public:
  virtual ~FrameLoop() = default;
  // One event, oldest first; kNoEvent when none waits.
  virtual WindowEvent PollWindowEvent() = 0;
  // Takes the keyboard's snapshot that KeysAndPointer reads until the next.
  virtual void ExamineKeys() = 0;
  // Shows the canvas's frame, paced to the display.
  virtual void PresentFrame() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // Ends the game as platform/shutdown.h says: timers stopped first, then
  // the window closed, then unwound to the entry point.
  [[noreturn]] virtual void Shutdown() = 0;
};

}  // namespace kolvane
