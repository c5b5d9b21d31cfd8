// The window-event queue: pointer motion never piles up in front of clicks,
// a close request never waits behind anything, and a storm of clicks keeps
// only the newest few.
#include "platform/host/event_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/codes.h"

namespace kolvane {
namespace {

std::vector<WindowEvent> Drain(EventQueue& queue) {
  std::vector<WindowEvent> events;
  for (WindowEvent event = queue.Pop(); event != kNoEvent; event = queue.Pop())
    events.push_back(event);
  return events;
}

std::vector<WindowEvent> Without(const std::vector<WindowEvent>& events,
                                 std::vector<WindowEvent> dropped) {
  std::vector<WindowEvent> kept;
  for (WindowEvent event : events)
    if (std::find(dropped.begin(), dropped.end(), event) == dropped.end()) kept.push_back(event);
  return kept;
}

TEST(EventQueue, EmptyQueueReportsNoEvent) {
  EventQueue queue;
  EXPECT_EQ(queue.Pop(), kNoEvent);
  // Pushing the "nothing there" value must store nothing, or Pop's answer could no longer be told
  // from an empty queue.
  queue.Push(kNoEvent);
  EXPECT_TRUE(queue.Empty());
}

TEST(EventQueue, ClickBehindAThousandMotionsComesWithinTwoPolls) {
  EventQueue queue;
  for (int i = 0; i < 1000; ++i) queue.Push(kPointerMotion);
  queue.Push(kLeftButtonDown);
  const WindowEvent first = queue.Pop();
  const WindowEvent second = queue.Pop();
  EXPECT_TRUE(first == kLeftButtonDown || second == kLeftButtonDown);
  EXPECT_EQ(queue.Pop(), kNoEvent);
}

TEST(EventQueue, AtMostOneMotionWaitsAndItStaysAfterEarlierClicks) {
  EventQueue queue;
  queue.Push(kPointerMotion);
  queue.Push(kLeftButtonDown);
  queue.Push(kPointerMotion);
  queue.Push(kRightButtonDown);
  queue.Push(kPointerMotion);
  EXPECT_EQ(Drain(queue),
            (std::vector<WindowEvent>{kLeftButtonDown, kRightButtonDown, kPointerMotion}));
}

TEST(EventQueue, ClicksAndReleasesKeepTheirOrderAndCount) {
  EventQueue queue;
  const std::vector<WindowEvent> sequence = {kLeftButtonDown,     kLeftButtonUpEvent,
                                             kLeftButtonDown,     kRightButtonDown,
                                             kRightButtonUpEvent, kLeftButtonDown};
  for (WindowEvent event : sequence) {
    queue.Push(event);
    queue.Push(kPointerMotion);
    queue.Push(kOtherEvent);
  }
  EXPECT_EQ(Without(Drain(queue), {kPointerMotion, kOtherEvent}), sequence);
}

// Whatever waits, and however much, the next poll after a close request
// returns it; several merge into one, and the rest then follows in order.
TEST(EventQueue, CloseRequestJumpsTheQueue) {
  struct Case {
    const char* name;
    int clicksBefore;
    int closes;
  };
  for (const Case& c : {Case{"alone", 0, 1}, Case{"behind a few clicks", 3, 1},
                        Case{"behind a storm", 20000, 1}, Case{"three of them", 40, 3}}) {
    EventQueue queue;
    for (int i = 0; i < c.clicksBefore; ++i) {
      queue.Push(kLeftButtonDown);
      queue.Push(kPointerMotion);
      queue.Push(kLeftButtonUpEvent);
    }
    for (int i = 0; i < c.closes; ++i) queue.Push(kCloseRequest);
    queue.Push(kRightButtonDown);
    EXPECT_EQ(queue.Pop(), kCloseRequest) << c.name;
    const std::vector<WindowEvent> rest = Drain(queue);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), kCloseRequest), 0) << c.name;
    ASSERT_FALSE(rest.empty()) << c.name;
    EXPECT_EQ(rest.back(), kRightButtonDown) << c.name;
  }
}

// A storm of clicks keeps the newest kMaxWaitingButtonEvents presses and
// releases, in their order: the oldest go first.
TEST(EventQueue, ClicksBeyondTheBoundDropTheOldest) {
  EventQueue queue;
  constexpr int kClicks = 10000;
  for (int i = 0; i < kClicks; ++i) {
    queue.Push(i % 2 == 0 ? kLeftButtonDown : kRightButtonDown);
    queue.Push(kPointerMotion);
    queue.Push(i % 2 == 0 ? kLeftButtonUpEvent : kRightButtonUpEvent);
    queue.Push(kOtherEvent);
  }
  EXPECT_LE(queue.Size(), kMaxWaitingButtonEvents + 2);
  const std::vector<WindowEvent> buttons = Without(Drain(queue), {kPointerMotion, kOtherEvent});
  std::vector<WindowEvent> newest;
  for (int i = kClicks - static_cast<int>(kMaxWaitingButtonEvents) / 2; i < kClicks; ++i) {
    newest.push_back(i % 2 == 0 ? kLeftButtonDown : kRightButtonDown);
    newest.push_back(i % 2 == 0 ? kLeftButtonUpEvent : kRightButtonUpEvent);
  }
  EXPECT_EQ(buttons, newest);
  // Emptied, the queue takes the full count again.
  for (size_t i = 0; i < kMaxWaitingButtonEvents; ++i) queue.Push(kLeftButtonDown);
  EXPECT_EQ(Drain(queue).size(), kMaxWaitingButtonEvents);
}

TEST(EventQueue, IgnoredEventsDoNotPileUpEither) {
  EventQueue queue;
  for (int i = 0; i < 500; ++i) {
    queue.Push(kOtherEvent);
    queue.Push(kPointerMotion);
  }
  queue.Push(kCloseRequest);
  EXPECT_EQ(queue.Size(), 3u);
  EXPECT_EQ(Drain(queue).front(), kCloseRequest);
}

// The benchmark's yardstick queue: every event, noise and clicks included,
// in order, however many; a close request too waits its turn.
TEST(EventQueue, KeepEveryEventHandsOutEachPushInOrder) {
  EventQueue queue(EventQueuePolicy::kKeepEveryEvent);
  std::vector<WindowEvent> sequence = {kPointerMotion, kPointerMotion,  kOtherEvent,
                                       kPointerMotion, kLeftButtonDown, kPointerMotion};
  sequence.insert(sequence.end(), 2 * kMaxWaitingButtonEvents, kLeftButtonDown);
  sequence.push_back(kCloseRequest);
  sequence.push_back(kRightButtonDown);
  for (WindowEvent event : sequence) queue.Push(event);
  queue.Push(kNoEvent);
  EXPECT_EQ(Drain(queue), sequence);
}

}  // namespace
}  // namespace kolvane
