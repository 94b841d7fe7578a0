/*
 * Pins down how a layout file is cut into blocks and in which order they reach the handlers. Most
 * tests write a small file through ReaderRun, run ConvertLytReport on it and compare the recorded
 * events, so a dropped line shows up as a missing event or property. The parameterized
 * PropertyValues cases cover the cutting of a single property line, and the last two tests call
 * ReadPropertyBlock directly. Failures come in two kinds: a file that cannot be opened is logged,
 * while faulty content throws and leaves the events recorded so far.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "converter/driver/ConvertLytReports.h"
#include "converter/driver/tests/DriverTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

using testing::DriverFixture;
using testing::TempDir;

// Runs ConvertLytReport on a file with content (lines joined by CR LF) and
// returns the events the handlers saw.
struct ReaderRun {
  // Must stay ahead of fixture: members are initialized in order of declaration, and the fixture
  // opens its log inside this folder.
  TempDir dir;
  DriverFixture fixture{dir.path()};

  // The last line gets its CR LF too, so a test that needs an unfinished last line has to write
  // its own bytes.
  std::vector<std::string> Convert(const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines) content += line + "\r\n";
    return ConvertBytes(content);
  }
  // Events and context carry over between calls on one ReaderRun. When the conversion throws,
  // nothing is returned, and the test reads fixture.recorded.events instead.
  std::vector<std::string> ConvertBytes(const std::string& bytes) {
    const auto path = dir.write("report.lyt", bytes);
    ConvertLytReport(fixture.ctx, fromUtf8(path.string()));
    return fixture.recorded.events;
  }
};

using Events = std::vector<std::string>;

TEST(ConvertLytReport, FirstLineIsDiscardedEvenWhenItIsABlockStart) {
  ReaderRun run;
  // The discarded first line leaves RecordSource without a block and the run without a report,
  // hence the label's section "none".
  EXPECT_EQ(run.Convert({"Begin Report rptLost", "    RecordSource = \"Orders\"", "Begin Label Label1",
                         "    Caption = \"Hi\"", "End"}),
            (Events{"Label:Label1@none", "SelectionAndSort", "Save"}));
}

TEST(ConvertLytReport, PropertyAfterANestedBlockEndBelongsToNoBlock) {
  ReaderRun run;
  // The nested Begin closes the report's properties, so the report arrives with Width alone and
  // ahead of its section.
  EXPECT_EQ(run.Convert({"Version = 20", "Begin Report rptA", "    Width = 100", "    Begin Section Detail",
                         "        Height = 50", "    End", "    Caption = \"lost\"", "End"}),
            (Events{"Report:rptA Width=100", "Section:Detail Height=50", "SelectionAndSort", "Save"}));
}

TEST(ConvertLytReport, BeginAndEndInAnyLetterCase) {
  ReaderRun run;
  // B stands between an End and the next Begin and is dropped. G1 has no End; the end of the file
  // closes it and it is still dispatched.
  EXPECT_EQ(run.Convert({"h", "BEGIN Report rptA", "  A = 1", "end", "  B = 2", "bEgIn Group G1", "  C = 3"}),
            (Events{"Report:rptA A=1", "Group:G1 C=3", "SelectionAndSort", "Save"}));
}

// A line whose first word is Begin or End is a block boundary whatever
// follows it, an equals sign and a value included ("begin = x" opens a
// block of kind "=", which no handler takes).
TEST(ConvertLytReport, BeginOrEndAsAPropertyNameIsStillABoundary) {
  ReaderRun run;
  // "End = 2" closes G1 and loses B. "begin = x" closes G2 after C, and D goes to the block of
  // kind "=", for which no event appears.
  EXPECT_EQ(run.Convert({"h", "Begin Group G1", "  A = 1", "  End = 2", "  B = 3", "Begin Group G2", "  C = 4",
                         "  begin = x", "  D = 5", "End"}),
            (Events{"Group:G1 A=1", "Group:G2 C=4", "SelectionAndSort", "Save"}));
}

struct ValueCase {
  // Becomes part of the generated test's name, so it has to be unique and consist of letters and
  // digits.
  const char* name;
  std::vector<std::string> propertyLines;
  std::string expected;  // the block's properties as " k=v" pairs
  // Test titles show the case by its name.
  friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }
};

class PropertyValues : public ::testing::TestWithParam<ValueCase> {};

// Wraps the lines in a Group block because that kind is dispatched at once and its handler records
// all the properties it receives. The check for an empty list must stop the test, since front() on
// an empty vector is undefined.
TEST_P(PropertyValues, AreCutAsTheReaderReadsThem) {
  ReaderRun run;
  std::vector<std::string> lines{"header", "Begin Group G"};
  for (const auto& l : GetParam().propertyLines) lines.push_back(l);
  lines.push_back("End");
  const Events events = run.Convert(lines);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "Group:G" + GetParam().expected);
}

// A line is cut into name, separator and value, and one blank after the separator goes with it:
// four blanks leave three. A closing underscore is removed and the next line appended as it
// stands, so "Hello " and "   World" meet with four blanks between them. Only one line is joined,
// which is why the underscore of "y _" stays in the value. In Caption ="x y" the quoted text
// sticks to the separator and is lost with it. Quotes lose their outer pair only when the value
// starts with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyValues,
    ::testing::Values(
        ValueCase{"QuotedValueLosesItsQuotes", {"  Caption = \"Total\""}, " Caption=Total"},
        ValueCase{"DoubledQuotesStayDoubled", {"Caption = \"say \"\"hi\"\"\""}, " Caption=say \"\"hi\"\""},
        ValueCase{"ContinuationKeepsTheBlankAndTheLeadingBlanksOfTheNextLine",
                  {"  Caption = \"Hello _", "   World\""}, " Caption=Hello    World"},
        ValueCase{"OnlyOneLineIsJoined", {"A = x _", "y _", "B = 2"}, " A=x y _ B=2"},
        ValueCase{"NameAndSeparatorWithoutValue", {"Tag ="}, " Tag="},
        ValueCase{"NameAlone", {"Tag"}, " Tag="},
        ValueCase{"FourBlanksKeepThree", {"Caption =    x"}, " Caption=   x"},
        ValueCase{"SeparatorIsNeverExamined", {"Caption : x"}, " Caption=x"},
        ValueCase{"SeparatorJoinedToTheValueLeavesItEmpty", {"Caption =\"x y\""}, " Caption="},
        ValueCase{"FirstDuplicateWins", {"Caption = \"one\"", "CAPTION = \"two\""}, " Caption=one"},
        ValueCase{"EmptyLinesAreSkipped", {"", "   ", "A = 1"}, " A=1"},
        ValueCase{"UnquotedValueIsUsedAsIs", {"Left = 1440 \"x\""}, " Left=1440 \"x\""},
        ValueCase{"TabsAroundTheSeparator", {"Caption\t=\tx"}, " Caption=x"},
        ValueCase{"NameWithAPointOrALetterBeyondAscii", {"Font.Name = x", "Gr\xc3\xb6\xc3\x9f" "e = 2"},
                  " Font.Name=x Gr\xc3\xb6\xc3\x9f" "e=2"},
        ValueCase{"QuotesInTheNameHoldItsBlanks", {"Cap\"tion = x\" = y"}, " Cap\"tion = x\"=y"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertLytReport, BlockStartOnTheLastLineIsNeverDispatched) {
  ReaderRun run;
  // The last Begin still closes G1, so A arrives, but Label9 has no line after it and never
  // reaches the queue of controls.
  EXPECT_EQ(run.Convert({"h", "Begin Group G1", "  A = 1", "Begin Label Label9"}),
            (Events{"Group:G1 A=1", "SelectionAndSort", "Save"}));
}

TEST(ConvertLytReport, BlockStartWithoutNameDispatchesAnEmptyName) {
  ReaderRun run;
  EXPECT_EQ(run.Convert({"h", "Begin Group", "  A = 1", "End"}),
            (Events{"Group: A=1", "SelectionAndSort", "Save"}));
}

TEST(ConvertLytReport, LoneLineFeedsEndLinesToo) {
  ReaderRun run;
  EXPECT_EQ(run.ConvertBytes("h\nBegin Group G\n  A = 1\nEnd\n"),
            (Events{"Group:G A=1", "SelectionAndSort", "Save"}));
}

TEST(ConvertLytReport, CurrentSectionStartsAtDForEveryFile) {
  ReaderRun run;
  // Stands for a section left over from an earlier file. The file below has no block that could
  // set the section itself.
  run.fixture.ctx.currentSection = u"PF";
  run.Convert({"h", "End"});
  EXPECT_EQ(run.fixture.ctx.currentSection, u"D");
}

TEST(ConvertLytReport, LoneQuoteValueFailsTheFileAndSkipsItsEndSteps) {
  ReaderRun run;
  // G1 is dispatched when the second Begin is met, before the faulty line is read, so its event
  // remains. G2, SelectionAndSort and Save never come.
  const auto path = run.dir.write("bad.lyt", "h\r\nBegin Group G1\r\n  A = 1\r\nBegin Group G2\r\n  Caption = \"\r\nEnd\r\n");
  EXPECT_THROW(ConvertLytReport(run.fixture.ctx, fromUtf8(path.string())), OperationError);
  EXPECT_EQ(run.fixture.recorded.events, (Events{"Group:G1 A=1"}));
}

TEST(ConvertLytReport, PropertyLineOverTheScanLimitFailsTheFile) {
  ReaderRun run;
  // Long enough to pass the limit, but not a test of its exact value.
  const std::string value(16400, 'x');
  const auto path = run.dir.write("long.lyt", "h\r\nBegin Group G1\r\n  A = 1\r\nBegin Group G2\r\n  B = " + value + "\r\nEnd\r\n");
  EXPECT_THROW(ConvertLytReport(run.fixture.ctx, fromUtf8(path.string())), OperationError);
  EXPECT_EQ(run.fixture.recorded.events, (Events{"Group:G1 A=1"}));
}

TEST(ConvertLytReport, ContinuationOnTheLastLineFailsTheFile) {
  ReaderRun run;
  // The underscore asks for a line the file does not have. The failure falls inside G1's own
  // properties, so not even G1 is dispatched.
  const auto path = run.dir.write("bad.lyt", "h\r\nBegin Group G1\r\n  A = 1 _");
  EXPECT_THROW(ConvertLytReport(run.fixture.ctx, fromUtf8(path.string())), OperationError);
  EXPECT_TRUE(run.fixture.recorded.events.empty());
}

TEST(ConvertLytReport, EndStepsRunAfterTheQueuedControlsInThisOrder) {
  ReaderRun run;
  // Controls wait in the queue with the section current when they were read: L1 keeps the starting
  // section D although PageHeader is handled before L1 is created, and T1 gets PH.
  EXPECT_EQ(run.Convert({"h", "Begin Report rpt", "End", "Begin Label L1", "End", "Begin Section PageHeader",
                         "End", "Begin TextBox T1", "End"}),
            (Events{"Report:rpt", "Section:PageHeader", "Label:L1@D", "TextBox:T1@PH", "SelectionAndSort",
                    "Save"}));
}

TEST(ConvertLytReport, FileThatCannotBeOpenedIsLoggedAndNothingElseHappens) {
  ReaderRun run;
  const Text missing = fromUtf8((run.dir.path() / "missing.lyt").string());
  // Returns normally: a failed open is logged inside ConvertLytReport, unlike the content failures
  // above, which reach the caller.
  ConvertLytReport(run.fixture.ctx, missing);
  EXPECT_TRUE(run.fixture.recorded.events.empty());
  EXPECT_EQ(run.fixture.LogBytes(),
            "Unable of open report file: " + toUtf8(missing) + " -- No such file or directory\r\n");
}

TEST(ConvertLytReport, FolderIsNotAReportFile) {
  ReaderRun run;
  const Text folder = fromUtf8(run.dir.path().string());
  ConvertLytReport(run.fixture.ctx, folder);
  EXPECT_EQ(run.fixture.LogBytes(), "Unable of open report file: " + toUtf8(folder) + " -- Is a directory\r\n");
}

TEST(ConvertLytReport, BinaryGarbageDispatchesNothingAndStillEnds) {
  ReaderRun run;
  std::string garbage;
  // 7919 leaves 239 modulo 256, an odd step, so the 4096 bytes run through all 256 values 16
  // times, line ends, quotes and zero bytes included. The sequence is the same on every run.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) % 256));
  EXPECT_NO_THROW(run.ConvertBytes(garbage));
  const Events& events = run.fixture.recorded.events;
  // Guards the index below, since size() - 2 would wrap around on a shorter list.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "SelectionAndSort");
  EXPECT_EQ(events.back(), "Save");
}

TEST(ConvertLytReport, EmptyFileFailsReadingItsHeader) {
  ReaderRun run;
  // The header line is read without asking whether there is one, so an empty file throws rather
  // than counting as a file without blocks.
  EXPECT_THROW(run.ConvertBytes(""), OperationError);
  EXPECT_TRUE(run.fixture.recorded.events.empty());
}

TEST(ReadPropertyBlock, StopsAtTheBlockStartAndReturnsIt) {
  access::LineReader file(u"  A = 1\r\n  Begin Label L\r\n  B = 2\r\n");
  Text current;
  const PropertySet properties = ReadPropertyBlock(file, current);
  ASSERT_EQ(properties.size(), 1u);
  // Found under "a" although the file says "A": the lookup ignores letter case.
  EXPECT_EQ(properties.at(u"a"), u"1");
  // The block start comes back without its leading blanks, and B stays unread for the next call.
  EXPECT_EQ(current, u"Begin Label L");
  EXPECT_FALSE(file.AtEnd());
}

TEST(ReadPropertyBlock, AtTheEndOfTheFileHoldsTheLastLineRead) {
  access::LineReader file(u"  A = 1\r\n  B = 2");
  Text current;
  const PropertySet properties = ReadPropertyBlock(file, current);
  EXPECT_EQ(properties.size(), 2u);
  // Here current holds an ordinary property line already stored in the set, so a caller has to
  // look at AtEnd or at the line itself before taking it for a block start.
  EXPECT_EQ(current, u"B = 2");
  EXPECT_TRUE(file.AtEnd());
}

}  // namespace
}  // namespace velmora
