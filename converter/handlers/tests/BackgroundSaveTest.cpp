// A run that saves each report on a second thread while the next layout is
// converted must do exactly what a run saving on the spot does: the same
// log, in the same order, the same files and the same tally, also when a
// save fails (the report stays current and the next report block saves it
// again) and when the run is interrupted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "converter/driver/ConvertLytReports.h"
#include "converter/handlers/StandardHandlers.h"
#include "designer/inhouse/Application.h"
#include "testing/RecordingPlatform.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;

// A layout with one report of that name and a label; no data source.
std::string Layout(const std::string& report) {
  return "Version = 20\r\n"
         "Begin Report " + report + "\r\n"
         "    Caption = \"" + report + "\"\r\n"
         "    Begin Section Detail\r\n"
         "        Height = 400\r\n"
         "        Begin Label lbl" + report + "\r\n"
         "            Left = 100\r\n"
         "            Top = 20\r\n"
         "            Width = 2000\r\n"
         "            Height = 300\r\n"
         "            Caption = \"In " + report + "\"\r\n"
         "        End\r\n"
         "    End\r\n"
         "End\r\n";
}

// A report on a table of a data source no configuration defines: its table
// attachment fails and the run notes a hint for the console.
std::string LayoutOnAMissingDataSource(const std::string& report) {
  return "Version = 20\r\n"
         "Begin Report " + report + "\r\n"
         "    RecordSource = \"Orders\"\r\n"
         "    DataSource = \"ODBC:Nowhere\"\r\n"
         "End\r\n";
}

// A layout with a section and a label but no report block: in a run its
// controls go to whatever report is current.
std::string LayoutWithoutReport(const std::string& label) {
  return "Version = 20\r\n"
         "Begin Section Detail\r\n"
         "    Begin Label " + label + "\r\n"
         "        Left = 300\r\n"
         "        Top = 20\r\n"
         "        Width = 1000\r\n"
         "        Height = 300\r\n"
         "        Caption = \"Stray\"\r\n"
         "    End\r\n"
         "End\r\n";
}

// A layout whose report shows the report of another layout as a subreport.
std::string LayoutWithSubreport(const std::string& report, const std::string& shown) {
  return "Version = 20\r\n"
         "Begin Report " + report + "\r\n"
         "    Begin Section Detail\r\n"
         "        Height = 2000\r\n"
         "        Begin Subreport sub" + shown + "\r\n"
         "            Left = 100\r\n"
         "            Top = 100\r\n"
         "            Width = 4000\r\n"
         "            Height = 1500\r\n"
         "            SourceObject = \"Report." + shown + "\"\r\n"
         "        End\r\n"
         "    End\r\n"
         "End\r\n";
}

// Layout with its label's caption continued on a second line: read ahead,
// the joined line must outlive the hand-over between the threads.
std::string LayoutWithContinuedCaption(const std::string& report) {
  std::string layout = Layout(report);
  const std::string caption = "Caption = \"In ";
  layout.replace(layout.find(caption), caption.size(), "Caption = \"Continued _\r\n    in ");
  return layout;
}

std::string TwoReports(const std::string& first, const std::string& second) {
  return Layout(first) + Layout(second).substr(std::string("Version = 20\r\n").size());
}

// What one scenario's folder holds before the run.
struct Scenario {
  const char* name;
  // Layout file name -> content; listed in this order.
  std::vector<std::pair<std::string, std::string>> layouts;
  // Report files blocked by a folder of their name, so their saves fail.
  std::vector<std::string> blocked;
  // Interrupt the run before this layout (0: never).
  int interruptBefore = 0;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// Everything a run leaves behind.
struct RunRecord {
  RunResult result = RunResult::Completed;
  std::string log;
  std::map<std::string, std::string> files;  // every file left in the folder
  RunTally tally;
  std::vector<std::pair<Text, Text>> hints;  // report, hint for the console
  std::vector<Text> platformCalls;  // message boxes, login forms, the end
  Text lastStatus;
};

RunRecord RunScenario(const Scenario& scenario, bool inBackground) {
  TempDir dir;
  TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  config.write("Calverin.ini", "[Calverin]\r\nLeaveLyt=yes\r\n");
  // No data source: every table attachment is refused alike in both runs.
  dir.write("odbc.ini", "");
  ::setenv("ODBCINI", (dir.path() / "odbc.ini").c_str(), 1);
  ::setenv("ODBCSYSINI", dir.path().c_str(), 1);

  std::string list;
  for (const auto& [file, content] : scenario.layouts) list += dir.write(file, content).string() + "\r\n";
  const fs::path listPath = dir.write("list.txt", list);
  for (const std::string& name : scenario.blocked) fs::create_directories(dir.path() / (name + ".rpt"));

  testing::RecordingPlatform platform;
  ConversionContext ctx;
  ctx.platform = &platform;
  ctx.handlers = StandardHandlers();
  ctx.designerApplication = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", ctx.generation);
  ctx.saveInBackground = inBackground;
  int layoutsAsked = 0;
  if (scenario.interruptBefore > 0) {
    ctx.interruption = [&layoutsAsked, &scenario] { return ++layoutsAsked >= scenario.interruptBefore ? 15 : 0; };
  }

  RunRecord record;
  record.result = ConvertLytReportList(ctx, fromUtf8(listPath.string()));
  record.tally = ctx.tally;
  for (const ReportHint& hint : ctx.hints) record.hints.emplace_back(hint.reportName, hint.text);
  // The folder differs between the two runs; the log names it.
  record.log = readBytes(dir.path() / "ReportConversion.txt");
  const std::string folder = dir.path().string();
  for (std::size_t at = record.log.find(folder); at != std::string::npos; at = record.log.find(folder, at))
    record.log.replace(at, folder.size(), "<dir>");
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    // unixODBC writes its own configuration files at its first connection
    // in the process, which is the first run's.
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "ReportConversion.txt" || name.starts_with("odbc")) continue;
    std::string bytes = readBytes(entry.path());
    for (std::size_t at = bytes.find(folder); at != std::string::npos; at = bytes.find(folder, at))
      bytes.replace(at, folder.size(), "<dir>");
    record.files[entry.path().filename().string()] = bytes;
  }
  record.platformCalls = platform.calls;
  record.lastStatus = platform.statusText;
  ::unsetenv("XDG_CONFIG_HOME");
  return record;
}

