/*
 * Starts the servers and daemons of a test desktop as child processes, waits until they are ready,
 * and answers questions about the windows on it. An X server comes first, since loading resources
 * and starting a window manager need its display name. On the Wayland side the compositor must be
 * up before Xwayland, which connects to its socket in the same runtime folder. Startup failures
 * show as an empty display or address, a false flag or a null child, so callers check before going
 * on. The window queries each open a short connection of their own and keep no state between
 * calls.
 */
#include "tests/e2e/desktop_rig.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/x_property.h"

namespace kolvane::e2e {

namespace {

// Upper limits rather than fixed delays: a wait ends as soon as its condition holds.
constexpr double kServerStartSeconds = 20;
constexpr double kManagerStartSeconds = 15;
constexpr auto kPoll = std::chrono::milliseconds(50);

// The window that _NET_SUPPORTING_WM_CHECK on `owner` names, or 0.
Window CheckWindow(Display* d, Window owner) {
  return ReadSingleItem32(d, owner, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).value_or(0);
}

// The root window's property alone proves little, as it can outlive the manager that set it. A
// live manager also keeps the window named there, and that window carries the same property
// pointing at itself.
bool ManagerRuns(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  const Window manager = CheckWindow(d, DefaultRootWindow(d));
  const bool runs = manager != 0 && CheckWindow(d, manager) == manager;
  XCloseDisplay(d);
  return runs;
}

}  // namespace

RigXServer::RigXServer(int width, int height, int dpi, const std::string& logPath,
                       const std::string& withoutExtension) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Without -noreset the server may reset when its last client disconnects, and what xrdb stored
  // on the root window would be lost before the game starts. At 192 dpi a screen 2048 pixels wide
  // reports about 271 mm (2048 / 192 x 25.4).
  std::vector<std::string> argv = {
      "Xvfb", "-screen", "0", screen, "-dpi", std::to_string(dpi), "-nolisten", "tcp", "-noreset"};
  if (!withoutExtension.empty()) argv.insert(argv.end(), {"-extension", withoutExtension});
  display_ = StartXServerInRange(argv, {}, logPath, server_);
}

RigXwayland::RigXwayland(const std::string& runtimeDir, const std::string& waylandSocket,
                         const std::string& logPath) {
  display_ = StartXServerInRange(
      {"Xwayland", "-noreset", "-nolisten", "tcp"},
      {{"XDG_RUNTIME_DIR", runtimeDir}, {"WAYLAND_DISPLAY", waylandSocket}}, logPath, server_);
}

bool LoadXResources(const std::string& display, const std::string& resources) {
  // The process id and display number keep parallel tests apart: process 1234 on ":99" writes
  // kolvane-resources-123499. The display must not be empty, or substr(1) throws.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("kolvane-resources-" + std::to_string(::getpid()) + display.substr(1));
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before xrdb reads it.
  std::ofstream(file) << resources;
  // -nocpp: the resources are plain, and a desktop without cpp has them too.
  const int status = RunTool({"xrdb", "-nocpp", "-merge", file.string()}, {{"DISPLAY", display}});
  std::filesystem::remove(file);
  return status == 0;
}

const char* NameOf(WindowManager manager) {
  switch (manager) {
    case WindowManager::kOpenbox:
      return "openbox";
    case WindowManager::kXfwm4:
      return "xfwm4";
    case WindowManager::kNone:
      break;
  }
  return "none";
}

std::unique_ptr<Child> StartWindowManager(WindowManager manager,
                                          const std::map<std::string, std::string>& env,
                                          const std::string& logPath, std::string& why) {
  std::vector<std::string> argv;
  switch (manager) {
    case WindowManager::kNone:
      return nullptr;
    case WindowManager::kOpenbox:
      argv = {"openbox", "--sm-disable"};
      break;
    case WindowManager::kXfwm4:
      argv = {"xfwm4", "--compositor=off", "--sm-client-disable"};
      break;
  }
  auto child = std::make_unique<Child>(argv, env, "", logPath);
  // env must hold DISPLAY, or at() throws.
  const std::string display = env.at("DISPLAY");
  bool runs = false;
  // An early exit of the manager ends the wait too, so the wait's result cannot tell success from
  // failure; `runs` does.
  WaitUntil([&] { return (runs = ManagerRuns(display)) || child->WaitExit(Seconds(0)); },
            kManagerStartSeconds, kPoll);
  if (runs) return child;
  why = std::string(NameOf(manager)) + " did not take the screen: " + ReadFile(logPath);
  return nullptr;
}

