// SDL's keyboard (USB HID usage ids) to PC set-1 scan codes.
#include "platform/host/scan_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace kolvane {
namespace {

// USB HID keyboard usage ids, which are SDL's scancode numbers.
struct NamedKey {
  const char* name;
  int usage;
  int pc;
};

constexpr NamedKey kNamedKeys[] = {
    {"Esc", 41, 1},
    {"E", 8, 18},
    {"C", 6, 46},
    {"Space", 44, 57},
    {"Up", 82, 200},
    {"Left", 80, 203},
    {"Right", 79, 205},
    {"Down", 81, 208},
    {"1", 30, 2},
    {"0", 39, 11},
    {"Return", 40, 28},
    {"Backspace", 42, 14},
    {"Tab", 43, 15},
    {"F1", 58, 59},
    {"F10", 67, 68},
    {"F11", 68, 87},
    {"F12", 69, 88},
    {"Insert", 73, 210},
    {"Delete", 76, 211},
    {"Home", 74, 199},
    {"End", 77, 207},
    {"PageUp", 75, 201},
    {"PageDown", 78, 209},
    {"LeftCtrl", 224, 29},
    {"LeftShift", 225, 42},
    {"LeftAlt", 226, 56},
    {"RightCtrl", 228, 157},
    {"RightShift", 229, 54},
    {"RightAlt", 230, 184},
    {"NumLock", 83, 69},
    {"Keypad7", 95, 71},
    {"Keypad0", 98, 82},
    {"KeypadEnter", 88, 156},
    {"KeypadDivide", 84, 181},
    {"KeypadMultiply", 85, 55},
    {"PrintScreen", 70, 183},
    {"Pause", 72, 197},
    {"CapsLock", 57, 58},
    {"Grave", 53, 41},
};

TEST(ScanCodes, NamedKeysGetTheirPcCodes) {
  for (const NamedKey& key : kNamedKeys) EXPECT_EQ(PcScanCode(key.usage), key.pc) << key.name;
}

TEST(ScanCodes, LettersFollowThePcKeyboardLayout) {
  // Set-1 codes of A to Z; the USB usages of A to Z are 4 to 29.
  const int pcLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int letter = 0; letter < 26; ++letter)
    EXPECT_EQ(PcScanCode(4 + letter), pcLetters[letter]) << static_cast<char>('A' + letter);
}

TEST(ScanCodes, UnknownUsagesHaveNoCode) {
  for (int usage : {-1, 0, 1, 2, 3, 511, 512, 100000}) EXPECT_EQ(PcScanCode(usage), 0) << usage;
}

// A slip in the table shows as two keys sharing one code. Only keys that are
// one key on a PC keyboard may share.
TEST(ScanCodes, NoTwoKeysShareACodeUnlessThePcKeyboardJoinsThem) {
  const std::set<std::set<int>> allowed = {{49, 50} /* the two backslash keys */,
                                           {127, 262} /* mute and audio mute */};
  std::map<int, std::set<int>> usagesOf;
  for (int usage = 0; usage < 512; ++usage)
    if (const int pc = PcScanCode(usage); pc != 0) usagesOf[pc].insert(usage);
  for (const auto& [pc, usages] : usagesOf) {
    if (usages.size() > 1) {
      EXPECT_TRUE(allowed.count(usages)) << "code " << pc;
    }
    EXPECT_LT(pc, 256);
  }
}

TEST(ScanCodes, TranslatedSnapshotHoldsExactlyTheKeysDown) {
  std::vector<uint8_t> state(512, 0);
  state[82] = 1;   // Up
  state[8] = 1;    // E
  state[300] = 1;  // no PC code
  KeySnapshot keys;
  keys.fill(true);
  TranslateKeyboardState(state.data(), static_cast<int>(state.size()), keys);
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(keys[static_cast<size_t>(code)], code == 200 || code == 18) << code;

  // Entries past the count SDL reports are not read.
  TranslateKeyboardState(state.data(), 50, keys);
  EXPECT_TRUE(keys[18]);
  EXPECT_FALSE(keys[200]);

  TranslateKeyboardState(nullptr, 512, keys);
  EXPECT_FALSE(keys[18]);
}

}  // namespace
}  // namespace kolvane
