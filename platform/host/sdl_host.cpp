// The real host: one fixed-size SDL window that shows the game's frame 1:1,
// or enlarged on a scaled desktop (window_surface.h), the system events
// translated and queued for the game, the keyboard translated to PC scan
// codes, and the open-file dialog in its helper process.
#include "platform/host/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/event_codes.h"
#include "platform/files/data_paths.h"
#include "platform/host/desktop_scale.h"
#include "platform/host/dialog_runner.h"
#include "platform/host/event_queue.h"
#include "platform/host/frame_pacer.h"
#include "platform/host/quit_signals.h"
#include "platform/host/scan_codes.h"
#include "platform/host/sdl_window_id.h"
#include "platform/host/video_driver_choice.h"
#include "platform/host/wayland_seat.h"
#include "platform/host/window_surface.h"
#include "platform/host/x11_window_hints.h"
#include "platform/sdl_handles.h"

namespace kolvane {

namespace {

constexpr float kDefaultDpi = 96.0f;
// Displays report sizes in millimetres that are sometimes plainly wrong
// (projectors, virtual screens); a DPI outside this range is not believed.
constexpr float kMinPlausibleDpi = 48.0f, kMaxPlausibleDpi = 480.0f;

// How long to wait for a window manager to report the frame around the new
// window before placing it without knowing the frame.
constexpr auto kFrameReportWait = std::chrono::milliseconds(100);
constexpr int kPositionSettlePumps = 4;

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Only drivers that show a window on a desktop. Left to itself SDL falls back
// to its invisible offscreen driver when there is no display, and the game
// would run unseen instead of saying that it cannot open its window. Which
// one, and when the player's SDL_VIDEODRIVER gives way: video_driver_choice.h.
bool ChooseVisibleVideoDrivers(std::string& error) {
  const VideoDriverChoice choice =
      ChooseVideoDriver(ReadDesktopEnvironment(), WaylandCompositorHasSeat);
  if (choice.drivers.empty()) {
    error = choice.reason;
    return false;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.drivers.c_str(),
                          choice.overridesPlayer ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
  return true;
}

// The desktop's scale for a window on X11; a Wayland compositor scales the
// window itself.
int ScaleFactorFor(SDL_Window* window, int width, int height) {
  std::string resources;
  if (!ReadX11Resources(window, resources)) return 1;
  const char* gdkScale = std::getenv("GDK_SCALE");
  SDL_Rect screen{0, 0, 0, 0};
  SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen);
  const ScaleInputs inputs{resources, gdkScale != nullptr ? gdkScale : "", screen.w, screen.h};
  return DesktopScaleFactor(inputs, width, height);
}

std::string NoVideoReason() {
  std::string reason = SDL_GetError();
  if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) reason += " (DISPLAY is not set)";
  return reason;
}

class SdlHost final : public Host {
 public:
  explicit SdlHost(EventQueuePolicy policy) : events_(policy) {}
  ~SdlHost() override { CloseWindow(); }
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool OpenGameWindow(int x, int y, int width, int height, std::string_view title,
                      std::string& error) override;
  bool OpenScreenInWindow(int width, int height, std::string& error) override;
  void CloseWindow() override;
  WindowEvent PollWindowEvent() override;
  bool ScreenIsActive() override;
  bool ReadKeys(KeySnapshot& keys) override;
  int PointerX() override;
  int PointerY() override;
  using Host::PresentFrame;
  void PresentFrame(const PixelBuffer& frame, const std::vector<DamageRect>* damage,
                    const FrameMove* move) override;
  void WaitUntilPresented() override;
  void Sleep(int milliseconds) override;
  std::string AskOpenFile(std::string_view title, std::string_view initialName,
                          std::string_view filter, int filterIndex) override;
  float VerticalDpi() override;

