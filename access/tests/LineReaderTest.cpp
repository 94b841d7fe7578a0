/*
 * Checks how LineReader splits text into lines and what it does at the end of its input. A table
 * of short inputs covers the combinations of CR and LF, a generated test moves the line end
 * through many offsets, and the last test reads once too often. Callers are expected to ask AtEnd
 * before each ReadLine, as allLines does.
 */
#include "access/LineReader.h"

#include <gtest/gtest.h>

#include <ostream>

#include "access/LayoutError.h"

namespace velmora::access {
namespace {

std::vector<std::string> allLines(const std::string& content) {
  LineReader reader(fromUtf8(content));
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(toUtf8(reader.ReadLine()));
  return lines;
}

struct LineCase {
  const char* name;
  const char* content;
  std::vector<std::string> lines;
  // Test titles show the case by its name.
  friend void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, SplitsAtCrCrLfAndLoneLf) { EXPECT_EQ(allLines(GetParam().content), GetParam().lines); }

// A CR directly before an LF forms one line end with it; otherwise each ends a line by itself. So
// "a\r\r\nb" is a CR, then a CR LF, and gives "a", "", "b". A line end at the end of the text
// starts no further line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(LineCase{"Empty", "", {}}, LineCase{"NoLineEnd", "a", {"a"}},
                      LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, LineCase{"LoneCr", "a\rb", {"a", "b"}},
                      LineCase{"LoneLf", "a\nb\n", {"a", "b"}},
                      LineCase{"EmptyLineBetweenCrLfs", "a\r\n\r\nb", {"a", "", "b"}},
                      LineCase{"OnlyCrLf", "\r\n", {""}}, LineCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
                      LineCase{"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
                      LineCase{"BlanksKept", "  a  \r\n", {"  a  "}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines are scanned eight, then four code units at a time: a line end at
// any offset is found, and other codes below 14 (tab, vertical tab, form
// feed) or far above ASCII are not taken for one.
TEST(LineReader, FindsALineEndAtAnyOffsetAmongTabsAndWideCodes) {
  const Text fillers[] = {u"x", u"\t", u"\v", u"\f", u"\u8000", u"\uFFFF", u"\u000E"};
  for (const Text& filler : fillers) {
    for (std::size_t length = 0; length <= 27; ++length) {
      for (const char16_t* end : {u"\r\n", u"\n", u"\r"}) {
        Text line;
        // Mixes a plain letter into the filler: length 5 with a tab gives tab, y, tab, tab, y.
        for (std::size_t i = 0; i < length; ++i) line += (i % 3 == 1) ? Text(u"y") : filler;
        // The second line starts one or two units after the first ends, and runs to the end of the
        // text without a line end. The "!" keeps it from being empty when length is 0.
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
    // Reached only if ReadLine returns normally. An exception of another type passes the handler
    // below and fails the test as well.
    FAIL() << "no error";
  } catch (const LayoutError& e) {
    EXPECT_EQ(e.number(), layout_errnum::kInputPastEnd);
    EXPECT_EQ(e.description(), u"Input past end of file");
  }
}

}  // namespace
}  // namespace velmora::access
