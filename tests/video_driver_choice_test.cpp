// Which window system the game opens its window on: X11 whenever DISPLAY
// is set, native Wayland only where the compositor has a seat, a clear
// refusal instead of SDL's crash where it has none.
#include <gtest/gtest.h>

#include "platform/host/video_driver_choice.h"

namespace kolvane {
namespace {

TEST(VideoDriverChoice, FollowsTheDesktopAndNeverStartsWaylandWithoutASeat) {
  struct Case {
    const char* name;
    DesktopEnvironment desktop;
    bool seat;
    const char* drivers;
    bool overrides;
    bool asksSeat;
  } cases[] = {
      {"X11 desktop", {":0", "", ""}, false, "x11", true, false},
      {"Xwayland beside Wayland", {":0", "wayland-0", ""}, true, "x11", true, false},
      {"player asks for Wayland, DISPLAY set",
       {":0", "wayland-0", "wayland"},
       true,
       "x11",
       true,
       false},
      {"Wayland only, with a seat", {"", "wayland-0", ""}, true, "wayland", true, true},
      {"Wayland only, no seat", {"", "wayland-0", ""}, false, "", true, true},
      {"player asks for Wayland, default socket", {"", "", "wayland"}, true, "wayland", true, true},
      {"player asks for Wayland, no seat", {"", "", "wayland"}, false, "", true, true},
      {"no display at all", {"", "", ""}, false, "x11", true, false},
      {"player's dummy driver", {":0", "wayland-0", "dummy"}, false, "dummy", false, false},
      {"player's kmsdrm driver", {"", "", "kmsdrm"}, false, "kmsdrm", false, false},
  };
  for (const Case& c : cases) {
    bool asked = false;
    const VideoDriverChoice choice = ChooseVideoDriver(c.desktop, [&] {
      asked = true;
      return c.seat;
    });
    EXPECT_EQ(choice.drivers, c.drivers) << c.name;
    EXPECT_EQ(choice.overridesPlayer, c.overrides) << c.name;
    EXPECT_EQ(asked, c.asksSeat) << c.name;
    EXPECT_EQ(choice.reason.empty(), !choice.drivers.empty()) << c.name;
  }
}

}  // namespace
}  // namespace kolvane
