/*
 * Starts an X server for the tests and looks at and acts on windows through Xlib and XTest.
 * StartXServerInRange returns a display name in the form that XClient and SendClickStorm open.
 * Window ids from FindWindow or OpenPlainWindow serve as arguments to the other XClient calls, and
 * Capture turns a window's area into a Screenshot of 0xRRGGBB pixels. Windows may vanish at any
 * moment, so failed requests come back as false, zero or an empty optional, which callers have to
 * check.
 */
#include "tests/e2e/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/c_handle.h"
#include "tests/e2e/x_property.h"

namespace kolvane::e2e {

namespace {

// The limit for each display number tried, not for the whole range.
constexpr int kServerStartSeconds = 20;
// The client window lies at most this deep: root, a frame, its inner frame.
constexpr int kFrameDepth = 3;

// Either file alone marks the number as taken: for 90, /tmp/.X90-lock or /tmp/.X11-unix/X90.
// Another server may still take the number after this check; StartXServerInRange then gets no line
// from its own server and tries the next number.
bool DisplayNumberFree(int n) {
  const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
  return !std::filesystem::exists(lock) && !std::filesystem::exists(socket);
}

std::string WindowTitle(Display* d, Window w) {
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so up to 4096 bytes of the title are read. A property that is
  // absent or not UTF8_STRING leaves title empty.
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &items, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), items);
  }
  if (data != nullptr) XFree(data);
  // Windows without a UTF-8 title are looked up by the older WM_NAME property instead.
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

// Windows come and go while the game starts (and the dialog opens and
// closes); a request about one that has just gone fails, and the caller sees
// the failure in the result instead of the process ending.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

std::string ToString(const Rgb8& c) {
  return "RGB(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ")";
}

// Reads a range such as "90-99" from the environment. Text that does not give two numbers, a
// negative start or a reversed range such as "99-90" leaves the defaults of DisplayRange in force.
DisplayRange TestDisplayRange() {
  DisplayRange range;
  const char* text = std::getenv("KOLVANE_E2E_DISPLAYS");
  int first = 0, last = 0;
  if (text != nullptr && std::sscanf(text, "%d-%d", &first, &last) == 2 && first >= 0 &&
      last >= first) {
    range = {first, last};
  }
  return range;
}

// Tries the free numbers in order until a server reports that it is ready, and returns its name,
// such as ":90", with the process held in server. An empty result means that none started. argv
// needs at least the program name, since the display name is inserted right behind it: "Xvfb
// -screen ..." becomes "Xvfb :90 -screen ... -displayfd 5" when the pipe's write end is 5.
std::string StartXServerInRange(const std::vector<std::string>& argv,
                                const std::map<std::string, std::string>& env,
                                const std::string& logPath, std::unique_ptr<Child>& server) {
  const DisplayRange range = TestDisplayRange();
  for (int n = range.first; n <= range.last; ++n) {
    if (!DisplayNumberFree(n)) continue;
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::string name = ":";  // appended, not "+": GCC 12 misreads that as an overlap
    name += std::to_string(n);
    std::vector<std::string> args = argv;
    args.insert(args.begin() + 1, name);
    args.insert(args.end(), {"-displayfd", std::to_string(fds[1])});
    const FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);
    server = std::make_unique<Child>(args, env, "", logPath, writeEnd.get());
    // Only the server may hold the write end now, so a server that dies
    // before it names its display ends the read instead of leaving it waiting.
    writeEnd.Reset();
    // The server writes its number once it accepts connections, so a line here means that clients
    // can connect. Its text is not compared with n.
    const std::string number = ReadLineFrom(readEnd.get(), *server, Seconds(kServerStartSeconds));
    if (!number.empty()) return name;
    server.reset();
  }
  return {};
}