 private:
  bool StartVideo(std::string& error);
  void PlaceOuterCorner(int x, int y);
  WindowEvent Translate(const SDL_Event& event) const;
  bool InsideScreen(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // A window position in frame pixels; negative (outside) stays negative.
  int ToFrame(int windowPixels) const { return windowPixels < 0 ? -1 : windowPixels / scale_; }
  bool PointerInside(int& x, int& y) const;
  bool ServiceWhileDialogOpen();

  bool videoStarted_ = false;
  WindowHandle window_;
  bool screenOpen_ = false;
  WindowSurface screen_;
  int width_ = 0, height_ = 0;  // the frame; the window's inner area is scale_ times that
  int scale_ = 1;
  EventQueue events_;
  FramePacer pacer_;
};

bool SdlHost::StartVideo(std::string& error) {
  if (videoStarted_) return true;
  if (!ChooseVisibleVideoDrivers(error)) return false;
  // A close request must only become event 16: nothing may end by itself.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The game's own handlers (quit_signals.h) take SIGINT and SIGTERM, and
  // SIGHUP beside them, which SDL's would not.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL would grab the pointer at every press and let go at every release,
  // each a round trip to the X server, during which every event that
  // arrives piles up in Xlib's queue: a storm of clicks then costs seconds
  // and megabytes. The game drags nothing, and the X server already keeps
  // a pressed button's events with the window.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // A windowed game has no business switching off the desktop's compositor.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = NoVideoReason();
    return false;
  }
  EndGameOnLostDisplay();
  videoStarted_ = true;
  // The frame is finished in memory and only copied out, so the window's
  // surface is the X server's own image (shared memory where offered). Left
  // to itself SDL would back that surface with an OpenGL texture, which on a
  // machine without a GPU means a software OpenGL stack: tens of megabytes
  // and a pool of busy threads for one copy per frame. SDL's Wayland driver
  // has no surface of its own and needs that texture.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game reads keys, never text. With text input on, an input method
  // (IBus, Fcitx) may take E, Space, C or Esc for its composing.
  SDL_StopTextInput();
  return true;
}

bool SdlHost::OpenGameWindow(int x, int y, int width, int height, std::string_view title,
                             std::string& error) {
  if (window_ != nullptr) CloseWindow();
  if (!StartVideo(error)) return false;
  // Not resizable: the window manager then offers neither a sizing border nor
  // a maximise box. The system cursor stays visible over the window.
  const std::string name(title);
  // A plain window: the frame goes to its surface, so no renderer ever asks
  // SDL to recreate it (which a window manager might place elsewhere). It
  // starts hidden, so that the window manager sees its final size and
  // manners when it first maps it.
  window_.reset(SDL_CreateWindow(name.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN));
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  width_ = width, height_ = height;
  OfferMoveAndCloseOnly(window_.get());
  scale_ = ScaleFactorFor(window_.get(), width, height);
  if (scale_ > 1) SDL_SetWindowSize(window_.get(), width * scale_, height * scale_);
  SDL_ShowWindow(window_.get());
  PlaceOuterCorner(x, y);
  SDL_RaiseWindow(window_.get());
  return true;
}

// The game names the outer corner; SDL positions the inner area. A window
// manager that follows the usual gravity rules already put the frame's
// corner where the window was created, leaving the inner area inside the
// frame; others put the inner area there, and the window then moves by the
// frame's size. Without a window manager there is no frame and nothing moves.
void SdlHost::PlaceOuterCorner(int x, int y) {
  if (!MayGetFrame(window_.get())) return;  // no window manager: the wait would be in vain
  int top = 0, left = 0, bottom = 0, right = 0;
  const auto giveUp = std::chrono::steady_clock::now() + kFrameReportWait;
  while (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0 ||
         (top == 0 && left == 0)) {
    if (std::chrono::steady_clock::now() >= giveUp) return;
    SDL_PumpEvents();
    SDL_Delay(5);
  }
  // The frame's size and the window's new position come in separate
  // messages; a few more pumps let the position catch up.
  for (int i = 0; i < kPositionSettlePumps; ++i) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
  int innerX = 0, innerY = 0;
  SDL_GetWindowPosition(window_.get(), &innerX, &innerY);
  if (innerX != x + left || innerY != y + top)
    SDL_SetWindowPosition(window_.get(), x + left, y + top);
}

bool SdlHost::OpenScreenInWindow(int width, int height, std::string& error) {
  if (window_ == nullptr) {
    error = "no window";
    return false;
  }
  screenOpen_ = OpenWindowSurface(window_.get(), width, height, scale_, screen_, error);
  return screenOpen_;
}

void SdlHost::CloseWindow() {
  screenOpen_ = false;
  screen_ = WindowSurface{};
  window_.reset();
  events_.Clear();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

WindowEvent SdlHost::Translate(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_QUIT:
      return kCloseRequest;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE ? kCloseRequest : kOtherEvent;
    case SDL_MOUSEMOTION:
      return kPointerMotion;
    case SDL_MOUSEBUTTONDOWN:
      if (!InsideScreen(ToFrame(event.button.x), ToFrame(event.button.y))) return kOtherEvent;
      if (event.button.button == SDL_BUTTON_LEFT) return kLeftButtonDown;
      if (event.button.button == SDL_BUTTON_RIGHT) return kRightButtonDown;
      return kOtherEvent;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) return kLeftButtonUpEvent;
      if (event.button.button == SDL_BUTTON_RIGHT) return kRightButtonUpEvent;
      return kOtherEvent;
    default:
      return kOtherEvent;
  }
}

