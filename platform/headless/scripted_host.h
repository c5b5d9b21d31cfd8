// A host that plays a test's script in-process, with no display. Events, key
// states, the pointer, the window's focus and the dialog's answers are set by
// the test, typically from onPresent, which runs after every presented frame
// with that frame's pixels. Pacing is skipped: each present moves the virtual
// clock on by kFrameMs and each sleep by its length, and an attached
// DrivenTimerService ticks when the virtual clock passes its deadlines.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/driven_timer_service.h"
#include "platform/host.h"

namespace kolvane {

class ScriptedHost : public Host {
 public:
  static constexpr int kFrameMs = 17;  // a present paced at just over 1/61 s

  struct DialogCall {
    std::string title, initialName, filter;
    int filterIndex = 0;
  };

  // --- The script ---
  std::deque<WindowEvent> events;         // taken one per poll, kNoEvent when empty
  bool active = true;                     // the window has the input focus
  KeySnapshot keys{};                     // keys down
  int pointerX = -1, pointerY = -1;       // client coordinates, -1 outside
  std::deque<std::string> dialogAnswers;  // AskOpenFile answers; "" when none left
  bool windowFails = false;               // OpenGameWindow fails ("no display")
  float dpi = 96.0f;
  DrivenTimerService* timers = nullptr;  // advanced by presents and sleeps
  // Presents and sleeps also take their time on the wall clock, for runs
  // against the real threaded timer.
  bool realSleeps = false;
  // Runs after each present; the count starts at 1 for the first frame.
  std::function<void(ScriptedHost&, const PixelBuffer& frame)> onPresent;
  // Runs when the game opens the dialog, before the answer is taken.
  std::function<void(ScriptedHost&)> onDialog;
  // A safety net for tests: after this many presents every poll reports a
  // close request, so a game that never ends still ends.
  long closeAfterPresents = 1'000'000;

  // --- What the game did ---
  long presents = 0;
  // What the last present was told of where the frame differs from the one
  // before (Host::PresentFrame), and whether it was told at all.
  std::vector<DamageRect> damage;
  bool toldDamage = false;
  long sleptMs = 0;
  int longestSleepMs = 0;
  bool windowOpen = false, screenOpen = false, windowClosed = false;
  int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
  std::string windowTitle;
  std::vector<DialogCall> dialogCalls;

  // Convenience for scripts.
  void Press(int scanCode) { keys[static_cast<size_t>(scanCode)] = true; }
  void Release(int scanCode) { keys[static_cast<size_t>(scanCode)] = false; }
  void MoveTo(int x, int y) { pointerX = x, pointerY = y; }
  void Queue(WindowEvent event) { events.push_back(event); }

  // --- Host ---
  bool OpenGameWindow(int x, int y, int width, int height, std::string_view title,
                      std::string& error) override;
  bool OpenScreenInWindow(int width, int height, std::string& error) override;
  void CloseWindow() override;
  WindowEvent PollWindowEvent() override;
  bool ScreenIsActive() override { return active; }
  bool ReadKeys(KeySnapshot& out) override;
  int PointerX() override { return pointerX; }
  int PointerY() override { return pointerY; }
  using Host::PresentFrame;
  void PresentFrame(const PixelBuffer& frame, const std::vector<DamageRect>* damage,
                    const FrameMove* move) override;
  void Sleep(int milliseconds) override;
  std::string AskOpenFile(std::string_view title, std::string_view initialName,
                          std::string_view filter, int filterIndex) override;
  float VerticalDpi() override { return dpi; }
};

}  // namespace kolvane