// Depth 24 gives the eight bits per colour that Screenshot::At unpacks. Without -noreset the
// server would reset itself when its last client disconnects. display_ stays empty if no server
// started.
XServer::XServer() {
  display_ = StartXServerInRange(
      {"Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, {}, "", server_);
}

XServer::~XServer() {
  Stop();
}

// May be called again: the destructor does so after an explicit Stop and then finds server_ null.
void XServer::Stop() {
  if (server_) server_->Stop(Seconds(3));
  server_.reset();
  display_.clear();
}

// Pixels lie row by row: in a picture 800 wide, (102, 300) is index 300 * 800 + 102 = 240102. A
// pixel 0x1EA01E gives RGB(30, 160, 30). The point must lie inside the picture, as it is not
// checked here.
Rgb8 Screenshot::At(int x, int y) const {
  const uint32_t p = pixels_[static_cast<size_t>(y * width_ + x)];
  return Rgb8{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
              static_cast<int>(p & 0xFF)};
}

// The rectangle is cut off at the right and bottom edges, but x and y must not be negative. An
// empty rectangle gives false.
bool Screenshot::AnyIn(int x, int y, int w, int h, Rgb8 colour) const {
  for (int yy = y; yy < y + h && yy < height_; ++yy)
    for (int xx = x; xx < x + w && xx < width_; ++xx)
      if (At(xx, yy) == colour) return true;
  return false;
}

// Writes a binary PPM, a text header followed by three bytes per pixel. The casts keep the low
// eight bits of each shifted value. If the file cannot be opened, nothing is written.
void Screenshot::SavePpm(const std::string& path) const {
  const FileHandle out(std::fopen(path.c_str(), "wb"));
  if (out == nullptr) return;
  std::fprintf(out.get(), "P6 %d %d 255\n", width_, height_);
  for (const uint32_t p : pixels_) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                  static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, out.get());
  }
}

void SaveArtifacts(std::string name, const Screenshot* shot, const std::string& log) {
  const std::filesystem::path folder = KOLVANE_E2E_ARTIFACTS;
  std::filesystem::create_directories(folder);
  // Names of parameterised tests contain a slash, as in "EndsTheGameAtOnce/CloseInPlay", which
  // would otherwise point into a subfolder that does not exist.
  std::replace(name.begin(), name.end(), '/', '_');
  if (shot != nullptr) shot->SavePpm((folder / (name + ".ppm")).string());
  std::ofstream((folder / (name + ".log")).string()) << log;
}

// The error handler belongs to the process, not to this connection, so it also covers displays
// opened elsewhere. Xlib's default handler would end the test process on the first failed request.
// display_ is null if the display could not be opened.
XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  XSetErrorHandler(IgnoreError);
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Breadth first from the root: on a bare server the top-level windows are
// the clients' own; a window manager puts each inside a frame of its own,
// one level further down.
std::optional<XWindowId> XClient::FindWindow(const std::string& titlePart) {
  std::vector<Window> level = {DefaultRootWindow(display_)};
  // Depth 0 looks at the root's children, depth 1 at their children and depth 2 one level below
  // that.
  for (int depth = 0; depth < kFrameDepth && !level.empty(); ++depth) {
    std::vector<Window> next;
    for (const Window window : level) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, window, &root, &parent, &children, &count)) continue;
      for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, children[i], &attributes)) continue;
        // A window that is not viewable is skipped with everything inside it, so a match is a
        // window that is mapped along with its ancestors.
        if (attributes.map_state != IsViewable) continue;
        if (WindowTitle(display_, children[i]).find(titlePart) != std::string::npos) {
          // The id is copied out before the list that holds it is freed.
          const Window found = children[i];
          XFree(children);
          return found;
        }
        next.push_back(children[i]);
      }
      if (children != nullptr) XFree(children);
    }
    level = std::move(next);
  }
  return std::nullopt;
}

// Translates the window's own corner to root coordinates. The position in its attributes would be
// relative to its parent, which is a frame under many window managers.
bool XClient::WindowOrigin(XWindowId window, int& x, int& y) {
  Window child = 0;
  return XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
}

std::optional<Screenshot> XClient::Capture(XWindowId window, int width, int height) {
  int x = 0, y = 0;
  if (!WindowOrigin(window, x, y)) return std::nullopt;
  // Reads the root window's area, so the picture shows what is on the screen there, including
  // another window lying on top. An area reaching beyond the root makes the request fail, which
  // gives an empty result.
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  // Each pixel is masked to its 24 colour bits, so that unused high bits cannot make equal colours
  // differ.
  Screenshot shot(width, height);
  for (int yy = 0; yy < height; ++yy)
    for (int xx = 0; xx < width; ++xx)
      shot.Set(xx, yy, static_cast<uint32_t>(XGetPixel(image, xx, yy)) & 0xFFFFFFu);
  XDestroyImage(image);
  return shot;
}

