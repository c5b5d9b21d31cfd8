// The SDL host's event handling on SDL's windowless dummy video driver: the
// events are pushed into SDL's own queue with SDL_PushEvent and read back
// through the host, so the translation, the merging and the flush after the
// open-file dialog are checked without a display.
#include "platform/host/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "platform/event_codes.h"
#include "platform/host/event_queue.h"
#include "platform/host/quit_signals.h"

namespace kolvane {
namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600;
// Far more than the few window events SDL reports for a new window.
constexpr int kDrainLimit = 10000;

class SdlHostOnDummyVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment overrides the host's own choice of drivers. Without a
    // display no dialog helper can open a window, so none can block a test.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    if (host_ != nullptr) host_->CloseWindow();
  }

  // Opens the window and takes every event its opening caused.
  Host& Open(EventQueuePolicy policy = EventQueuePolicy::kMergeNoise) {
    host_ = MakeSdlHost(policy);
    std::string error;
    EXPECT_TRUE(host_->OpenGameWindow(0, 0, kScreenWidth, kScreenHeight, "KOLVANE", error))
        << error;
    EXPECT_TRUE(host_->OpenScreenInWindow(kScreenWidth, kScreenHeight, error)) << error;
    Drain();
    return *host_;
  }

  std::vector<WindowEvent> Drain() {
    std::vector<WindowEvent> events;
    for (int i = 0; i < kDrainLimit; ++i) {
      const WindowEvent event = host_->PollWindowEvent();
      if (event == kNoEvent) return events;
      events.push_back(event);
    }
    ADD_FAILURE() << "the host never ran out of events";
    return events;
  }

  std::unique_ptr<Host> host_;
};

void Push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event Motion() {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 100;
  event.motion.y = 100;
  return event;
}

SDL_Event Button(Uint32 type, Uint8 button, int x = 100, int y = 100) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event Window(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

SDL_Event OfType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

TEST_F(SdlHostOnDummyVideo, TranslatesEachSdlEventToTheGamesCode) {
  struct Case {
    const char* name;
    SDL_Event event;
    WindowEvent code;
  };
  const Case cases[] = {
      {.name = "quit", .event = OfType(SDL_QUIT), .code = kCloseRequest},
      {.name = "window close", .event = Window(SDL_WINDOWEVENT_CLOSE), .code = kCloseRequest},
      {.name = "window moved", .event = Window(SDL_WINDOWEVENT_MOVED), .code = kOtherEvent},
      {.name = "motion", .event = Motion(), .code = kPointerMotion},
      {.name = "left press",
       .event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
       .code = kLeftButtonDown},
      {.name = "right press",
       .event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
       .code = kRightButtonDown},
      {.name = "middle press",
       .event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE),
       .code = kOtherEvent},
      {.name = "left press right of the screen",
       .event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kScreenWidth, 100),
       .code = kOtherEvent},
      {.name = "right press below the screen",
       .event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, kScreenHeight),
       .code = kOtherEvent},
      {.name = "left release",
       .event = Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
       .code = kLeftButtonUpEvent},
      {.name = "right release",
       .event = Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT),
       .code = kRightButtonUpEvent},
      {.name = "key press", .event = OfType(SDL_KEYDOWN), .code = kOtherEvent},
  };
  Host& host = Open();
  for (const Case& c : cases) {
    Push(c.event);
    EXPECT_EQ(host.PollWindowEvent(), c.code) << c.name;
    EXPECT_EQ(host.PollWindowEvent(), kNoEvent) << "after " << c.name;
  }
}

// A press behind a burst of motion: the game's queue merges the motion, so
// the press comes within two polls; the benchmark's yardstick queue hands out
// every motion first.
TEST_F(SdlHostOnDummyVideo, MotionBeforeAPressIsMergedOnlyByTheGamesQueue) {
  constexpr int kBurst = 1000;
  struct Case {
    EventQueuePolicy policy;
    size_t pressAt;  // the poll that returns the press, from 0
    size_t events;   // polls until nothing waits
  };
  const Case cases[] = {
      {.policy = EventQueuePolicy::kMergeNoise, .pressAt = 1, .events = 2},
      {.policy = EventQueuePolicy::kKeepEveryEvent, .pressAt = kBurst, .events = kBurst + 1},
  };
  for (const Case& c : cases) {
    Open(c.policy);
    for (int i = 0; i < kBurst; ++i) Push(Motion());
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    const std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), c.events);
    EXPECT_EQ(events[c.pressAt], kLeftButtonDown);
    for (size_t i = 0; i < events.size(); ++i) {
      if (i == c.pressAt) continue;
      EXPECT_EQ(events[i], kPointerMotion) << "poll " << i;
    }
    host_->CloseWindow();
  }
}

// Presses and releases that waited while the dialog was up are dropped, so a
// click meant for the dialog lays no arrow; the rest, a close request above
// all (and first), still reaches the game.
TEST_F(SdlHostOnDummyVideo, ClicksWaitingWhenTheDialogClosesAreDropped) {
  Host& host = Open();
  Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
  Push(Motion());
  Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
  Push(OfType(SDL_QUIT));
  Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
  // No display: the helper cannot show the dialog, which ends at once.
  EXPECT_EQ(host.AskOpenFile("Level laden", "", "Level|*.map", 0), "");
  EXPECT_EQ(Drain(), (std::vector<WindowEvent>{kCloseRequest, kPointerMotion}));
}

// A storm of clicks waiting in SDL's queue: the host keeps only the newest
// few, and a close request behind them all comes at the next poll.
TEST_F(SdlHostOnDummyVideo, CloseBehindAStormComesFirstAndFewClicksStay) {
  Host& host = Open();
  constexpr int kClicks = 5000;
  for (int i = 0; i < kClicks; ++i) {
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    Push(Motion());
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
  }
  Push(Window(SDL_WINDOWEVENT_CLOSE));
  EXPECT_EQ(host.PollWindowEvent(), kCloseRequest);
  const std::vector<WindowEvent> rest = Drain();
  const auto buttons = std::count_if(rest.begin(), rest.end(), [](WindowEvent e) {
    return e == kLeftButtonDown || e == kLeftButtonUpEvent;
  });
  EXPECT_EQ(static_cast<size_t>(buttons), kMaxWaitingButtonEvents);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), kCloseRequest), 0);
}

// SIGINT, SIGTERM and SIGHUP are a close request at every poll from their
// arrival on, ahead of whatever waits; SIGPIPE is ignored.
TEST_F(SdlHostOnDummyVideo, QuitSignalsAreACloseRequestAtEveryPoll) {
  CatchQuitSignals();
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    Host& host = Open();
    for (int i = 0; i < 500; ++i) {
      Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
      Push(Motion());
    }
    ASSERT_EQ(::raise(signal), 0);
    EXPECT_EQ(host.PollWindowEvent(), kCloseRequest) << strsignal(signal);
    EXPECT_EQ(host.PollWindowEvent(), kCloseRequest) << strsignal(signal) << ", polled again";
    ForgetQuitSignal();
    EXPECT_NE(host.PollWindowEvent(), kCloseRequest) << strsignal(signal) << ", forgotten";
    host_->CloseWindow();
  }
  ASSERT_EQ(::raise(SIGPIPE), 0);  // the test would end here by the default action
  Host& host = Open();
  Push(Motion());
  EXPECT_EQ(host.PollWindowEvent(), kPointerMotion);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
}

}  // namespace
}  // namespace kolvane
