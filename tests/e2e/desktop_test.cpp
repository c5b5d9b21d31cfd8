// The real game on the desktops players use: a window manager, a session
// bus, German and plain locales, a monitor that reports 96 to 192 dpi with
// the desktop's Xft.dpi to match, and Wayland compositors with and without
// an input seat. Each condition is one row of a table.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "tests/e2e/desktop_rig.h"
#include "tests/support/scripted_game.h"

namespace kolvane::e2e {
namespace {

using kolvane::testing::TempDir;

constexpr Rgb8 kPanelRed{118, 10, 10};  // the 5-pixel frame of every button and panel
constexpr int kFrameWidth = 5;
constexpr int kGameWidth = 800, kGameHeight = 600;
constexpr double kWindowSeconds = 20, kStepSeconds = 10;
constexpr auto kPoll = std::chrono::milliseconds(100);

struct Box {
  int x, y, width, height;
};
// Where the title menu shows its buttons and panels, in game pixels.
constexpr Box kButtons[] = {
    {300, 150, 200, 50}, {300, 270, 200, 50}, {300, 330, 200, 50}, {300, 400, 200, 50}};
constexpr Box kHelpPanel{100, 160, 600, 300};
constexpr Box kCreditsPanel{300, 90, 200, 400};
constexpr int kHilfeX = 400, kHilfeY = 295, kCreditsX = 400, kCreditsY = 355;

// Frame pixels of the box that are not the panel red: a label that runs
// over its button or out of its panel shows here.
int DamagedFramePixels(const Screenshot& s, const Box& b) {
  int damaged = 0;
  for (int y = b.y; y < b.y + b.height; ++y) {
    for (int x = b.x; x < b.x + b.width; ++x) {
      const bool onFrame = x < b.x + kFrameWidth || x >= b.x + b.width - kFrameWidth ||
                           y < b.y + kFrameWidth || y >= b.y + b.height - kFrameWidth;
      if (onFrame && !(s.At(x, y) == kPanelRed)) ++damaged;
    }
  }
  return damaged;
}

bool FrameIntact(const Screenshot& s, const Box& b) {
  return DamagedFramePixels(s, b) == 0;
}

bool MenuIntact(const Screenshot& s) {
  return std::all_of(std::begin(kButtons), std::end(kButtons),
                     [&](const Box& b) { return FrameIntact(s, b); });
}

// The game's own 800 x 600 picture in a window scaled by `factor`: every
// block of factor x factor window pixels must be one colour.
std::optional<Screenshot> Unscaled(const Screenshot& shot, int factor, std::string& why) {
  Screenshot picture(kGameWidth, kGameHeight);
  for (int y = 0; y < kGameHeight; ++y) {
    for (int x = 0; x < kGameWidth; ++x) {
      const Rgb8 c = shot.At(x * factor, y * factor);
      for (int k = 0; k < factor * factor; ++k) {
        if (!(shot.At(x * factor + k % factor, y * factor + k / factor) == c)) {
          why = "the block of game pixel " + std::to_string(x) + "," + std::to_string(y) +
                " is not one colour";
          return std::nullopt;
        }
      }
      picture.Set(x, y, static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
    }
  }
  return picture;
}

void SaveForLooking(const Screenshot& shot, const std::string& log) {
  SaveArtifacts(::testing::UnitTest::GetInstance()->current_test_info()->name(), &shot, log);
}

// The environment a player's session gives the game: its own HOME, the
// session bus, the locale (German from the private folder).
std::map<std::string, std::string> SessionEnvironment(const TempDir& temp,
                                                      const std::string& locale) {
  const std::string home = temp.File("home");
  std::filesystem::create_directories(home);
  std::map<std::string, std::string> env = {{"HOME", home},
                                            {"XDG_CONFIG_HOME", home + "/.config"},
                                            {"XDG_DATA_HOME", home + "/.local/share"},
                                            {"XDG_CACHE_HOME", home + "/.cache"},
                                            {"NO_AT_BRIDGE", "1"},
                                            {"LANG", locale},
                                            {"LC_ALL", locale}};
  if (locale.rfind("de_DE", 0) == 0) env["LOCPATH"] = PrivateLocales();
  return env;
}

// ---------------------------------------------------------------------------
// X11 desktops: window manager, DPI, locale, session bus.

struct Desktop {
  const char* name;
  WindowManager manager;
  int dpi;  // what the monitor reports and the desktop's Xft.dpi
  const char* locale;
  int factor;  // the window's scale that follows
  // An X extension the display lacks: without RENDER the game scales the
  // frame itself instead of having the server do it.
  const char* withoutExtension = "";
};

// Every window manager must leave out what a fixed-size window cannot do.
// openbox offers minimise and full screen to every normal window whatever
// its hints say; xfwm4 follows the hints and leaves out minimise too.
std::vector<std::string> ForbiddenActions(WindowManager manager) {
  std::vector<std::string> forbidden = {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                        "_NET_WM_ACTION_MAXIMIZE_VERT"};
  if (manager == WindowManager::kXfwm4) forbidden.push_back("_NET_WM_ACTION_MINIMIZE");
  return forbidden;
}

void PrintTo(const Desktop& desktop, std::ostream* out) {
  *out << desktop.name;
}

class RealDesktop : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    const Desktop& desktop = GetParam();
    // Room for the window at twice the game's size and a window frame.
    server_ = std::make_unique<RigXServer>(2048, 1536, desktop.dpi, temp_.File("x.log"),
                                           desktop.withoutExtension);
    ASSERT_TRUE(server_->Running()) << "no X server: " << ReadFile(temp_.File("x.log"));
    display_ = server_->display();
    ASSERT_TRUE(LoadXResources(display_, "Xft.dpi:\t" + std::to_string(desktop.dpi) + "\n"));
    bus_ = std::make_unique<SessionBus>(temp_.path().string());
    ASSERT_TRUE(bus_->Running()) << "no session bus";
    env_ = SessionEnvironment(temp_, desktop.locale);
    env_["DISPLAY"] = display_;
    env_["DBUS_SESSION_BUS_ADDRESS"] = bus_->address();
    if (env_.count("LOCPATH")) {
      ASSERT_FALSE(env_["LOCPATH"].empty()) << "no de_DE.UTF-8";
    }
    std::string why;
    manager_ = StartWindowManager(desktop.manager, env_, temp_.File("wm.log"), why);
    ASSERT_TRUE(desktop.manager == WindowManager::kNone || manager_) << why;
    // SDL asks RandR first, and Xvfb's RandR output has no size; without
    // RandR SDL takes the screen's size in millimetres, which -dpi set.
    env_["SDL_VIDEO_X11_XRANDR"] = "0";
    env_["GDK_BACKEND"] = "x11";
  }

