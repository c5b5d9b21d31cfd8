// The present on a real X server, 1:1 and scaled: whether the server keeps
// and enlarges the frame (RENDER and MIT-SHM) or the process does (either
// missing), the window shows exactly the picture of the in-process scaling
// kernel, after a whole frame, after a frame with only some rows changed,
// after frames of which only the damage was sent, and after frames that
// moved across (the view scrolled) with only what came after sent.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/frame_scale.h"
#include "platform/host/sdl_window_id.h"
#include "platform/host/window_surface.h"
#include "tests/e2e/x_display.h"

namespace kolvane::e2e {
namespace {

constexpr int kWidth = 800, kHeight = 600;

struct ScaledCase {
  const char* name;
  std::vector<std::string> serverOptions;  // extra Xvfb options
  int factor;
  bool byServer;  // the X server is to do the scaling
  // With the server: whether it reads the frame from a shared pixmap, or
  // from a pixmap of its own that each present copies the rows into.
  bool sharedPixmap = true;
};

void PrintTo(const ScaledCase& c, std::ostream* out) {
  *out << c.name;
}

// A frame no two neighbouring pixels share, so that a block off by one
// pixel or a row taken from the wrong place shows.
PixelBuffer NoisyFrame(uint32_t seed) {
  PixelBuffer frame(kWidth, kHeight);
  uint32_t state = seed;
  for (uint32_t& pixel : frame.pixels) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    pixel = state & 0xFFFFFFu;
  }
  return frame;
}

// What the in-process kernel makes of the frame.
PixelBuffer KernelPicture(const PixelBuffer& frame, int factor) {
  PixelBuffer picture(kWidth * factor, kHeight * factor);
  const WindowPixels pixels{reinterpret_cast<uint8_t*>(picture.pixels.data()),
                            static_cast<int64_t>(picture.width) * 4, picture.width, picture.height};
  ScaleRects(frame, pixels, factor, {{0, 0, kWidth, kHeight}});
  return picture;
}

// The first window pixel that differs from the picture, or "" when none does.
std::string FirstDifference(const Screenshot& shot, const PixelBuffer& picture) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t want = picture.Row(y)[x];
      const Rgb8 expected{static_cast<int>(want >> 16), static_cast<int>(want >> 8 & 0xFF),
                          static_cast<int>(want & 0xFF)};
      if (!(shot.At(x, y) == expected))
        return "window pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
               ToString(shot.At(x, y)) + ", the kernel made " + ToString(expected);
    }
  }
  return "";
}

class ScaledPresent : public ::testing::TestWithParam<ScaledCase> {
 protected:
  void SetUp() override {
    const ScaledCase& c = GetParam();
    std::vector<std::string> argv = {"Xvfb",      "-screen", "0",       "2560x1920x24",
                                     "-nolisten", "tcp",     "-noreset"};
    argv.insert(argv.end(), c.serverOptions.begin(), c.serverOptions.end());
    display_ = StartXServerInRange(argv, {}, "", server_);
    ASSERT_FALSE(display_.empty()) << "no X server";
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("scaled", 0, 0, kWidth * c.factor, kHeight * c.factor, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    client_ = std::make_unique<XClient>(display_);
    ASSERT_TRUE(client_->Connected());
  }

  void TearDown() override {
    screen_ = WindowSurface{};
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    client_.reset();
    if (server_) server_->Stop(Seconds(3));
  }

  std::string Shows(const PixelBuffer& frame) {
    const int f = GetParam().factor;
    WaitUntilShown(screen_);  // the present does not wait for the server to draw
    auto shot = client_->Capture(X11WindowIdOf(window_), kWidth * f, kHeight * f);
    if (!shot) return "no screenshot";
    return FirstDifference(*shot, KernelPicture(frame, f));
  }

  std::string display_;
  std::unique_ptr<Child> server_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<XClient> client_;
  WindowSurface screen_;
};

TEST_P(ScaledPresent, WindowShowsTheKernelsPicture) {
  const ScaledCase& c = GetParam();
  // Let the window be mapped before anything is drawn into it.
  for (int i = 0; i < 10; ++i) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  std::string error;
  ASSERT_TRUE(OpenWindowSurface(window_, kWidth, kHeight, c.factor, screen_, error)) << error;
  if (c.byServer && !c.sharedPixmap)
    screen_.server = OpenServerScaling(window_, kWidth, kHeight, c.factor, false);
  ASSERT_EQ(screen_.server != nullptr, c.byServer);
  if (c.byServer) {
    EXPECT_EQ(ReadsSharedMemory(*screen_.server), c.sharedPixmap);
  }

  PixelBuffer frame = NoisyFrame(12345);
  ShowFrame(screen_, frame);
  EXPECT_EQ(Shows(frame), "") << "after the first frame";

  // Some rows change: a band in the middle, the first and the last row.
  const PixelBuffer other = NoisyFrame(777);
  for (int y : {0, 250, 251, 252, 253, kHeight - 1})
    std::copy_n(other.Row(y), kWidth, frame.Row(y));
  frame.Row(400)[kWidth - 1] ^= 0x010203u;
  ShowFrame(screen_, frame);
  EXPECT_EQ(Shows(frame), "") << "after a frame with some rows changed";

  // Frames of which only the damage is sent: rectangles of odd sizes at the
  // edges and corners, overlapping ones, a single pixel, and none at all.
  // The window must show what a whole present would.
  const std::vector<std::vector<DamageRect>> frames = {
      {{0, 0, 1, 1}, {kWidth - 1, kHeight - 1, kWidth, kHeight}},
      {{13, 7, 250, 9}, {100, 5, 130, 400}, {kWidth - 37, 0, kWidth, kHeight}},
      {},
      {{0, kHeight - 3, kWidth, kHeight}, {401, 300, 402, 301}, {399, 299, 403, 303}},
      {{-20, -20, 45, 60}, {760, 590, 900, 700}},
  };
  int round = 0;
  for (const std::vector<DamageRect>& damage : frames) {
    const PixelBuffer next = NoisyFrame(static_cast<uint32_t>(1000 + round));
    for (const DamageRect& r : damage)
      for (int y = std::max(r.top, 0); y < std::min(r.bottom, kHeight); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, kWidth); ++x)
          frame.Row(y)[x] = next.Row(y)[x];
    ShowFrame(screen_, frame, &damage);
    EXPECT_EQ(Shows(frame), "") << "after damage-only frame " << round;
    ++round;
  }

