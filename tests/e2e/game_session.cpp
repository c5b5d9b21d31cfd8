#include "tests/e2e/game_session.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

namespace kolvane::e2e {

namespace {

constexpr const char* kGameTitle = "KOLVANE";
constexpr const char* kDialogTitlePart = "Level";
// The mouse nudge that shows a frame has read a key: a few pixels, back and forth.
constexpr int kNudgePixels = 3;
constexpr auto kPollInterval = std::chrono::milliseconds(40);
// A dialog has settled when its picture stays the same over this many polls
// in a row, which the blinking text cursor allows well within one blink.
constexpr int kSettledPolls = 3;

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
}

}  // namespace

GameSession::GameSession(const SessionOptions& options)
    : work_(std::filesystem::path(KOLVANE_E2E_WORK) / ("session-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(work_);
  // Should the X server go away, a request on its socket must fail the test
  // with a message, not end the test process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  if (!server_.Running()) return;
  client_ = std::make_unique<XClient>(server_.display());
  const std::string home = this->home();
  std::filesystem::create_directories(home);
  // A HOME of its own, so that nothing the desktop libraries keep there
  // reaches the user's, and the test can see whether anything was written.
  if (options.fillHome) options.fillHome(home);
  std::map<std::string, std::string> env = {{"DISPLAY", server_.display()},
                                            {"HOME", home},
                                            {"XDG_CONFIG_HOME", home + "/.config"},
                                            {"XDG_DATA_HOME", home + "/.local/share"},
                                            {"XDG_CACHE_HOME", home + "/.cache"},
                                            {"NO_AT_BRIDGE", "1"},
                                            {"GDK_BACKEND", "x11"},
                                            // No machine here has sound: SDL's silent
                                            // driver plays, so the game's log holds
                                            // only what the test is about.
                                            {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& [name, value] : options.env) env[name] = value;
  if (!options.resources.empty()) {
    const std::string file = temp_.File("resources");
    testing::WriteBytes(file,
                        std::vector<uint8_t>(options.resources.begin(), options.resources.end()));
    RunTool({"xrdb", "-nocpp", "-merge", file}, {{"DISPLAY", server_.display()}});
  }
  if (options.windowManager != WindowManager::kNone) {
    // The window manager keeps its own log and settings: HOME is the game's.
    std::map<std::string, std::string> managerEnv = {{"DISPLAY", server_.display()},
                                                     {"HOME", temp_.File("wm-home")}};
    std::filesystem::create_directories(temp_.File("wm-home"));
    manager_ =
        StartWindowManager(options.windowManager, managerEnv, temp_.File("wm.log"), managerWhy_);
    if (!manager_) return;
  }
  std::vector<std::string> argv = options.launcher;
  argv.push_back(options.game.empty() ? std::string(KOLVANE_GAME_BINARY) : options.game);
  game_ = std::make_unique<Child>(argv, env, KOLVANE_SOURCE_DIR, temp_.File("game.log"));
}

GameSession::~GameSession() {
  if (game_) game_->Stop(Seconds(2));
  std::error_code ignored;
  std::filesystem::remove_all(work_, ignored);
}

bool GameSession::Start(std::string& why) {
  if (!server_.Running() || !client_ || !client_->Connected()) {
    why = "Xvfb did not start";
    return false;
  }
  if (!game_) {
    why = managerWhy_.empty() ? "the game did not start" : managerWhy_;
    return false;
  }
  const auto end = After(kWindowSeconds);
  while (Clock::now() < end) {
    if (Locate()) {
      Focus();
      return true;
    }
    if (auto status = game_->WaitExit(Seconds(0))) {
      why =
          "the game exited with " + std::to_string(*status) + " before its window showed: " + Log();
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  why = "no game window within the deadline";
  return false;
}

bool GameSession::Locate() {
  if (window_ != 0 && client_->WindowOrigin(window_, originX_, originY_)) return true;
  // The first window under the title can be a short-lived one the libraries
  // make while the game starts; the game window is the one that stays.
  const auto found = client_->FindWindow(kGameTitle);
  if (!found || !client_->WindowOrigin(*found, originX_, originY_)) return false;
  window_ = *found;
  return true;
}

void GameSession::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunTool(argv, {{"DISPLAY", server_.display()}});
}

void GameSession::Focus() {
  Locate();
  FocusOn(window_);
}

void GameSession::FocusOn(XWindowId window) {
  Xdotool({"windowfocus", "--sync", std::to_string(window)});
}

void GameSession::MoveTo(int x, int y) {
  Locate();
  Xdotool({"mousemove", "--sync", std::to_string(originX_ + x), std::to_string(originY_ + y)});
}

void GameSession::Click(int x, int y, int button) {
  MoveTo(x, y);
  Xdotool({"click", std::to_string(button)});
}

// The X server hands the game the key press before the motion that follows
// it, and a frame reads the keyboard after it has taken the window's events
// and before it draws the pointer. So once a frame shows the pointer moved,
// that frame, or one before it, has read the key down. Should the pointer
// lie outside the game's screen, where the game draws none, the key is
// released at the deadline.
void GameSession::Key(const std::string& name) {
  const std::optional<Screenshot> before = Shot();
  Xdotool({"keydown", name});
  Xdotool({"mousemove_relative", "--sync", "--", std::to_string(kNudgePixels), "0"});
  if (before) WaitFor([&](const Screenshot& s) { return !s.SameAs(*before); });
  Xdotool({"keyup", name});
  Xdotool({"mousemove_relative", "--sync", "--", std::to_string(-kNudgePixels), "0"});
}

void GameSession::KeyDown(const std::string& name) {
  Xdotool({"keydown", name});
}

void GameSession::KeyUp(const std::string& name) {
  Xdotool({"keyup", name});
}

void GameSession::TypeText(const std::string& text) {
  Xdotool({"type", "--delay", "20", text});
}

std::optional<Screenshot> GameSession::Shot() {
  if (!Locate()) return std::nullopt;
  return client_->Capture(window_, kScreenWidth, kScreenHeight);
}

bool GameSession::WaitFor(const std::function<bool(const Screenshot&)>& check, double seconds) {
  const auto end = After(seconds);
  for (;;) {
    lastShot = Shot();
    if (lastShot && check(*lastShot)) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool GameSession::WaitStill(double still, double seconds) {
  const auto end = After(seconds);
  std::optional<Screenshot> first;
  Clock::time_point since = Clock::now();
  for (;;) {
    lastShot = Shot();
    if (!lastShot || !first || !lastShot->SameAs(*first)) {
      first = lastShot;
      since = Clock::now();
    } else if (Clock::now() - since >= Seconds(still)) {
      return true;
    }
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool GameSession::StillFor(const Screenshot& reference, double seconds) {
  const auto end = After(seconds);
  for (;;) {
    lastShot = Shot();
    if (!lastShot || !lastShot->SameAs(reference)) return false;
    if (Clock::now() >= end) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool GameSession::WaitForPixel(int x, int y, Rgb8 colour, double seconds) {
  return WaitFor([&](const Screenshot& s) { return s.At(x, y) == colour; }, seconds);
}

std::optional<XWindowId> GameSession::WaitForDialog() {
  std::optional<XWindowId> dialog;
  WaitUntil([&] { return (dialog = client_->FindWindow(kDialogTitlePart)).has_value(); },
            kStepSeconds, kPollInterval);
  return dialog;
}

bool GameSession::DialogOpen() {
  return client_->FindWindow(kDialogTitlePart).has_value();
}

std::optional<Screenshot> GameSession::DialogShot(XWindowId dialog) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!client_->WindowRect(dialog, x, y, width, height)) return std::nullopt;
  return client_->Capture(dialog, width, height);
}

bool GameSession::WaitDialogSettled(XWindowId dialog, const std::optional<Screenshot>& before,
                                    double seconds) {
  const auto end = After(seconds);
  std::optional<Screenshot> previous;
  int samePolls = 0;
  for (;;) {
    std::optional<Screenshot> now = DialogShot(dialog);
    const bool changed = now && (!before || !now->SameAs(*before));
    samePolls = changed && previous && previous->SameAs(*now) ? samePolls + 1 : 0;
    if (samePolls >= kSettledPolls) return true;
    previous = changed ? std::move(now) : std::nullopt;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool GameSession::WaitFocusOn(XWindowId window, double seconds) {
  return WaitUntil([&] { return client_->FocusedWindow() == window; }, seconds, kPollInterval);
}

// Each step waits until the dialog shows it has taken the one before: the
// location entry open, then the typed path in it (and any completion the
// chooser offers for it), before the path is confirmed.
bool GameSession::AnswerDialog(const std::string& path) {
  const auto dialog = WaitForDialog();
  if (!dialog) return false;
  FocusOn(*dialog);
  const std::optional<Screenshot> beforeLocation = DialogShot(*dialog);
  Xdotool({"key", "ctrl+l"});
  // Where the entry is open already the key changes nothing to be seen; the
  // wait then ends at its deadline and the typing goes on.
  WaitDialogSettled(*dialog, beforeLocation);
  const std::optional<Screenshot> beforeTyping = DialogShot(*dialog);
  Xdotool({"key", "ctrl+a"});
  TypeText(path);
  if (!WaitDialogSettled(*dialog, beforeTyping)) return false;
  Xdotool({"key", "Return"});
  return WaitDialogClosed();
}

bool GameSession::WaitDialogClosed() {
  if (!WaitUntil([this] { return !DialogOpen(); }, kStepSeconds, kPollInterval)) return false;
  Focus();
  return true;
}

bool GameSession::CancelDialog() {
  const auto dialog = WaitForDialog();
  if (!dialog) return false;
  FocusOn(*dialog);
  Xdotool({"key", "Escape"});
  return WaitDialogClosed();
}

bool GameSession::PressInDialog(const std::string& keys) {
  const auto dialog = WaitForDialog();
  if (!dialog) return false;
  FocusOn(*dialog);
  Xdotool({"key", keys});
  return true;
}

void GameSession::LoseDisplay() {
  client_.reset();
  server_.Stop();
}

void GameSession::SendCloseRequest() {
  Locate();
  client_->SendCloseRequest(window_);
}

std::optional<int> GameSession::WaitExit(double seconds) {
  return game_->WaitExit(Seconds(seconds));
}

void GameSession::Signal(int signal) {
  ::kill(game_->pid(), signal);
}

pid_t GameSession::pid() const {
  return game_->pid();
}

bool GameSession::ScreenOrigin(int& x, int& y) {
  if (!Locate()) return false;
  x = originX_, y = originY_;
  return true;
}

std::string GameSession::Log() const {
  return ReadFile(temp_.File("game.log"));
}

bool GameSession::InProgressFolder(const std::filesystem::path& path) const {
  const std::string p = path.string();
  const std::string folder = progressFolder();
  if (p.rfind(folder + "/", 0) == 0 && path.parent_path() == folder) return true;
  // The folder itself or one above it, inside HOME.
  return p.size() > home().size() && folder.rfind(p, 0) == 0 &&
         (folder.size() == p.size() || folder[p.size()] == '/');
}

void GameSession::SaveArtifacts(const std::string& name) const {
  ::kolvane::e2e::SaveArtifacts(name, lastShot ? &*lastShot : nullptr, Log());
}

}  // namespace kolvane::e2e