  void TearDown() override {
    if (HasFailure() && lastShot_) SaveForLooking(*lastShot_, Log());
  }

  void StartGame() {
    game_ = std::make_unique<Child>(std::vector<std::string>{KOLVANE_GAME_BINARY}, env_,
                                    KOLVANE_SOURCE_DIR, temp_.File("game.log"));
    client_ = std::make_unique<XClient>(display_);
  }

  // The DPI the game's host reads from this display.
  double ReportedDpi() {
    Child probe({KOLVANE_DPI_PROBE}, env_, "", temp_.File("probe.log"));
    if (!probe.WaitExit(Seconds(kStepSeconds))) return 0;
    return std::atof(ReadFile(temp_.File("probe.log")).c_str());
  }

  // The game's own picture, read from the screen and scaled back.
  std::optional<Screenshot> Picture(std::string& why) {
    const int f = GetParam().factor;
    auto shot = client_->Capture(window_, kGameWidth * f, kGameHeight * f);
    if (!shot) {
      why = "no screenshot";
      return std::nullopt;
    }
    lastShot_ = shot;
    return Unscaled(*shot, f, why);
  }

  bool WaitForPicture(const std::function<bool(const Screenshot&)>& check, std::string& why) {
    return WaitUntil(
        [&] {
          auto picture = Picture(why);
          return picture && check(*picture);
        },
        kStepSeconds, kPoll);
  }

