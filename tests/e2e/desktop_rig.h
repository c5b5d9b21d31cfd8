// The real-desktop rig: what a player's desktop has and a bare Xvfb lacks.
// An X server whose screen reports a real monitor's resolution, the desktop's
// Xft.dpi loaded with xrdb, a real window manager, a session bus, private
// locales, and weston (headless, or nested in X with an input seat) with
// Xwayland. Every server and daemon is a child of the test and ends with it.
//
// X display numbers come from the tests' range (TestDisplayRange in
// x_display.h, KOLVANE_E2E_DISPLAYS).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

namespace kolvane::e2e {

// Xvfb on a free number of the range. Its screen's size in
// millimetres follows from `dpi`, as a monitor's would; SDL reads it through
// the core protocol when told not to use RandR (Xvfb's RandR output reports
// no size at all).
class RigXServer {
 public:
  // `withoutExtension`, when not empty, is an X extension the server leaves
  // out (as a remote or older display lacks it).
  RigXServer(int width, int height, int dpi, const std::string& logPath,
             const std::string& withoutExtension = "");
  bool Running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

// Xwayland, as a client of a Wayland compositor, on a number of the range.
class RigXwayland {
 public:
  RigXwayland(const std::string& runtimeDir, const std::string& waylandSocket,
              const std::string& logPath);
  bool Running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

// Loads resources into the X server as a desktop's settings do (xrdb).
bool LoadXResources(const std::string& display, const std::string& resources);

enum class WindowManager { kNone, kOpenbox, kXfwm4 };
const char* NameOf(WindowManager manager);

// Starts the window manager and waits until it has taken the screen;
// nullptr for kNone, or when it did not come up (then `why` says so).
std::unique_ptr<Child> StartWindowManager(WindowManager manager,
                                          const std::map<std::string, std::string>& env,
                                          const std::string& logPath, std::string& why);

// A session bus of its own (dbus-daemon), its address for the clients.
class SessionBus {
 public:
  explicit SessionBus(const std::string& folder);
  bool Running() const { return !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  std::unique_ptr<Child> daemon_;
  std::string address_;
};

// A folder for LOCPATH holding de_DE.UTF-8, compiled once per test run with
// localedef (no root needed); empty when it cannot be made.
std::string PrivateLocales();

// weston with the headless backend (no input seat at all) or nested in an X
// display (its seat is that display's keyboard and pointer).
class Weston {
 public:
  Weston(const std::string& runtimeDir, const std::string& nestedInDisplay,
         const std::string& logPath);
  bool Running() const { return running_; }
  const std::string& socket() const { return socket_; }

 private:
  std::unique_ptr<Child> compositor_;
  std::string socket_;
  bool running_ = false;
};

// The viewable window titled exactly `title`, searched through the whole
// tree: a reparenting window manager puts it inside a frame of its own.
std::optional<XWindowId> FindClientWindow(const std::string& display, const std::string& title);

// The display's root window, for looking at the whole screen.
XWindowId RootWindowOf(const std::string& display);

// What the window manager put on the game window, read from the X server.
std::vector<std::string> AllowedActions(const std::string& display, XWindowId window);

}  // namespace kolvane::e2e