SessionBus::SessionBus(const std::string& folder) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  daemon_ = std::make_unique<Child>(
      std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--address=unix:path=" + folder + "/bus",
                               "--print-address=" + std::to_string(fds[1])},
      std::map<std::string, std::string>{}, "", folder + "/dbus.log", fds[1]);
  ::close(fds[1]);
  address_ = ReadLineFrom(fds[0], *daemon_, Seconds(kServerStartSeconds));
  ::close(fds[0]);
}

std::string PrivateLocales() {
  static const std::string folder = [] {
    const std::filesystem::path root = std::filesystem::path(KOLVANE_E2E_WORK) / "locales";
    const std::filesystem::path german = root / "de_DE.UTF-8";
    // A folder compiled by an earlier run is used again. The result is the parent folder, because
    // LOCPATH names the place that holds the locale folders.
    if (std::filesystem::exists(german / "LC_CTYPE")) return root.string();
    std::filesystem::create_directories(root);
    // localedef ends with 1 on mere warnings; the compiled folder is what counts.
    RunTool({"localedef", "-i", "de_DE", "-f", "UTF-8", german.string()}, {}, Seconds(60));
    return std::filesystem::exists(german / "LC_CTYPE") ? root.string() : std::string();
  }();
  return folder;
}

Weston::Weston(const std::string& runtimeDir, const std::string& nestedInDisplay,
               const std::string& logPath) {
  static int count = 0;
  // Process id and counter give each compositor its own socket name, such as kolvane-4321-1 and
  // then kolvane-4321-2.
  socket_ = "kolvane-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
  std::vector<std::string> argv = {"weston", "--no-config", "--socket=" + socket_, "--idle-time=0"};
  std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", runtimeDir}};
  if (nestedInDisplay.empty()) {
    argv.insert(argv.end(), {"--backend=headless-backend.so", "--width=1280", "--height=1024"});
  } else {
    argv.insert(argv.end(), {"--backend=x11-backend.so", "--width=1024", "--height=768"});
    env["DISPLAY"] = nestedInDisplay;
  }
  compositor_ = std::make_unique<Child>(argv, env, "", logPath);
  const std::filesystem::path socketFile = std::filesystem::path(runtimeDir) / socket_;
  // If weston exits first, the wait ends with running_ still false, so the wait's own result is
  // not needed.
  WaitUntil(
      [&] {
        // The socket appears before the compositor is done setting up; its
        // desktop shell reports in the log once it is.
        if (compositor_->WaitExit(Seconds(0))) return true;
        running_ = std::filesystem::exists(socketFile) &&
                   ReadFile(logPath).find("launching") != std::string::npos;
        return running_;
      },
      kServerStartSeconds, kPoll);
}

namespace {

std::string TitleOf(Display* d, Window w) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(d, w, &name) != 0 && name != nullptr) title = name, XFree(name);
  return title;
}

// Searches depth first and returns 0 when nothing matches; the title of `parent` itself is not
// compared. A hidden child is skipped with its whole subtree, since no window is viewable below an
// unmapped one.
Window FindBelow(Display* d, Window parent, const std::string& title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
      continue;
    found = TitleOf(d, children[i]) == title ? children[i] : FindBelow(d, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;  // windows come and go while the tree is searched
}

}  // namespace

std::optional<XWindowId> FindClientWindow(const std::string& display, const std::string& title) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return std::nullopt;
  // Xlib's default handler ends the process on an error such as a window closing between the tree
  // query and the attribute query. The handler applies to the whole process, not just this
  // connection.
  XSetErrorHandler(IgnoreErrors);
  const Window found = FindBelow(d, DefaultRootWindow(d), title);
  XCloseDisplay(d);
  if (found == 0) return std::nullopt;
  return found;
}

XWindowId RootWindowOf(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return 0;
  // The id belongs to the server, so it stays valid after this connection closes.
  const Window root = DefaultRootWindow(d);
  XCloseDisplay(d);
  return root;
}

std::vector<std::string> AllowedActions(const std::string& display, XWindowId window) {
  std::vector<std::string> names;
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return names;
  const Atom allowed = XInternAtom(d, "_NET_WM_ALLOWED_ACTIONS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property still returns Success, with type None, hence the check of the type. The
  // length of 64 counts 32-bit units, so at most 64 atoms are read.
  if (XGetWindowProperty(d, window, allowed, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_ATOM) {
    // Xlib hands out 32-bit items as an array of longs, 8 bytes each on 64-bit Linux, which
    // matches Atom; a uint32_t pointer would misread them.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(d, atoms[i]);
      if (name != nullptr) names.emplace_back(name), XFree(name);
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(d);
  return names;
}

}  // namespace kolvane::e2e
