// The window-event queue: pointer motion never piles up in front of clicks.
#include "platform/host/event_queue.h"

#include <gtest/gtest.h>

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

TEST(EventQueue, EmptyQueueReportsNoEvent) {
  EventQueue queue;
  EXPECT_EQ(queue.Pop(), kNoEvent);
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

TEST(EventQueue, ClicksReleasesAndCloseKeepTheirOrderAndCount) {
  EventQueue queue;
  const std::vector<WindowEvent> sequence = {kLeftButtonDown,  kLeftButtonUpEvent,  kLeftButtonDown,
                                             kRightButtonDown, kRightButtonUpEvent, kCloseRequest,
                                             kLeftButtonDown};
  for (WindowEvent event : sequence) {
    queue.Push(event);
    queue.Push(kPointerMotion);
    queue.Push(kOtherEvent);
  }
  std::vector<WindowEvent> kept;
  for (WindowEvent event : Drain(queue))
    if (event != kPointerMotion && event != kOtherEvent) kept.push_back(event);
  EXPECT_EQ(kept, sequence);
}

TEST(EventQueue, IgnoredEventsDoNotPileUpEither) {
  EventQueue queue;
  for (int i = 0; i < 500; ++i) {
    queue.Push(kOtherEvent);
    queue.Push(kPointerMotion);
  }
  queue.Push(kCloseRequest);
  EXPECT_EQ(queue.Size(), 3u);
  EXPECT_EQ(Drain(queue).back(), kCloseRequest);
}

// The benchmark's yardstick queue: every event, noise included, in order.
TEST(EventQueue, KeepEveryEventHandsOutEachPushInOrder) {
  EventQueue queue(EventQueuePolicy::kKeepEveryEvent);
  const std::vector<WindowEvent> sequence = {kPointerMotion, kPointerMotion,  kOtherEvent,
                                             kPointerMotion, kLeftButtonDown, kPointerMotion};
  for (WindowEvent event : sequence) queue.Push(event);
  queue.Push(kNoEvent);
  EXPECT_EQ(Drain(queue), sequence);
}

}  // namespace
}  // namespace kolvane