class BackgroundSave : public ::testing::TestWithParam<Scenario> {};

TEST_P(BackgroundSave, DoesWhatSavingOnTheSpotDoes) {
  const RunRecord onTheSpot = RunScenario(GetParam(), false);
  const RunRecord background = RunScenario(GetParam(), true);
  EXPECT_EQ(background.result, onTheSpot.result);
  EXPECT_EQ(background.log, onTheSpot.log);
  EXPECT_EQ(background.files, onTheSpot.files);
  EXPECT_EQ(background.platformCalls, onTheSpot.platformCalls);
  EXPECT_EQ(background.lastStatus, onTheSpot.lastStatus);
  EXPECT_EQ(background.tally.reportsSaved, onTheSpot.tally.reportsSaved);
  EXPECT_EQ(background.tally.errorsLogged, onTheSpot.tally.errorsLogged);
  EXPECT_EQ(background.tally.layoutsHandled, onTheSpot.tally.layoutsHandled);
  EXPECT_EQ(background.tally.layoutsWithErrors, onTheSpot.tally.layoutsWithErrors);
  EXPECT_EQ(background.tally.layoutsFailed, onTheSpot.tally.layoutsFailed);
  // A layout converted again after a failed save hints once, as on the spot.
  EXPECT_EQ(background.hints, onTheSpot.hints);
}

const Scenario kScenarios[] = {
    {"EveryReportSaved", {{"a.lyt", Layout("rptA")}, {"b.lyt", Layout("rptB")}, {"c.lyt", Layout("rptC")}}, {}},
    {"FailedSaveIsTriedAgainByTheNextReport",
     {{"a.lyt", Layout("rptA")}, {"b.lyt", Layout("rptB")}, {"c.lyt", Layout("rptC")}},
     {"rptA"}},
    {"FailedSaveTakesTheControlsOfALayoutWithoutReport",
     {{"a.lyt", Layout("rptA")}, {"stray.lyt", LayoutWithoutReport("lblStray")}, {"b.lyt", Layout("rptB")}},
     {"rptA"}},
    {"FailedSaveBeforeAnUnreadableLayout",
     {{"a.lyt", Layout("rptA")}, {"gone.lyt", "Version = 20\r\nBegin Report rptGone _\r\n"}, {"b.lyt", Layout("rptB")}},
     {"rptA"}},
    {"ContinuedLinesAndAReaderFailureInLayoutsReadAhead",
     {{"a.lyt", Layout("rptA")},
      {"b.lyt", LayoutWithContinuedCaption("rptB")},
      {"c.lyt", "Version = 20\r\nBegin Report rptC\r\n    Caption = \"\r\nEnd\r\n"},
      {"d.lyt", LayoutWithContinuedCaption("rptD")}},
     {}},
    {"FailedSaveOfTheLastLayout", {{"a.lyt", Layout("rptA")}, {"b.lyt", Layout("rptB")}}, {"rptB"}},
    {"EverySaveFails", {{"a.lyt", Layout("rptA")}, {"b.lyt", Layout("rptB")}, {"c.lyt", Layout("rptC")}},
     {"rptA", "rptB", "rptC"}},
    {"TwoReportsInOneLayout",
     {{"ab.lyt", TwoReports("rptA", "rptB")}, {"c.lyt", Layout("rptC")}, {"de.lyt", TwoReports("rptD", "rptE")}},
     {"rptB", "rptD"}},
    {"SubreportSavedJustBefore",
     {{"a.lyt", Layout("rptA")}, {"b.lyt", LayoutWithSubreport("rptB", "rptA")}, {"c.lyt", LayoutWithSubreport("rptC", "rptB")}},
     {}},
    {"SubreportWhoseSaveFailed",
     {{"a.lyt", Layout("rptA")}, {"b.lyt", LayoutWithSubreport("rptB", "rptA")}},
     {"rptA"}},
    // The login is asked for at the first report, before any save runs.
    {"HintsOfALayoutConvertedAgain",
     {{"a.lyt", LayoutOnAMissingDataSource("rptA")}, {"b.lyt", Layout("rptB")}, {"c.lyt", LayoutOnAMissingDataSource("rptC")}},
     {"rptB"}},
    {"InterruptedWhileASaveRuns",
     {{"a.lyt", Layout("rptA")}, {"b.lyt", Layout("rptB")}, {"c.lyt", Layout("rptC")}},
     {},
     3},
    {"InterruptedAfterAFailedSave",
     {{"a.lyt", Layout("rptA")}, {"b.lyt", Layout("rptB")}, {"c.lyt", Layout("rptC")}},
     {"rptB"},
     3},
};

INSTANTIATE_TEST_SUITE_P(Runs, BackgroundSave, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
