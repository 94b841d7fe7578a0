/*
 * Checks how LineReader cuts UTF-16 text into lines at CR LF, lone CR and lone LF, returning each
 * line without its end. The table cases drain a reader until AtEnd, a sweep moves the line end
 * across offsets, and the last test reads once too often and expects a DriverError.
 */
#include "converter/driver/LineReader.h"

#include <gtest/gtest.h>

#include "converter/driver/DriverError.h"

namespace velmora {
namespace {

std::vector<std::string> allLines(const std::string& content) {
  LineReader reader(fromUtf8(content));
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(toUtf8(reader.ReadLine()));
  return lines;
}

struct LineCase {
  const char* content;
  std::vector<std::string> lines;
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, SplitsAtCrCrLfAndLoneLf) { EXPECT_EQ(allLines(GetParam().content), GetParam().lines); }

// Only CR followed by LF pairs up, so "a\n\rb" holds two line ends with an empty line between
// them. A final line end opens no further line: "a\nb\n" gives two lines, and empty content gives
// none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(LineCase{"", {}}, LineCase{"a", {"a"}}, LineCase{"a\r\nb\r\n", {"a", "b"}},
                      LineCase{"a\rb", {"a", "b"}}, LineCase{"a\nb\n", {"a", "b"}},
                      LineCase{"a\r\n\r\nb", {"a", "", "b"}}, LineCase{"\r\n", {""}},
                      LineCase{"a\n\rb", {"a", "", "b"}}, LineCase{"a\r\r\nb", {"a", "", "b"}},
                      LineCase{"  a  \r\n", {"  a  "}}));

// Lines are scanned eight, then four code units at a time: a line end at
// any offset is found, and other codes below 14 (tab, vertical tab, form
// feed) or far above ASCII are not taken for one.
TEST(LineReader, FindsALineEndAtAnyOffsetAmongTabsAndWideCodes) {
  const Text fillers[] = {u"x", u"\t", u"\v", u"\f", u"\u8000", u"\uFFFF", u"\u000E"};
  for (const Text& filler : fillers) {
    for (std::size_t length = 0; length <= 27; ++length) {
      for (const char16_t* end : {u"\r\n", u"\n", u"\r"}) {
        Text line;
        for (std::size_t i = 0; i < length; ++i) line += (i % 3 == 1) ? Text(u"y") : filler;
        // The "!" keeps the second line from being empty at length 0; without it the reader would
        // already be at its end after the first line.
        LineReader reader(line + end + line + u"!");
        EXPECT_EQ(reader.ReadLine(), line) << length;
        EXPECT_EQ(reader.ReadLine(), line + u"!") << length;
        EXPECT_TRUE(reader.AtEnd());
      }
    }
  }
}

TEST(LineReader, ReadingPastTheEndFailsWithInputPastEndOfFile) {
  LineReader reader(u"only\r\n");
  EXPECT_EQ(reader.ReadLine(), u"only");
  ASSERT_TRUE(reader.AtEnd());
  try {
    reader.ReadLine();
    FAIL() << "no error";
  } catch (const DriverError& e) {
    EXPECT_EQ(e.number(), 62);
    EXPECT_EQ(e.description(), u"Input past end of file");
  }
}

}  // namespace
}  // namespace velmora
