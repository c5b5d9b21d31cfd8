// The open-file dialog's filter text, "description|pattern|...".
#include "platform/host/file_filter.h"

#include <gtest/gtest.h>

namespace kolvane {
namespace {

struct FilterCase {
  const char* text;
  std::vector<FileFilter> expected;
};

class FilterText : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterText, Parses) {
  const std::vector<FileFilter> parsed = ParseFilterText(GetParam().text);
  ASSERT_EQ(parsed.size(), GetParam().expected.size()) << GetParam().text;
  for (size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(parsed[i].description, GetParam().expected[i].description) << GetParam().text;
    EXPECT_EQ(parsed[i].patterns, GetParam().expected[i].patterns) << GetParam().text;
  }
}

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

}  // namespace
}  // namespace kolvane
