#include "platform/host/server_scaled_present.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kolvane {

// A frame-sized image in memory shared with the server.
struct SharedImage {
  XShmSegmentInfo shm{};
  bool attached = false;
  XImage* image = nullptr;
};

struct ServerScaling {
  Display* display = nullptr;
  int width = 0, height = 0, factor = 1;
  SharedImage frame;          // what the present writes the damage into
  bool sharedPixmap = false;  // the pixmap is frame's memory itself
  // With a shared pixmap, where what is sent after a move is written: the
  // server moves the pixmap's memory, so the game may not write there
  // until it has, and from here the server puts it once it has moved.
  SharedImage staging;
  Pixmap pixmap = 0;
  // Each present ends with a put of one pixel into `fence` that the server
  // answers with an event once done, instead of a wait for the server: the
  // next present waits only if that request is not known to be done by
  // then (Xlib learns it from the event, whoever reads it), which after a
  // frame's sleep it always is.
  Pixmap fence = 0;
  unsigned long fenceRequest = 0;  // that put's number; 0 when known to be done
  GC gc = nullptr;                 // for moving the pixmap's pixels and putting rows into it
  Picture source = 0, target = 0;
};

namespace {

// Whether the server refused a request while the set-up ran. The server
// answers asynchronously, so errors are caught by a handler around an XSync;
// this flag lives only for that moment.
bool setUpRefused = false;

int NoteRefusal(Display*, XErrorEvent*) {
  setUpRefused = true;
  return 0;
}

// Runs the requests sent so far and reports whether the server took them.
bool ServerAccepted(Display* display) {
  setUpRefused = false;
  XErrorHandler previous = XSetErrorHandler(NoteRefusal);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !setUpRefused;
}

bool HasExtensions(Display* display) {
  int event = 0, error = 0;
  return XShmQueryExtension(display) && XRenderQueryExtension(display, &event, &error);
}

// The game's frame words are 0x00RRGGBB, little end first: the image must
// hold exactly those, or the rows could not simply be copied.
bool TakesFrameWords(const XImage& image) {
  return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 &&
         image.green_mask == 0x00FF00 && image.blue_mask == 0x0000FF;
}

bool AttachSharedImage(const ServerScaling& s, SharedImage& to, Visual* visual, int depth) {
  to.image =
      XShmCreateImage(s.display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &to.shm,
                      static_cast<unsigned>(s.width), static_cast<unsigned>(s.height));
  if (to.image == nullptr || !TakesFrameWords(*to.image)) return false;
  to.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(to.image->bytes_per_line) * s.height,
                        IPC_CREAT | 0600);
  if (to.shm.shmid < 0) return false;
  void* const address = shmat(to.shm.shmid, nullptr, 0);
  // Marked for removal at once: the segment then goes when both sides
  // detach, even if the game dies.
  shmctl(to.shm.shmid, IPC_RMID, nullptr);
  if (reinterpret_cast<intptr_t>(address) == -1) return false;  // shmat's failure value
  to.shm.shmaddr = static_cast<char*>(address);
  to.image->data = to.shm.shmaddr;
  to.shm.readOnly = False;
  XShmAttach(s.display, &to.shm);
  to.attached = ServerAccepted(s.display);
  return to.attached;
}

// Lets the server go of the image first, then the game.
void DetachSharedImage(Display* display, SharedImage& image) {
  if (image.attached) XShmDetach(display, &image.shm);
  XSync(display, False);
  if (image.image != nullptr) {
    image.image->data = nullptr;
    XDestroyImage(image.image);
  }
  if (image.shm.shmaddr != nullptr) shmdt(image.shm.shmaddr);
  image = SharedImage{};
}

