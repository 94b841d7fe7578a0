/*
 * Runs whole conversions through ConvertLytReportList and checks the result code, the log bytes,
 * the handler events and which input files remain. A run opens its log beside the list first, then
 * the list, then each listed report in turn, so a failure at one stage decides what the later ones
 * may touch. ListRun supplies the folders, the recording platform and the handlers. The remaining
 * tests call the default properties, the folder rule and the two logging functions directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdlib.h>

#include <algorithm>

#include "converter/driver/ConvertLytReports.h"
#include "converter/driver/tests/DriverTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::RecordingHandlers;
using testing::RecordingPlatform;
using testing::TempDir;

// Each expected log continues this with the list path and a line end.
const char kFirst[] = "Creating Crystal Report files...\r\nReport list: ";
// An array rather than a pointer, because the tests cut the log's tail by sizeof kDone. That size
// includes the terminating zero, hence the + 1 in those expressions.
const char kDone[] = "Report Conversion Completed.\r\n";

// A run over a list in a fresh folder, with Calverin.ini in its own
// settings folder (XDG_CONFIG_HOME).
struct ListRun : ::testing::Test {
  TempDir dir;
  TempDir config;
  RecordingPlatform platform;
  RecordingHandlers recorded;
  // Declared after platform, whose address it holds, so that it is destroyed first.
  ConversionContext ctx;

  // The variable must be set before Run, which looks there for the LeaveLyt setting. Without a
  // file in that folder the inputs are deleted.
  ListRun() {
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ctx.platform = &platform;
    ctx.handlers = recorded.Table();
  }
  // The environment belongs to the whole process, so the variable is removed to keep later tests
  // from looking in this test's folder.
  ~ListRun() override { ::unsetenv("XDG_CONFIG_HOME"); }

  void LeaveLyt(const std::string& value) { config.write("Calverin.ini", "[Calverin]\r\nLeaveLyt=" + value + "\r\n"); }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string Log() const { return readBytes(dir.path() / "ReportConversion.txt"); }
  RunResult Run(const std::string& listPath) { return ConvertLytReportList(ctx, fromUtf8(listPath)); }
};

TEST_F(ListRun, EmptyListLogsOnlyTheFirstMessageAndTheCompletion) {
  const auto list = dir.write("list.txt", "");
  EXPECT_EQ(Run(list.string()), RunResult::Completed);
  EXPECT_EQ(Log(), kFirst + list.string() + "\r\n" + kDone);
  EXPECT_EQ(platform.statusText, u"Report Conversion Completed.");
  // No settings file was written, so the list itself is deleted after the run, not just the
  // reports it names.
  EXPECT_FALSE(fs::exists(list));
}

TEST_F(ListRun, EarlierLogIsReplacedNotAppendedTo) {
  dir.write("ReportConversion.txt", "old run\r\n");
  const auto list = dir.write("list.txt", "");
  Run(list.string());
  EXPECT_EQ(Log(), kFirst + list.string() + "\r\n" + kDone);
}

TEST_F(ListRun, EveryLineIsConvertedInOrderAndUnopenableFilesAreLogged) {
  const auto a = dir.write("a.lyt", "h\r\nBegin Group GA\r\nEnd\r\n");
  const auto b = dir.write("b.lyt", "h\nBegin Group GB\nEnd\n");
  // Mixes CR LF, a lone LF and a last line without an end. The empty second line is not skipped:
  // it counts as a report with an empty path and gets its own failure message, with nothing
  // between the colon's blank and the one before the dashes.
  const auto list = dir.write("list.txt", a.string() + "\r\n\r\n" + Path("missing.lyt") + "\n" + b.string());
  LeaveLyt("yes");
  Run(list.string());
  EXPECT_EQ(recorded.events,
            (std::vector<std::string>{"Group:GA", "SelectionAndSort", "Save", "Group:GB", "SelectionAndSort", "Save"}));
  EXPECT_EQ(Log(), kFirst + list.string() + "\r\n" +
                       "Unable of open report file:  -- No such file or directory\r\n"
                       "Unable of open report file: " + Path("missing.lyt") + " -- No such file or directory\r\n" +
                       kDone);
}

struct LeaveCase {
  const char* name;
  const char* iniContent;  // nullptr: no settings file
  bool kept;
  // Test titles show the case by its name.
  friend void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }
};

class LeaveLytSetting : public ListRun, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveLytSetting, KeepsOrDeletesTheInputs) {
  if (GetParam().iniContent != nullptr) config.write("Calverin.ini", GetParam().iniContent);
  const auto a = dir.write("a.lyt", "h\r\n");
  // The quote opened after Caption is not closed before the file ends, so reading this report
  // fails. It checks that a report that failed is kept or deleted by the same rule as one that was
  // converted.
  const auto broken = dir.write("broken.lyt", "h\r\nBegin Group G\r\nCaption = \"\r\n");
  const auto list = dir.write("list.txt", a.string() + "\r\n" + broken.string() + "\r\n");
  Run(list.string());
  EXPECT_EQ(fs::exists(a), GetParam().kept);
  EXPECT_EQ(fs::exists(broken), GetParam().kept);
  EXPECT_EQ(fs::exists(list), GetParam().kept);
  // The log stays in either case, as LeaveLyt governs only the inputs.
  EXPECT_TRUE(fs::exists(dir.path() / "ReportConversion.txt"));
}

// Only the whole word yes keeps the files, in whatever case; "y" does not. Section and key names
// also ignore case, blanks around the equals sign do not matter, and the key counts only within
// its own section.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveLytSetting,
    ::testing::Values(LeaveCase{"LowerYes", "[Calverin]\r\nLeaveLyt=yes\r\n", true},
                      LeaveCase{"UpperYes", "[Calverin]\r\nLeaveLyt=YES\r\n", true},
                      LeaveCase{"MixedYes", "[calverin]\r\nleavelyt = Yes\r\n", true},
                      LeaveCase{"Y", "[Calverin]\r\nLeaveLyt=y\r\n", false},
                      LeaveCase{"No", "[Calverin]\r\nLeaveLyt=no\r\n", false},
                      LeaveCase{"OtherSection", "[Other]\r\nLeaveLyt=yes\r\n", false},
                      LeaveCase{"NoSettingsFile", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListRun, SameFileListedTwiceFailsTheSecondTimeWhenInputsAreDeleted) {
  const auto a = dir.write("a.lyt", "h\r\nBegin Group G\r\nEnd\r\n");
  const auto list = dir.write("list.txt", a.string() + "\r\n" + a.string() + "\r\n");
  Run(list.string());
  // The second entry finds no file because each report is deleted as soon as it is done, not at
  // the end of the run.
  EXPECT_EQ(Log(), kFirst + list.string() + "\r\nUnable of open report file: " + a.string() +
                       " -- No such file or directory\r\n" + kDone);
}

TEST_F(ListRun, ReaderFailureIsLoggedAndTheNextFileIsStillConverted) {
  const auto bad = dir.write("bad.lyt", "h\r\nBegin Group G1\r\nCaption = \"\r\n");
  const auto good = dir.write("good.lyt", "h\r\nBegin Group G2\r\nEnd\r\n");
  const auto list = dir.write("list.txt", bad.string() + "\r\n" + good.string());
  Run(list.string());
  // G1 leaves no event at all: its block was never completed, and a report that cannot be read
  // gets neither SelectionAndSort nor Save.
  EXPECT_EQ(recorded.events, (std::vector<std::string>{"Group:G2", "SelectionAndSort", "Save"}));
  const std::string log = Log();
  const std::string expectedStart = kFirst + list.string() + "\r\nUnable to read report file: " + bad.string() + " -- ";
  // Only the start is compared, so the wording of the reason after the dashes is left open; the
  // count of line ends then shows that the failure takes a single line.
  EXPECT_EQ(log.substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);  // first message (2), failure, completion
  EXPECT_EQ(log.substr(log.size() - sizeof kDone + 1), kDone);
}

TEST_F(ListRun, ListThatCannotBeOpenedEndsTheRunWithoutCompletion) {
  // A folder under the list's name exists but cannot be read as a file, which gives a failure
  // other than a missing file.
  fs::create_directory(dir.path() / "folder.txt");
  const std::string list = Path("folder.txt");
  EXPECT_EQ(Run(list), RunResult::ListNotOpened);
  EXPECT_EQ(Log(), kFirst + list + "\r\nUnable of open report list: " + list + " -- Is a directory\r\n");
  // The log is left open when the list fails, so more can still be written to it after the return.
  EXPECT_TRUE(ctx.log.IsOpen());
}

TEST_F(ListRun, WildcardListIsNotOpened) {
  // This file would match the pattern if it were expanded. The pattern is taken as a literal name
  // instead, so the open fails and the file is still there afterwards.
  dir.write("list.txt", "");
  const std::string pattern = Path("*.txt");
  EXPECT_EQ(Run(pattern), RunResult::ListNotOpened);
  EXPECT_EQ(Log(), kFirst + pattern + "\r\nUnable of open report list: " + pattern + " -- No such file or directory\r\n");
  EXPECT_TRUE(fs::exists(dir.path() / "list.txt"));
}

TEST_F(ListRun, BinaryGarbageListNeverReachesAnotherFile) {
  // A line holding a NUL must not be cut short to the name of a real file.
  const auto victim = dir.write("victim.lyt", "h\r\n");
  // The length 4 is needed because the bytes begin with a NUL, where a string built from the bare
  // literal would end at once.
  std::string garbage = victim.string() + std::string("\0\x01\xff\xfe", 4) + "\r\n";
  // As 31 is odd, i * 31 runs through all 256 byte values twice in 512 steps. CR and LF are among
  // them, so the garbage also splits into further lines.
  for (int i = 0; i < 512; ++i) garbage.push_back(static_cast<char>((i * 31) % 256));
  const auto list = dir.write("list.txt", garbage);
  EXPECT_EQ(Run(list.string()), RunResult::Completed);
  // With no settings file a report that was opened would be deleted, so the file's survival shows
  // that the name was not cut at the NUL.
  EXPECT_TRUE(fs::exists(victim));
  const std::string log = Log();
  EXPECT_NE(log.find("Unable of open report file: " + victim.string()), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - sizeof kDone + 1), kDone);
}

TEST_F(ListRun, LogThatCannotBeCreatedIsReportedAndNothingIsTouched) {
  fs::create_directory(dir.path() / "ReportConversion.txt");  // the log's name is taken by a folder
  const auto a = dir.write("a.lyt", "h\r\nBegin Group G\r\nEnd\r\n");
  const auto list = dir.write("list.txt", a.string());
  // Without a log the run stops before it reads the list. The message box is then the only report
  // of the failure, and both inputs stay although no LeaveLyt setting protects them.
  EXPECT_EQ(Run(list.string()), RunResult::LogNotCreated);
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0].title, u"Unable to create conversion log");
  EXPECT_EQ(platform.messageBoxes[0].text, fromUtf8("Unable to create the conversion log: " + Path("ReportConversion.txt") +
                                                     " -- Is a directory\r\nNo report was converted."));
  EXPECT_TRUE(recorded.events.empty());
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(fs::exists(list));
}

TEST_F(ListRun, DefaultPropertiesAreLoaded) {
  const auto list = dir.write("list.txt", "");
  Run(list.string());
  EXPECT_EQ(ctx.defaultProperties.size(), 24u);
}

TEST(LoadDefaultProperties, HoldsTheTwentyFourDefaultsInOrder) {
  ConversionContext ctx;
  // An entry left from before must be gone after loading; if the defaults were merely added, it
  // would show up in the joined text.
  ctx.defaultProperties.add(u"Stale", u"1");
  LoadDefaultProperties(ctx);
  std::string all;
  // Joined into one string so that a single comparison covers keys, values, order and the absence
  // of further entries.
  for (const auto& e : ctx.defaultProperties) all += toUtf8(e.key) + "=" + toUtf8(e.value) + ";";
  EXPECT_EQ(all,
            "Visible=True;FontName=Arial;FontSize=8;FontWeight=400;FontBold=0;FontItalic=0;FontUnderline=0;"
            "BackStyle=0;BackColor=16777215;ForeColor=0;SpecialEffect=0;BorderStyle=0;BorderColor=0;"
            "BorderWidth=0;BorderLineStyle=0;TextFontCharSet=0;TextAlign=0;LeftMargin=0;TopMargin=0;"
            "RightMargin=0;BottomMargin=0;LineSpacing=0;RunningSum=0;HideDuplicates=0;");
  EXPECT_EQ(ctx.defaultProperties.at(u"fontname"), u"Arial");
}

struct FolderCase {
  const char* name;
  const char16_t* listPath;
  const char16_t* folder;
  // Test titles show the case by its name.
  friend void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }
};

class OutputFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(OutputFolder, IsThePathUpToItsLastSeparator) {
  EXPECT_EQ(OutputFolderOf(GetParam().listPath), GetParam().folder);
}

// Both separators count, and the one furthest right decides: "a\b/c.txt" is cut after the slash
// and "a/b\c.txt" after the backslash. The separator stays in the result, and a path without one
// gives an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFolder,
    ::testing::Values(FolderCase{"WindowsPath", u"C:\\Reports\\list.txt", u"C:\\Reports\\"},
                      FolderCase{"PointInAFolderName", u"/srv/reports.v2/list.txt", u"/srv/reports.v2/"},
                      FolderCase{"NoFolder", u"list.txt", u""},
                      FolderCase{"SlashAfterBackslash", u"a\\b/c.txt", u"a\\b/"},
                      FolderCase{"BackslashAfterSlash", u"a/b\\c.txt", u"a/b\\"},
                      FolderCase{"Root", u"/list", u"/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogStatus, FailedWriteShowsTheErrorBoxAndKeepsThePreviousStatus) {
  RecordingPlatform platform;
  ConversionContext ctx;
  ctx.platform = &platform;
  platform.statusText = u"previous";
  // This Linux device can be opened, but writing to it fails for lack of space, so the error
  // arises in the write and not in Open.
  ctx.log.Open(u"/dev/full");
  LogStatus(ctx, u"lost");
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0].title, u"Error while logging message");
  EXPECT_EQ(platform.messageBoxes[0].text, u"Error: 61 No space left on device");
  // The status text changes only once the message is in the log, so a failed write leaves the
  // earlier text standing.
  EXPECT_EQ(platform.statusText, u"previous");
  LogStatus(ctx, u"lost again");
  // Each failed write shows its own box; the first failure does not silence later ones.
  EXPECT_EQ(platform.messageBoxes.size(), 2u);
}

TEST(LogReportObjectError, TwoLinesWithTwoAndFourLeadingBlanks) {
  TempDir dir;
  ConversionContext ctx;
  ctx.log.Open(fromUtf8((dir.path() / "log.txt").string()));
  ctx.reportName = u"rptSales";
  LogReportObjectError(ctx, u"Bad value", u"CreateCrTextBox", u"Text3");
  // An empty object name also drops the dot, so the line ends with the report name alone.
  LogReportObjectError(ctx, u"Bad value", u"CreateCrGroup", u"");
  EXPECT_EQ(readBytes(dir.path() / "log.txt"),
            "  error: Bad value\r\n    CreateCrTextBox for Report object: rptSales.Text3\r\n"
            "  error: Bad value\r\n    CreateCrGroup for Report object: rptSales\r\n");
}

}  // namespace
}  // namespace velmora