// Events after which the display may show something else than the window's
// surface holds (a window uncovered without a compositor, for one), so the
// next present sends the whole frame.
bool ShowsAnew(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}

// Moves everything SDL has into the game's queue, where pointer motion is
// merged and a close request jumps ahead, then hands out the next event. A
// quit signal reads as a close request at every poll from its arrival on,
// so whichever loop polls next ends the game.
WindowEvent SdlHost::PollWindowEvent() {
  if (videoStarted_) {
    SDL_Event event;
    while (!QuitSignalArrived() && SDL_PollEvent(&event) != 0) {
      if (ShowsAnew(event)) screen_.sendEverything = true;
      events_.Push(Translate(event));
    }
  }
  if (QuitSignalArrived()) return kCloseRequest;
  return events_.Pop();
}

bool SdlHost::ScreenIsActive() {
  return window_ != nullptr && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool SdlHost::ReadKeys(KeySnapshot& keys) {
  if (!ScreenIsActive()) {
    keys.fill(false);
    return false;
  }
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  TranslateKeyboardState(state, count, keys);
  return true;
}

bool SdlHost::PointerInside(int& x, int& y) const {
  if (window_ == nullptr || SDL_GetMouseFocus() != window_.get()) return false;
  SDL_GetMouseState(&x, &y);
  x = ToFrame(x), y = ToFrame(y);
  return InsideScreen(x, y);
}

int SdlHost::PointerX() {
  int x = 0, y = 0;
  return PointerInside(x, y) ? x : -1;
}

int SdlHost::PointerY() {
  int x = 0, y = 0;
  return PointerInside(x, y) ? y : -1;
}

// The window's surface has no vertical sync; the pacer's 1/61 s wait alone
// sets the pace of the frames.
void SdlHost::PresentFrame(const PixelBuffer& frame, const std::vector<DamageRect>* damage,
                           const FrameMove* move) {
  pacer_.WaitForNextFrame();
  if (screenOpen_) ShowFrame(screen_, frame, damage, move);
}

void SdlHost::WaitUntilPresented() {
  if (screenOpen_) WaitUntilShown(screen_);
}

void SdlHost::Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// While the dialog is open the game window still answers the window
// manager (SDL replies to its pings as it reads the events), but the game
// draws nothing and takes no input: the dialog is modal. Input that reached
// the game window meanwhile is dropped. A close request, or a quit signal
// (quit_signals.h), closes the dialog and then reaches the game as event 16.
bool SdlHost::ServiceWhileDialogOpen() {
  if (QuitSignalArrived()) return true;  // the next poll reports the close
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (ShowsAnew(event)) screen_.sendEverything = true;
    if (Translate(event) == kCloseRequest) {
      events_.Push(kCloseRequest);
      return true;
    }
  }
  return false;
}

std::string SdlHost::AskOpenFile(std::string_view title, std::string_view initialName,
                                 std::string_view filter, int filterIndex) {
  const OpenFileRequest request{std::string(title), std::string(initialName), std::string(filter),
                                filterIndex, LevelsFolder()};
  if (!videoStarted_) return RunOpenFileDialog(request, DialogParent{}, QuitSignalArrived);
  std::string path = RunOpenFileDialog(request, DialogParentOf(window_.get()),
                                       [this] { return ServiceWhileDialogOpen(); });
  // Clicks that waited in SDL's queue as the dialog closed are dropped too.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  return path;
}

float SdlHost::VerticalDpi() {
  std::string ignored;
  if (!StartVideo(ignored)) return kDefaultDpi;
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, nullptr, nullptr, &dpi) != 0) return kDefaultDpi;
  if (dpi < kMinPlausibleDpi || dpi > kMaxPlausibleDpi) return kDefaultDpi;
  return dpi;
}

}  // namespace

std::unique_ptr<Host> MakeSdlHost(EventQueuePolicy policy) {
  return std::make_unique<SdlHost>(policy);
}

}  // namespace kolvane