bool CreatePixmap(ServerScaling& s, Window window, int depth, bool sharedPixmap) {
  int major = 0, minor = 0;
  Bool pixmaps = False;
  XShmQueryVersion(s.display, &major, &minor, &pixmaps);
  const auto w = static_cast<unsigned>(s.width), h = static_cast<unsigned>(s.height);
  if (sharedPixmap && pixmaps && XShmPixmapFormat(s.display) == ZPixmap) {
    s.pixmap = XShmCreatePixmap(s.display, window, s.frame.shm.shmaddr, &s.frame.shm, w, h,
                                static_cast<unsigned>(depth));
    s.sharedPixmap = s.pixmap != 0 && ServerAccepted(s.display);
    if (!s.sharedPixmap && s.pixmap != 0) XFreePixmap(s.display, s.pixmap);
  }
  if (!s.sharedPixmap)
    s.pixmap = XCreatePixmap(s.display, window, w, h, static_cast<unsigned>(depth));
  s.fence = XCreatePixmap(s.display, window, 1, 1, static_cast<unsigned>(depth));
  // A pixmap's own pixels are always there to copy: no exposures to ask for.
  XGCValues values{};
  values.graphics_exposures = False;
  s.gc = XCreateGC(s.display, s.pixmap, GCGraphicsExposures, &values);
  return ServerAccepted(s.display);
}

// Window pixel (x, y) shows frame pixel (x / factor, y / factor): the
// transform maps window points to frame points. It is kept affine (last row
// 0 0 1) rather than using the factor as the homogeneous divisor: X servers
// that draw with pixman have a fast path for an affine nearest scale only,
// and the projective form took ten times as long on Xvfb. 1 / factor is
// exact for 2 and 4; for 3 its rounding moves a window pixel's centre by
// less than 0.02 frame pixels, far from any block's edge.
bool CreatePictures(ServerScaling& s, Window window, Visual* visual) {
  XRenderPictFormat* format = XRenderFindVisualFormat(s.display, visual);
  if (format == nullptr) return false;
  s.target = XRenderCreatePicture(s.display, window, format, 0, nullptr);
  s.source = XRenderCreatePicture(s.display, s.pixmap, format, 0, nullptr);
  if (s.factor == 1) return ServerAccepted(s.display);  // a plain copy, no transform
  XTransform scale{};
  scale.matrix[0][0] = XDoubleToFixed(1.0 / s.factor);
  scale.matrix[1][1] = XDoubleToFixed(1.0 / s.factor);
  scale.matrix[2][2] = XDoubleToFixed(1);
  XRenderSetPictureTransform(s.display, s.source, &scale);
  XRenderSetPictureFilter(s.display, s.source, FilterNearest, nullptr, 0);
  return ServerAccepted(s.display);
}

bool X11WindowOf(SDL_Window* window, Display*& display, Window& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  id = info.info.x11.window;
  return display != nullptr && id != 0;
}

}  // namespace

void ServerScalingCloser::operator()(ServerScaling* s) const {
  if (s == nullptr) return;
  if (s->display != nullptr) {
    if (s->source != 0) XRenderFreePicture(s->display, s->source);
    if (s->target != 0) XRenderFreePicture(s->display, s->target);
    if (s->gc != nullptr) XFreeGC(s->display, s->gc);
    if (s->pixmap != 0) XFreePixmap(s->display, s->pixmap);
    if (s->fence != 0) XFreePixmap(s->display, s->fence);
    DetachSharedImage(s->display, s->staging);
    DetachSharedImage(s->display, s->frame);
  }
  delete s;
}

ServerScalingHandle OpenServerScaling(SDL_Window* window, int width, int height, int factor,
                                      bool sharedPixmap) {
  Display* display = nullptr;
  Window id = 0;
  if (factor < 1 || width <= 0 || height <= 0 || !X11WindowOf(window, display, id) ||
      !HasExtensions(display))
    return nullptr;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, id, &attributes) == 0) return nullptr;
  ServerScalingHandle s(new ServerScaling);
  s->display = display;
  s->width = width, s->height = height, s->factor = factor;
  if (!AttachSharedImage(*s, s->frame, attributes.visual, attributes.depth) ||
      !CreatePixmap(*s, id, attributes.depth, sharedPixmap) ||
      !CreatePictures(*s, id, attributes.visual))
    return nullptr;
  // Without it, a move waits for the server before the game writes on.
  if (s->sharedPixmap && !AttachSharedImage(*s, s->staging, attributes.visual, attributes.depth))
    DetachSharedImage(display, s->staging);
  return s;
}

