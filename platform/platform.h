// Every platform operation the game uses, under the names the game's code
// speaks. The game sees only this class: the drawing core (Canvas), the host
// (window, events, keys, pointer, present, sleep, dialog), the periodic timers
// the numbered data files and the sound. No library type crosses this header.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/sound_out.h"
#include "platform/draw/canvas.h"
#include "platform/draw/frame_size.h"
#include "platform/files/data_files.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "platform/timer_service.h"

namespace kolvane {

// Opens a face and makes it the canvas's font number (LoadFontFace in
// platform/text/font_face.h, which the game and its tests pass). kNoFonts
// leaves every font empty, so labels draw nothing: the level tool draws no
// labels and so links no font library.
using FontLoader = void (*)(Canvas& canvas, FontId font, std::string_view face, int points,
                            int flags, float verticalDpi);
inline constexpr FontLoader kNoFonts = nullptr;

class Platform {
 public:
  // Without a sound the game plays silently.
  Platform(Host& host, TimerService& timers, FontLoader fonts, SoundOut* sound = nullptr)
      : host_(host), timers_(timers), fonts_(fonts), sound_(sound != nullptr ? sound : &silence_) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Window and screen.
  // The game has one window, so no call names it.
  bool OpenGameWindow(int x, int y, int width, int height, std::string_view title,
                      std::string& error) {
    return host_.OpenGameWindow(x, y, width, height, title, error);
  }
  bool OpenScreenInWindow(int width, int height, std::string& error) {
    return host_.OpenScreenInWindow(width, height, error);
  }
  void CloseWindow() { host_.CloseWindow(); }
  WindowEvent PollWindowEvent() { return host_.PollWindowEvent(); }
  bool ScreenIsActive() { return host_.ScreenIsActive(); }
  void PresentFrame() {
    canvas_.EndDrawing();
    const PixelBuffer& frame = canvas_.Frame();
    host_.PresentFrame(frame, &canvas_.Damage());
    canvas_.ForgetDamage();
    sound_->Service();
  }
  void Sleep(int milliseconds) { host_.Sleep(milliseconds); }

  // Keyboard and pointer.
  void ExamineKeys() { keys_.Examine(host_); }
  bool KeyHeld(int scanCode) const { return keys_.Held(scanCode); }
  bool KeyReleased(int scanCode) { return keys_.Released(scanCode); }
  int PointerX() { return host_.PointerX(); }
  int PointerY() { return host_.PointerY(); }

  // Dialog.
  std::string AskOpenFile(std::string_view title, std::string_view initialName,
                          std::string_view filter, int filterIndex) {
    return host_.AskOpenFile(title, initialName, filter, filterIndex);
  }

  // Timers.
  int StartTickTimer(TimerId id, int periodMs, TickCallback callback) {
    return timers_.StartTickTimer(id, periodMs, std::move(callback));
  }
  int StopTickTimer(TimerId id) { return timers_.StopTickTimer(id); }
  void ShutdownTimers() { timers_.Shutdown(); }

  // Sound: PlaySound from the main thread, PlaySoundFromClock from the
  // clock's tick only; neither waits for anything.
  void PlaySound(SoundId id) { sound_->Play(id, SoundSender::kMainThread); }
  void PlaySoundFromClock(SoundId id) { sound_->Play(id, SoundSender::kClockThread); }
  void SetSoundMuted(bool muted) { sound_->SetMuted(muted); }

  // Data files.
  bool OpenDataFile(int file, std::string_view path) { return files_.OpenDataFile(file, path); }
  int32_t ReadDataInt32(int file) { return files_.ReadDataInt32(file); }
  void CloseDataFile(int file) { files_.CloseDataFile(file); }
  void CloseAllDataFiles() { files_.CloseAll(); }

  // Fonts: the point size becomes pixels at 96 dpi on every display. The
  // whole game is laid out in pixels (labels sized to their buttons and
  // panels), so text must not grow with the display's DPI; a desktop that
  // scales is served by scaling the whole window instead (see the SDL host).
  static constexpr float kLayoutDpi = 96.0f;
  void LoadFontFace(FontId font, std::string_view face, int points, int flags = 0) {
    if (fonts_ != kNoFonts) fonts_(canvas_, font, face, points, flags, kLayoutDpi);
  }

  // Sprites, quads and 2D drawing (see canvas.h).
  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }
  Host& host() { return host_; }
  DataFiles& files() { return files_; }

 private:
  Host& host_;
  TimerService& timers_;
  FontLoader fonts_;
  NoSound silence_;
  SoundOut* sound_;
  Canvas canvas_;
  KeyState keys_;
  DataFiles files_;
};

}  // namespace kolvane