  void Click(int x, int y, int button) {
    const int f = GetParam().factor;
    int ox = 0, oy = 0;
    client_->WindowOrigin(window_, ox, oy);
    RunTool({"xdotool", "mousemove", "--sync", std::to_string(ox + x * f + f / 2),
             std::to_string(oy + y * f + f / 2), "click", std::to_string(button)},
            {{"DISPLAY", display_}});
    MovePointerAway();
  }

  // Off the frames, so that the menu's pointer covers none of them.
  void MovePointerAway() {
    const int f = GetParam().factor;
    int ox = 0, oy = 0;
    client_->WindowOrigin(window_, ox, oy);
    RunTool({"xdotool", "mousemove", "--sync", std::to_string(ox + 20 * f),
             std::to_string(oy + 20 * f)},
            {{"DISPLAY", display_}});
  }

  std::string Log() const { return ReadFile(temp_.File("game.log")); }

  TempDir temp_;
  std::unique_ptr<RigXServer> server_;
  std::string display_;
  std::unique_ptr<SessionBus> bus_;
  std::unique_ptr<Child> manager_;
  std::map<std::string, std::string> env_;
  std::unique_ptr<Child> game_;
  std::unique_ptr<XClient> client_;
  XWindowId window_ = 0;
  std::optional<Screenshot> lastShot_;
};

TEST_P(RealDesktop, MenuAndPanelsStayIntactInAWindowScaledByTheDesktop) {
  const Desktop& desktop = GetParam();
  // The display must really report the monitor's DPI, or this test would
  // prove nothing about fonts that follow it.
  EXPECT_NEAR(ReportedDpi(), desktop.dpi, 1.0) << "the display does not report its DPI";

  StartGame();
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto found = FindClientWindow(display_, "KOLVANE");
        if (found) window_ = *found;
        return found.has_value() || game_->WaitExit(Seconds(0)).has_value();
      },
      kWindowSeconds, kPoll))
      << "no game window. " << Log();
  ASSERT_NE(window_, 0u) << "the game ended: " << Log();
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(client_->WindowRect(window_, x, y, width, height));
  EXPECT_EQ(width, kGameWidth * desktop.factor);
  EXPECT_EQ(height, kGameHeight * desktop.factor);

  MovePointerAway();
  std::string why;
  ASSERT_TRUE(WaitForPicture(MenuIntact, why)) << "no intact title menu: " << why;
  // The menu is drawn anew every frame: a second look sees the same frames.
  auto menu = Picture(why);
  ASSERT_TRUE(menu) << why;
  for (const Box& button : kButtons)
    EXPECT_EQ(DamagedFramePixels(*menu, button), 0) << "button at y " << button.y;

  // The clicks land where the player sees the buttons: positions are divided
  // back into game pixels.
  Click(kHilfeX, kHilfeY, 1);
  EXPECT_TRUE(WaitForPicture([](const Screenshot& s) { return FrameIntact(s, kHelpPanel); }, why))
      << "the help panel's frame is not intact: " << why;
  Click(kHilfeX, kHilfeY, 3);
  EXPECT_TRUE(WaitForPicture(MenuIntact, why)) << why;
  Click(kCreditsX, kCreditsY, 1);
  EXPECT_TRUE(
      WaitForPicture([](const Screenshot& s) { return FrameIntact(s, kCreditsPanel); }, why))
      << "the credits panel's frame is not intact: " << why;
  Click(kCreditsX, kCreditsY, 3);

  if (desktop.manager != WindowManager::kNone) {
    const auto actions = AllowedActions(display_, window_);
    const auto offers = [&](const std::string& action) {
      return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    EXPECT_TRUE(offers("_NET_WM_ACTION_MOVE")) << ::testing::PrintToString(actions);
    EXPECT_TRUE(offers("_NET_WM_ACTION_CLOSE")) << ::testing::PrintToString(actions);
    for (const std::string& action : ForbiddenActions(desktop.manager))
      EXPECT_FALSE(offers(action)) << action << " in " << ::testing::PrintToString(actions);
  }

  client_->SendCloseRequest(window_);
  const auto status = game_->WaitExit(Seconds(kStepSeconds));
  ASSERT_TRUE(status.has_value()) << "the game did not end on the close request";
  EXPECT_EQ(*status, 0) << Log();
}

