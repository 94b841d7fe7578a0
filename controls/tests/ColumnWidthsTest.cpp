#include <gtest/gtest.h>

#include "QvMultiColumn/QvColumnWidths.h"
#include "TestHelpers.h"

namespace velmora {
namespace {

struct WidthCase {
  const char* entry;
  std::int32_t twips;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << "'" << c.entry << "'"; }

class ParseWidthTwipsTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ParseWidthTwipsTest, ReadsNumberAndUnit) {
  EXPECT_EQ(ParseWidthTwips(QString::fromUtf8(GetParam().entry)), GetParam().twips) << GetParam().entry;
}

INSTANTIATE_TEST_SUITE_P(
    Units, ParseWidthTwipsTest,
    ::testing::Values(WidthCase{"1in", 1440}, WidthCase{"2.54cm", 1440}, WidthCase{"1.5\"", 2160},
                      WidthCase{"720", 720}, WidthCase{"abc", 0}, WidthCase{"", 0}, WidthCase{"2cm", 1134},
                      WidthCase{"1 IN", 1440}, WidthCase{"2 CM", 1134}, WidthCase{"-5", -5},
                      // blanks anywhere are ignored, the number stops at the first other character
                      WidthCase{" 1 5 00 ", 1500}, WidthCase{"12abc", 12}, WidthCase{"1e3", 1000},
                      WidthCase{"&H10", 16}, WidthCase{"&O17", 15}, WidthCase{"&HFFFF", -1},
                      // halves go to the even neighbour
                      WidthCase{"2.5", 2}, WidthCase{"3.5", 4}, WidthCase{"-2.5", -2},
                      WidthCase{".5in", 720}),
    [](const auto& info) { return testing::TestNameOf(info.param.entry); });

TEST(ParseWidthTwips, ResultBeyond32BitsIsAnOverflow) {
  EXPECT_QV_ERROR(ParseWidthTwips(u"99999999999"), qverr::kOverflow);
  EXPECT_QV_ERROR(ParseWidthTwips(u"2000000in"), qverr::kOverflow);
}

}  // namespace
}  // namespace velmora
