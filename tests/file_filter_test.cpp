// The open-file dialog's filter text, "description|pattern|...".
#include "platform/dialog/file_filter.h"

#include <gtest/gtest.h>

namespace kolvane {
namespace {

// One filter text and the entries it must give, in order; an empty list means the text yields no
// filter.
struct FilterCase {
  const char* text;
  std::vector<FileFilter> expected;
};

class FilterText : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterText, Parses) {
  const std::vector<FileFilter> parsed = ParseFilterText(GetParam().text);
  // ASSERT rather than EXPECT: the loop indexes both lists by the parsed size, so a longer result
  // would read past the expected entries.
  ASSERT_EQ(parsed.size(), GetParam().expected.size()) << GetParam().text;
  for (size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(parsed[i].description, GetParam().expected[i].description) << GetParam().text;
    EXPECT_EQ(parsed[i].patterns, GetParam().expected[i].patterns) << GetParam().text;
  }
}

// Parts are read in pairs, description then patterns, and semicolons split the patterns; the empty
// piece after "*.jpg;" is dropped. A description with no pattern gives no entry, whether the text
// ends there ("Ohne Muster") or the pattern is empty ("Leer"), and the pair after "Leer||" is
// still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterText,
    ::testing::Values(FilterCase{"Maps (*.map)|*.map", {{"Maps (*.map)", {"*.map"}}}},
                      FilterCase{"Maps (*.map)|*.map||", {{"Maps (*.map)", {"*.map"}}}},
                      FilterCase{"Maps|*.map|Alle Dateien|*",
                                 {{"Maps", {"*.map"}}, {"Alle Dateien", {"*"}}}},
                      FilterCase{"Bilder|*.bmp;*.jpg;", {{"Bilder", {"*.bmp", "*.jpg"}}}},
                      FilterCase{"Maps|*.map|Ohne Muster", {{"Maps", {"*.map"}}}},
                      FilterCase{"Leer||Maps|*.map", {{"Maps", {"*.map"}}}}, FilterCase{"", {}},
                      FilterCase{"Nur Text", {}}));

struct PatternCase {
  const char* pattern;
  const char* expected;
};

class CaseInsensitive : public ::testing::TestWithParam<PatternCase> {};

// A ']' straight after "[" or "[!" belongs to the set and does not close it: "[]a]b" keeps "[]a]"
// and only the b becomes "[bB]". The two UTF-8 bytes of ä pass through unchanged.
TEST_P(CaseInsensitive, RewritesLettersOnly) {
  EXPECT_EQ(CaseInsensitivePattern(GetParam().pattern), GetParam().expected);
}

// Letters outside a bracket expression match both cases; everything else,
// the bracket expressions and escapes included, stays as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaseInsensitive,
    ::testing::Values(PatternCase{"*.map", "*.[mM][aA][pP]"},
                      PatternCase{"*.MAP", "*.[mM][aA][pP]"}, PatternCase{"*", "*"},
                      PatternCase{"level?.map", "[lL][eE][vV][eE][lL]?.[mM][aA][pP]"},
                      PatternCase{"*.[ch]", "*.[ch]"}, PatternCase{"[]a]b", "[]a][bB]"},
                      PatternCase{"[!]x]y", "[!]x][yY]"}, PatternCase{"\\*x", "\\*[xX]"},
                      PatternCase{"*.m\xc3\xa4p", "*.[mM]\xc3\xa4[pP]"},
                      PatternCase{"2024_*.7z", "2024_*.7[zZ]"}, PatternCase{"", ""}));

}  // namespace
}  // namespace kolvane