const Desktop kDesktops[] = {
    {"openbox_96dpi_German", WindowManager::kOpenbox, 96, "de_DE.UTF-8", 1},
    {"openbox_120dpi_C", WindowManager::kOpenbox, 120, "C.UTF-8", 1},
    {"xfwm4_144dpi_German", WindowManager::kXfwm4, 144, "de_DE.UTF-8", 1},
    {"xfwm4_192dpi_C", WindowManager::kXfwm4, 192, "C.UTF-8", 2},
    {"openbox_192dpi_German", WindowManager::kOpenbox, 192, "de_DE.UTF-8", 2},
    {"bare_100dpi_German", WindowManager::kNone, 100, "de_DE.UTF-8", 1},
    {"openbox_192dpi_C_noRender", WindowManager::kOpenbox, 192, "C.UTF-8", 2, "RENDER"},
};

INSTANTIATE_TEST_SUITE_P(Desktops, RealDesktop, ::testing::ValuesIn(kDesktops),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------
// Wayland: weston headless (no input seat) with Xwayland, and weston nested
// in X (its seat is the X keyboard and pointer).

enum class Outcome { kWindowOnX, kNativeWindow, kTitleBarMovesAndCloses, kRefuses };

struct WaylandDesktop {
  const char* name;
  bool seat;      // weston nested in X, with that display's input as its seat
  bool xwayland;  // DISPLAY names an Xwayland on the compositor
  const char* sdlDriver;
  Outcome outcome;
};

void PrintTo(const WaylandDesktop& desktop, std::ostream* out) {
  *out << desktop.name;
}

class OnWayland : public ::testing::TestWithParam<WaylandDesktop> {};

// The title bar SDL gets from libdecor's plugin on a native Wayland window
// (weston's desktop shell draws none itself): a dark bar of 24 rows right
// above the game's frame, the title in light letters, the close box at its
// right end. Without the plugin those rows show the desktop behind.
constexpr int kTitleBarHeight = 24;
constexpr int kCloseBoxFromRight = 16, kCloseBoxFromBottom = 12;
constexpr double kTitleBarDarkShare = 0.8;  // the rest: the letters and the boxes
constexpr int kTitleLetterPixels = 20;
constexpr int kMoveX = 100, kMoveY = 50;  // how far the bar is dragged

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

// Where the game's frame (its pixel 0, 0) lies in the shot: found by the
// "Neues Spiel" button's frame, the first unbroken one of its size.
std::optional<Point> GameOrigin(const Screenshot& s) {
  const Box& button = kButtons[0];
  for (int y = 0; y + button.height <= s.height(); ++y)
    for (int x = 0; x + button.width <= s.width(); ++x)
      if (s.At(x, y) == kPanelRed && FrameIntact(s, {x, y, button.width, button.height}))
        return Point{x - button.x, y - button.y};
  return std::nullopt;
}

// Whether the rows above the game's frame are a title bar, and if not, why.
std::string TitleBarMissing(const Screenshot& s, Point origin) {
  if (origin.y < kTitleBarHeight) return "the frame's top is too near the screen's";
  int dark = 0, light = 0, all = 0;
  for (int y = origin.y - kTitleBarHeight; y < origin.y; ++y) {
    for (int x = origin.x; x < origin.x + kGameWidth && x < s.width(); ++x, ++all) {
      const Rgb8 c = s.At(x, y);
      dark += c.r < 40 && c.g < 40 && c.b < 40;
      light += c.r > 200 && c.g > 200 && c.b > 200;
    }
  }
  if (dark < kTitleBarDarkShare * all)
    return "only " + std::to_string(dark) + " of " + std::to_string(all) +
           " pixels above the frame are dark";
  if (light < kTitleLetterPixels) return "no title written in the bar";
  return "";
}

// Presses the left button at `from` on the X display, drags by (dx, dy) in
// small steps, as a hand does, and lets go. The pointer first leaves the
// nested compositor's window (`outside`) and comes back in, so that the
// compositor takes it as entering at `from`.
void Drag(const std::string& display, Point outside, Point from, int dx, int dy) {
  const std::map<std::string, std::string> env = {{"DISPLAY", display}};
  RunTool({"xdotool", "mousemove", "--sync", std::to_string(outside.x), std::to_string(outside.y)},
          env);
  RunTool({"xdotool", "mousemove", "--sync", std::to_string(from.x), std::to_string(from.y)}, env);
  RunTool({"xdotool", "sleep", "0.2"}, env);
  RunTool({"xdotool", "mousedown", "1"}, env);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i)
    RunTool({"xdotool", "mousemove", std::to_string(from.x + dx * i / kSteps),
             std::to_string(from.y + dy * i / kSteps)},
            env);
  RunTool({"xdotool", "mouseup", "1"}, env);
}

