// KeyHeld and KeyReleased on the per-frame snapshot, in front and behind.
#include "platform/key_state.h"

#include <gtest/gtest.h>

#include "core/codes.h"
#include "platform/headless/scripted_host.h"

namespace kolvane {
namespace {

class KeyStateTest : public ::testing::Test {
 protected:
  // One frame: the key's state and the window's focus, then the snapshot.
  void Frame(bool down, bool active = true) {
    host.active = active;
    host.keys[kKeySpace] = down;
    keys.Examine(host);
  }
  ScriptedHost host;
  KeyState keys;
};

TEST_F(KeyStateTest, ReleaseIsReportedOnceInTheFirstFrameTheKeyIsSeenUp) {
  Frame(true);
  EXPECT_TRUE(keys.Held(kKeySpace));
  EXPECT_FALSE(keys.Released(kKeySpace));
  Frame(true);
  EXPECT_FALSE(keys.Released(kKeySpace));
  Frame(false);
  EXPECT_FALSE(keys.Held(kKeySpace));
  EXPECT_TRUE(keys.Released(kKeySpace));
  Frame(false);
  EXPECT_FALSE(keys.Released(kKeySpace));
}

TEST_F(KeyStateTest, AKeyNotAskedAboutWhileDownIsNeverReleased) {
  Frame(true);  // nobody asks in this frame
  Frame(false);
  EXPECT_FALSE(keys.Released(kKeySpace));
}

TEST_F(KeyStateTest, InTheBackgroundNothingIsHeldAndTheFlagsWait) {
  Frame(true);
  EXPECT_FALSE(keys.Released(kKeySpace));  // seen down
  Frame(true, /*active=*/false);
  EXPECT_FALSE(keys.Held(kKeySpace));
  EXPECT_FALSE(keys.Released(kKeySpace));
  Frame(false, /*active=*/false);  // let go behind another window
  EXPECT_FALSE(keys.Released(kKeySpace));
  Frame(false);  // back in front: the release counts now, once
  EXPECT_TRUE(keys.Released(kKeySpace));
  EXPECT_FALSE(keys.Released(kKeySpace));
}

TEST_F(KeyStateTest, CodesOutsideTheTableAreNeitherHeldNorReleased) {
  host.keys.fill(true);
  keys.Examine(host);
  for (int code : {-1, 256, 1000}) {
    EXPECT_FALSE(keys.Held(code)) << code;
    EXPECT_FALSE(keys.Released(code)) << code;
  }
  EXPECT_TRUE(keys.Held(255));
}

}  // namespace
}  // namespace kolvane
