// Every platform operation the game uses, under the names the game's code
// speaks: the drawing core (Canvas), the host (window, events, keys, pointer,
// present, sleep, dialog), the periodic timers, the numbered data files and
// the sound. No library type crosses this header. The start-up and the play
// loop (shell/) hold the whole Platform; the rooms below them are handed its
// narrow parts instead (canvas(), input(), frameLoop(), dialog(), sound(),
// fonts(), files()), each a header and a target of its own, so a room links and
// reaches only the parts it is given.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/sound_out.h"
#include "platform/draw/canvas.h"
#include "platform/draw/frame_size.h"
#include "platform/file_dialog.h"
#include "platform/files/data_files.h"
#include "platform/font_faces.h"
#include "platform/frame_loop.h"
#include "platform/game_sound.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "platform/keys_and_pointer.h"
#include "platform/timer_service.h"

namespace kolvane {

// Opens a face and makes it the canvas's font number (LoadFontFace in
// platform/text/font_face.h, which the game and its tests pass). kNoFonts
// leaves every font empty, so labels draw nothing: the level tool draws no
// labels and so links no font library.
using FontLoader = void (*)(Canvas& canvas, FontId font, std::string_view face, int points,
                            int flags, float verticalDpi);
inline constexpr FontLoader kNoFonts = nullptr;

class Platform : private KeysAndPointer,
                 private FrameLoop,
                 private FileDialog,
                 private GameSound,
                 private FontFaces {
 public:
  // Without a sound the game plays silently.
  Platform(Host& host, TimerService& timers, FontLoader fontLoader, SoundOut* sound = nullptr)
      : host_(host),
        timers_(timers),
        fonts_(fontLoader),
        sound_(sound != nullptr ? sound : &silence_) {}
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
  WindowEvent PollWindowEvent() override { return host_.PollWindowEvent(); }
  bool ScreenIsActive() { return host_.ScreenIsActive(); }
  void PresentFrame() override {
    canvas_.EndDrawing();
    const PixelBuffer& frame = canvas_.Frame();
    host_.PresentFrame(frame, &canvas_.Damage(), canvas_.Moved());
    canvas_.ForgetDamage();
    sound_->Service();
  }
  void Sleep(int milliseconds) override { host_.Sleep(milliseconds); }
  // Shutdown (platform/shutdown.h) on this platform.
  [[noreturn]] void Shutdown() override;

  // Keyboard and pointer.
  void ExamineKeys() override { keys_.Examine(host_); }
  bool KeyHeld(int scanCode) const override { return keys_.Held(scanCode); }
  bool KeyReleased(int scanCode) override { return keys_.Released(scanCode); }
  int PointerX() override { return host_.PointerX(); }
  int PointerY() override { return host_.PointerY(); }

  // Dialog.
  std::string AskOpenFile(std::string_view title, std::string_view initialName,
                          std::string_view filter, int filterIndex) override {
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
  void PlaySound(SoundId id) override { sound_->Play(id, SoundSender::kMainThread); }
  void PlaySoundFromClock(SoundId id) { sound_->Play(id, SoundSender::kClockThread); }
  void SetSoundMuted(bool muted) override { sound_->SetMuted(muted); }

  // Data files: the level files read them through files(); the end of the
  // game closes whatever is left open.
  void CloseAllDataFiles() { files_.CloseAll(); }

  // Fonts: the point size becomes pixels at 96 dpi on every display. The
  // whole game is laid out in pixels (labels sized to their buttons and
  // panels), so text must not grow with the display's DPI; a desktop that
  // scales is served by scaling the whole window instead (see the SDL host).
  static constexpr float kLayoutDpi = 96.0f;
  void LoadFontFace(FontId font, std::string_view face, int points, int flags = 0) override {
    if (fonts_ != kNoFonts) fonts_(canvas_, font, face, points, flags, kLayoutDpi);
  }

  // Sprites, quads and 2D drawing (see canvas.h).
  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }
  Host& host() { return host_; }
  DataFiles& files() { return files_; }

  // The narrow parts the rooms are handed: the keys of the frame's snapshot
  // and the pointer; a loop of frames of one's own; the open-file dialog; the
  // main thread's sound; opening fonts.
  KeysAndPointer& input() { return *this; }
  FrameLoop& frameLoop() { return *this; }
  FileDialog& dialog() { return *this; }
  GameSound& sound() { return *this; }
  FontFaces& fonts() { return *this; }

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
