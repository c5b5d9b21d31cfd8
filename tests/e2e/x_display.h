// A private X server (Xvfb, no window manager) and a client connection to it
// that finds windows by title, reads screen pixels, sends a window manager's
// close request and opens a plain window to take the focus away.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/processes.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests' headers

namespace kolvane::e2e {

struct Rgb8 {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};
std::string ToString(const Rgb8& c);

// The X display numbers the tests may take: KOLVANE_E2E_DISPLAYS as
// "FIRST-LAST", 300-399 when unset or malformed. Other suites on the machine
// take the lowest free number; this keeps the tests out of their way.
struct DisplayRange {
  int first = 300;
  int last = 399;
};
DisplayRange TestDisplayRange();

// Starts an X server (argv without a display number; ":N" and -displayfd are
// added) on the first free number of the range and waits until it is ready.
// Another suite may take a number between the look and the start; the
// server then fails and the next number is tried. The display name, or empty.
std::string StartXServerInRange(const std::vector<std::string>& argv,
                                const std::map<std::string, std::string>& env,
                                const std::string& logPath, std::unique_ptr<Child>& server);

// Xvfb on a free display number of the range, 1280 x 1024 x 24; stopped with the object.
class XServer {
 public:
  XServer();
  ~XServer();
  bool Running() const { return !display_.empty(); }
  // Ends the server now, under whatever still runs on it.
  void Stop();
  const std::string& display() const { return display_; }  // ":N"

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

using XWindowId = unsigned long;

// A picture of a screen rectangle, pixels in its own coordinates.
class Screenshot {
 public:
  Screenshot(int width, int height) : width_(width), height_(height), pixels_(width * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb8 At(int x, int y) const;
  void Set(int x, int y, uint32_t rgb) { pixels_[static_cast<size_t>(y * width_ + x)] = rgb; }
  bool SameAs(const Screenshot& other) const { return pixels_ == other.pixels_; }
  // Whether any pixel of the rectangle has the colour.
  bool AnyIn(int x, int y, int w, int h, Rgb8 colour) const;
  // Writes the picture as a binary PPM file, for looking at a failure.
  void SavePpm(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

// Keeps what a failed test saw in the tests' artifacts folder: NAME.ppm (when
// there is a picture) and NAME.log. A '/' of a parameterised test's name
// becomes '_'. Called by the game session and the desktop tests.
void SaveArtifacts(std::string name, const Screenshot* shot, const std::string& log);

// Motions a pixel to and fro at (rootX, rootY) with a left click after each,
// `clicks` times, through XTest on a connection of its own: all sent before
// the X server is asked to confirm that it has taken them, as fast as a
// flood of input comes. False when the display has no XTest.
bool SendClickStorm(const std::string& display, int rootX, int rootY, int clicks);

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  bool Connected() const { return display_ != nullptr; }

  // The first viewable window whose title contains the text: a top-level
  // one, or a client window inside a window manager's frame.
  std::optional<XWindowId> FindWindow(const std::string& titlePart);
  // The window's inner area on the root window.
  bool WindowOrigin(XWindowId window, int& x, int& y);
  // The screen as shown inside the window's inner area (other windows over
  // it included, as a player would see it).
  std::optional<Screenshot> Capture(XWindowId window, int width, int height);
  // WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager sends it when the
  // close box is pressed.
  void SendCloseRequest(XWindowId window);
  // Opens a small window of its own (for taking the input focus away).
  XWindowId OpenPlainWindow(int x, int y);

  // The window's inner area on the root window: its position and size.
  bool WindowRect(XWindowId window, int& x, int& y, int& width, int& height);
  // The window that has the input focus now, 0 when none has.
  XWindowId FocusedWindow();
  // WM_TRANSIENT_FOR, 0 when the window names no parent.
  XWindowId TransientFor(XWindowId window);
  // _NET_WM_PID, the process that owns the window; 0 when not set.
  long WindowPid(XWindowId window);
  // Sends _NET_WM_PING to the window as a window manager does and waits up
  // to the deadline for its answer on the root window. Works only where no
  // window manager runs (the answer goes to the manager's side).
  bool AnswersPing(XWindowId window, Seconds deadline);

 private:
  ::_XDisplay* display_ = nullptr;
};

}  // namespace kolvane::e2e