TEST_P(OnWayland, NeverCrashesAndRunsWhereAWindowCanOpen) {
  const WaylandDesktop& c = GetParam();
  TempDir temp;
  const std::string runtime = temp.File("runtime");
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);

  std::unique_ptr<RigXServer> host;  // for a nested compositor and to look at it
  if (c.seat) {
    host = std::make_unique<RigXServer>(1280, 1024, 96, temp.File("x.log"));
    ASSERT_TRUE(host->Running()) << ReadFile(temp.File("x.log"));
  }
  Weston weston(runtime, host ? host->display() : "", temp.File("weston.log"));
  ASSERT_TRUE(weston.Running()) << "weston did not start: " << ReadFile(temp.File("weston.log"));
  std::unique_ptr<RigXwayland> xwayland;
  if (c.xwayland) {
    xwayland = std::make_unique<RigXwayland>(runtime, weston.socket(), temp.File("xwayland.log"));
    ASSERT_TRUE(xwayland->Running()) << ReadFile(temp.File("xwayland.log"));
  }

  auto env = SessionEnvironment(temp, "C.UTF-8");
  env["XDG_RUNTIME_DIR"] = runtime;
  env["WAYLAND_DISPLAY"] = weston.socket();
  env["DISPLAY"] = xwayland ? xwayland->display() : "";  // empty: as good as unset
  if (c.sdlDriver[0] != '\0') env["SDL_VIDEODRIVER"] = c.sdlDriver;
  Child game({KOLVANE_GAME_BINARY}, env, KOLVANE_SOURCE_DIR, temp.File("game.log"));
  const auto log = [&] { return ReadFile(temp.File("game.log")); };

  switch (c.outcome) {
    case Outcome::kRefuses: {
      const auto status = game.WaitExit(Seconds(kWindowSeconds));
      ASSERT_TRUE(status.has_value()) << "the game did not end";
      EXPECT_EQ(*status, 1) << log();
      const std::string said = log();
      EXPECT_EQ(said.rfind("kolvane: cannot open the game window: ", 0), 0u) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line only: " << said;
      return;
    }
    case Outcome::kWindowOnX: {
      std::optional<XWindowId> window;
      EXPECT_TRUE(WaitUntil(
          [&] {
            window = FindClientWindow(xwayland->display(), "KOLVANE");
            return window.has_value() || game.WaitExit(Seconds(0)).has_value();
          },
          kWindowSeconds, kPoll));
      ASSERT_TRUE(window.has_value()) << "no window on Xwayland: " << log();
      XClient x(xwayland->display());
      x.SendCloseRequest(*window);
      break;
    }
    case Outcome::kNativeWindow:
    case Outcome::kTitleBarMovesAndCloses: {
      // The compositor shows the game in its own window on the X display.
      XClient x(host->display());
      const XWindowId root = RootWindowOf(host->display());
      std::optional<Screenshot> shot;
      const bool shown = WaitUntil(
          [&] {
            shot = x.Capture(root, 1280, 1024);
            int red = 0;
            for (int y = 0; shot && y < shot->height(); ++y)
              for (int px = 0; px < shot->width(); ++px) red += shot->At(px, y) == kPanelRed;
            // Four button frames hold 4 x 2,300 frame pixels.
            return red >= 4 * 2300 || game.WaitExit(Seconds(0)).has_value();
          },
          kWindowSeconds, kPoll);
      if (!shown && shot) SaveForLooking(*shot, log());
      ASSERT_FALSE(game.WaitExit(Seconds(0)).has_value()) << "the game ended: " << log();
      EXPECT_TRUE(shown) << "no title menu in the compositor's window";
      if (c.outcome == Outcome::kNativeWindow) {
        ::kill(game.pid(), SIGTERM);  // SDL turns it into a close request
        break;
      }
      ASSERT_TRUE(shown && shot);
      const std::optional<Point> origin = GameOrigin(*shot);
      ASSERT_TRUE(origin.has_value()) << "no \"Neues Spiel\" button found";
      const std::string missing = TitleBarMissing(*shot, *origin);
      if (!missing.empty()) SaveForLooking(*shot, log());
      ASSERT_EQ(missing, "") << "no title bar (is libdecor-0-plugin-1-cairo installed?)";

      // Dragged by its bar, the window follows the pointer; the move keeps it
      // on weston's 1024 x 768 output, whichever way it has room.
      const int dx = origin->x + kGameWidth + kMoveX <= 1024 ? kMoveX : -kMoveX;
      const Box& button = kButtons[0];  // found again after the move
      const int dy = origin->y + kMoveY + button.y + button.height <= 768 ? kMoveY : -kMoveY;
      Drag(host->display(), {1024 + 100, 768 + 100},
           {origin->x + kGameWidth / 4, origin->y - kTitleBarHeight / 2}, dx, dy);
      const Point moved{origin->x + dx, origin->y + dy};
      std::optional<Point> now;
      const bool followed = WaitUntil(
          [&] {
            shot = x.Capture(root, 1280, 1024);
            now = shot ? GameOrigin(*shot) : std::nullopt;
            return now == moved;
          },
          kStepSeconds, kPoll);
      if (!followed && shot) SaveForLooking(*shot, log());
      ASSERT_TRUE(followed) << "the window at (" << origin->x << ", " << origin->y
                            << ") did not move by (" << dx << ", " << dy << "); it is at "
                            << (now ? std::to_string(now->x) + ", " + std::to_string(now->y)
                                    : std::string("no place found"));
      EXPECT_EQ(TitleBarMissing(*shot, moved), "") << "the bar did not move with the window";

      // Its close box ends the game as a close request does, with 0.
      RunTool({"xdotool", "mousemove", "--sync",
               std::to_string(moved.x + kGameWidth - kCloseBoxFromRight),
               std::to_string(moved.y - kCloseBoxFromBottom), "click", "1"},
              {{"DISPLAY", host->display()}});
      break;
    }
  }
  const auto status = game.WaitExit(Seconds(kStepSeconds));
  ASSERT_TRUE(status.has_value()) << "the game did not end";
  EXPECT_EQ(*status, 0) << log();
}

const WaylandDesktop kWaylandDesktops[] = {
    {"HeadlessWithXwayland", false, true, "", Outcome::kWindowOnX},
    {"HeadlessWithXwaylandSdlAsksForWayland", false, true, "wayland", Outcome::kWindowOnX},
    {"HeadlessWithoutSeatOrX", false, false, "", Outcome::kRefuses},
    {"HeadlessWithoutSeatOrXSdlAsksForWayland", false, false, "wayland", Outcome::kRefuses},
    {"NestedWithSeatNoX", true, false, "", Outcome::kNativeWindow},
    {"NestedWithSeatNoXTitleBar", true, false, "", Outcome::kTitleBarMovesAndCloses},
};

INSTANTIATE_TEST_SUITE_P(Compositors, OnWayland, ::testing::ValuesIn(kWaylandDesktops),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kolvane::e2e