namespace {

WindowPixels PixelsOf(const ServerScaling& s, const SharedImage& image) {
  return WindowPixels{reinterpret_cast<uint8_t*>(image.shm.shmaddr), image.image->bytes_per_line,
                      s.width, s.height};
}

bool Staged(const ServerScaling& s) {
  return s.sharedPixmap && s.staging.attached;
}

// Sends the present's requests, the fence's put last, without waiting.
void EndPresent(ServerScaling& s) {
  XShmPutImage(s.display, s.fence, s.gc, s.frame.image, 0, 0, 0, 0, 1, 1, True);
  s.fenceRequest = NextRequest(s.display) - 1;
  XFlush(s.display);
}

// Before the game writes into memory the server reads: the last present's
// requests are done. What the server sent is read without waiting first;
// only if the fence's event is not there yet does it wait.
void WaitForServer(ServerScaling& s) {
  if (s.fenceRequest == 0) return;
  if (LastKnownRequestProcessed(s.display) < s.fenceRequest)
    XEventsQueued(s.display, QueuedAfterReading);
  if (LastKnownRequestProcessed(s.display) < s.fenceRequest) XSync(s.display, False);
  s.fenceRequest = 0;
}

}  // namespace

WindowPixels ServerFramePixels(ServerScaling& s) {
  WaitForServer(s);
  return PixelsOf(s, s.frame);
}

void WaitUntilDrawn(ServerScaling& s) {
  XSync(s.display, False);
  s.fenceRequest = 0;
}

namespace {

// The frame rectangle, clipped to the frame; false when nothing is left.
bool ClipToFrame(const ServerScaling& s, const DamageRect& r, DamageRect& clipped) {
  clipped = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s.width),
             std::min(r.bottom, s.height)};
  return !clipped.Empty();
}

void PutRect(ServerScaling& s, XImage* from, const DamageRect& r) {
  XShmPutImage(s.display, s.pixmap, s.gc, from, r.left, r.top, r.left, r.top,
               static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top),
               False);
}

// The source picture's transform takes window coordinates, so the source
// rectangle is given where it lands on the window.
void CompositeRect(ServerScaling& s, const DamageRect& r) {
  const int x = r.left * s.factor, y = r.top * s.factor;
  const auto factor = static_cast<unsigned>(s.factor);
  XRenderComposite(s.display, PictOpSrc, s.source, 0, s.target, x, y, 0, 0, x, y,
                   static_cast<unsigned>(r.right - r.left) * factor,
                   static_cast<unsigned>(r.bottom - r.top) * factor);
}

}  // namespace

void ShowScaledRects(ServerScaling& s, const std::vector<DamageRect>& rects) {
  bool sent = false;
  DamageRect r;
  for (const DamageRect& rect : rects) {
    if (!ClipToFrame(s, rect, r)) continue;
    // With a shared pixmap the server reads the shared memory itself.
    if (!s.sharedPixmap) PutRect(s, s.frame.image, r);
    CompositeRect(s, r);
    sent = true;
  }
  if (sent) EndPresent(s);
}

WindowPixels MoveServerFrame(ServerScaling& s, int dx, int dy) {
  WaitForServer(s);  // the staging memory was read by the last present
  const int width = s.width - std::abs(dx), height = s.height - std::abs(dy);
  if (width > 0 && height > 0) {
    // The protocol copies overlapping parts of one drawable as if through
    // a buffer, whichever way they move.
    XCopyArea(s.display, s.pixmap, s.pixmap, s.gc, std::max(-dx, 0), std::max(-dy, 0),
              static_cast<unsigned>(width), static_cast<unsigned>(height), std::max(dx, 0),
              std::max(dy, 0));
  }
  if (Staged(s)) return PixelsOf(s, s.staging);
  // The shared memory is the pixmap: the server has moved it before the
  // game writes the strip that came into view.
  if (s.sharedPixmap) XSync(s.display, False);
  return PixelsOf(s, s.frame);
}

void ShowWholeFrameWith(ServerScaling& s, const std::vector<DamageRect>& rects) {
  XImage* const from = Staged(s) ? s.staging.image : s.sharedPixmap ? nullptr : s.frame.image;
  DamageRect r;
  for (const DamageRect& rect : rects)
    if (from != nullptr && ClipToFrame(s, rect, r)) PutRect(s, from, r);
  CompositeRect(s, DamageRect{0, 0, s.width, s.height});
  EndPresent(s);
}

bool ReadsSharedMemory(const ServerScaling& s) {
  return s.sharedPixmap;
}

}  // namespace kolvane