// Sends the message a window manager sends for its close button. With an empty event mask the
// server delivers it to the client that created the window, whatever events that client selected.
// The flush is needed because Xlib would otherwise keep the request in its buffer.
void XClient::SendCloseRequest(XWindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

XWindowId XClient::OpenPlainWindow(int x, int y) {
  const int screen = DefaultScreen(display_);
  const Window w = XCreateSimpleWindow(display_, RootWindow(display_, screen), x, y, 200, 100, 0,
                                       BlackPixel(display_, screen), WhitePixel(display_, screen));
  XStoreName(display_, w, "other window");
  XMapWindow(display_, w);
  // Waits until the server has handled the requests, so the returned id names a window that other
  // clients can use. The window lasts until this connection closes.
  XSync(display_, False);
  return w;
}

// The size comes from the attributes and the position from WindowOrigin. width and height are set
// on success alone.
bool XClient::WindowRect(XWindowId window, int& x, int& y, int& width, int& height) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || !WindowOrigin(window, x, y))
    return false;
  width = attributes.width, height = attributes.height;
  return true;
}

XWindowId XClient::FocusedWindow() {
  Window focus = 0;
  int revertTo = 0;
  XGetInputFocus(display_, &focus, &revertTo);
  // PointerRoot is a focus mode and not a window, so it is reported as 0, like no focus at all.
  return focus == PointerRoot ? 0 : focus;
}

XWindowId XClient::TransientFor(XWindowId window) {
  Window parent = 0;
  return XGetTransientForHint(display_, window, &parent) ? parent : 0;
}

// The process id is what the client itself wrote on its window; 0 means that it set none.
long XClient::WindowPid(XWindowId window) {
  return static_cast<long>(
      ReadSingleItem32(display_, window, "_NET_WM_PID", XA_CARDINAL).value_or(0));
}

bool XClient::AnswersPing(XWindowId window, Seconds deadline) {
  const Window root = DefaultRootWindow(display_);
  const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
  // A client answers a ping by sending the message back to the root window, so the root's events
  // must be selected before the ping goes out, or a quick answer could be missed.
  XSelectInput(display_, root, SubstructureNotifyMask);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = CurrentTime;
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
  bool answered = false;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(deadline);
  while (!answered && Clock::now() < end) {
    // XNextEvent blocks on an empty queue, so it is called only when an event is waiting. The poll
    // sleeps for at most 20 ms, which lets the loop notice the deadline.
    if (XPending(display_) == 0) {
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      ::poll(&p, 1, 20);
      continue;
    }
    XEvent reply{};
    XNextEvent(display_, &reply);
    // Other events from the root are read and dropped. The answer carries the pinged window in its
    // third value, which tells it from another window's answer.
    answered = reply.type == ClientMessage && reply.xclient.window == root &&
               reply.xclient.message_type == protocols &&
               static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
               static_cast<XWindowId>(reply.xclient.data.l[2]) == window;
  }
  // Stops the root's events, which would otherwise gather in this connection's queue.
  XSelectInput(display_, root, NoEventMask);
  return answered;
}

// Uses a connection of its own and sends three events per click: 6667 clicks make 20,001. The
// pointer alternates between rootX and rootX + 1, so that each motion really moves it. Without a
// display or XTest nothing is sent and the result is false.
bool SendClickStorm(const std::string& display, int rootX, int rootY, int clicks) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  const bool hasXTest = XTestQueryExtension(x, &event, &error, &major, &minor) == True;
  for (int i = 0; hasXTest && i < clicks; ++i) {
    XTestFakeMotionEvent(x, -1, rootX + i % 2, rootY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
  }
  // Returns once the server has processed every request, so the whole storm is in before the
  // caller's next step.
  XSync(x, False);
  XCloseDisplay(x);
  return hasXTest;
}

}  // namespace kolvane::e2e
