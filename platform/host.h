// The host: what the game needs from the desktop. The window, its events,
// the keyboard, the pointer, presenting the frame, sleeping and the open-file
// dialog. SdlHost (sdl_host.h) is the real one; ScriptedHost
// (scripted_host.h) plays a test's script in-process without a display.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/frame_damage.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/event_codes.h"

namespace kolvane {

// Up or down state of all 256 scan codes (PC set 1, extended keys + 128).
using KeySnapshot = std::array<bool, 256>;

class Host {
 public:
  virtual ~Host() = default;

  // Opens the fixed-size window with its inner area w x h and its outer
  // top-left corner at (x, y). On failure returns false and says why.
  virtual bool OpenGameWindow(int x, int y, int width, int height, std::string_view title,
                              std::string& error) = 0;
  // Prepares presenting a width x height frame into the window.
  virtual bool OpenScreenInWindow(int width, int height, std::string& error) = 0;
  virtual void CloseWindow() = 0;

  // One event, oldest first; kNoEvent when none waits.
  virtual WindowEvent PollWindowEvent() = 0;
  // True while the game window has the input focus.
  virtual bool ScreenIsActive() = 0;
  // Fills the snapshot; returns false (all up) while the window is not in front.
  virtual bool ReadKeys(KeySnapshot& keys) = 0;
  // Pointer in client coordinates; -1 on both axes when outside on either.
  virtual int PointerX() = 0;
  virtual int PointerY() = 0;

  // Waits until more than 1/61 s has passed since the previous present, then
  // shows the frame. The frame itself is left untouched. `damage`, when
  // given, holds the rectangles outside which the frame holds what it held at
  // the previous present (Canvas::Damage): only those are sent, and nothing
  // at all when it is empty. Without it the whole frame is sent. `move`,
  // when given, says the frame moved across before the rest of its damage
  // (Canvas::Moved): a host that can move what it shows sends only what
  // came after; any other sends the damage.
  virtual void PresentFrame(const PixelBuffer& frame, const std::vector<DamageRect>* damage,
                            const FrameMove* move) = 0;
  void PresentFrame(const PixelBuffer& frame, const std::vector<DamageRect>* damage) {
    PresentFrame(frame, damage, nullptr);
  }
  void PresentFrame(const PixelBuffer& frame) { PresentFrame(frame, nullptr, nullptr); }
  // Waits until the window shows the last frame presented, where the present
  // does not wait for that itself. For benchmarks that time a present until
  // drawn.
  virtual void WaitUntilPresented() {}
  virtual void Sleep(int milliseconds) = 0;

  // Modal open-file dialog; the full path, or empty when cancelled or failed.
  virtual std::string AskOpenFile(std::string_view title, std::string_view initialName,
                                  std::string_view filter, int filterIndex) = 0;

  // Vertical dots per inch the display reports, 96 when unknown. The game's
  // fonts deliberately do not follow it (Platform::LoadFontFace); the
  // real-desktop tests read it to see what a display they set up reports.
  virtual float VerticalDpi() = 0;
};

}  // namespace kolvane