  // No damage sends nothing: a frame changed behind the damage's back
  // leaves the window as it was.
  const PixelBuffer shown = frame;
  const PixelBuffer unseen = NoisyFrame(4242);
  const std::vector<DamageRect> none;
  ShowFrame(screen_, unseen, &none);
  EXPECT_EQ(Shows(shown), "") << "a frame without damage changed the window";

  // The view scrolled: the frame moved across, a strip came into view and a
  // rectangle changed after the move. The whole frame is the damage, and
  // the move says only the strip and the rectangle are new.
  const struct { int dx, dy; } moves[] = {{-5, 0}, {7, -3}, {0, 50}, {-kWidth + 1, 0}, {3, 2}};
  frame = shown;
  int moveNumber = 0;
  for (const auto& m : moves) {
    const PixelBuffer fresh = NoisyFrame(static_cast<uint32_t>(5000 + moveNumber));
    PixelBuffer moved(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int sx = x - m.dx, sy = y - m.dy;
        const bool kept = sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight;
        moved.Row(y)[x] = kept ? frame.Row(sy)[sx] : fresh.Row(y)[x];
      }
    FrameMove move{m.dx, m.dy, {}};
    if (m.dx > 0) move.after.push_back({0, 0, m.dx, kHeight});
    if (m.dx < 0) move.after.push_back({kWidth + m.dx, 0, kWidth, kHeight});
    if (m.dy > 0) move.after.push_back({0, 0, kWidth, m.dy});
    if (m.dy < 0) move.after.push_back({0, kHeight + m.dy, kWidth, kHeight});
    move.after.push_back({300, 200, 340, 263});
    for (int y = 200; y < 263; ++y) std::copy_n(fresh.Row(y) + 300, 40, moved.Row(y) + 300);
    frame = moved;
    const std::vector<DamageRect> all = {{0, 0, kWidth, kHeight}};
    ShowFrame(screen_, frame, &all, &move);
    EXPECT_EQ(Shows(frame), "") << "after move " << moveNumber << " by " << m.dx << "," << m.dy;
    ++moveNumber;
  }
}

const ScaledCase kCases[] = {
    {"OneToOne", {}, 1, true},
    {"OneToOneFromACopiedPixmap", {}, 1, true, false},
    {"OneToOneWithoutSharedMemory", {"-extension", "MIT-SHM"}, 1, false},
    {"OneToOneWithoutRender", {"-extension", "RENDER"}, 1, false},
    {"ByTheServerTimesTwo", {}, 2, true},
    {"ByTheServerTimesThree", {}, 3, true},
    {"ByTheServerFromACopiedPixmap", {}, 2, true, false},
    {"InTheProcessWithoutRender", {"-extension", "RENDER"}, 2, false},
    {"InTheProcessWithoutSharedMemory", {"-extension", "MIT-SHM"}, 2, false},
    {"InTheProcessTimesThreeWithoutRender", {"-extension", "RENDER"}, 3, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScaledPresent, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kolvane::e2e
