// Every output of velmora-render runs the same query the same way whatever
// the environment's locale: a German table and column name ("ID aus
// Maßnahmen") reach the SQLite driver, which takes narrow text, in the text
// listing as in the PDF. Values show in the locale of the environment or of
// --locale, the same in both outputs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/LocaleInfo.h"
#include "engine/tests/EngineTestSupport.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

// The data source name German must match the one the fixture registers. Both the table and the
// column have names outside plain English usage, one with a blank and an ß, so the query works
// only if they arrive intact. In Format the comma and point are placeholders: the locale picks the
// real separators, while the € is printed as written.
constexpr const char* kLayout =
    "Version = 20\r\n"
    "Begin Report rptGerman\r\n"
    "    RecordSource = \"geplante Finanzierung\"\r\n"
    "    DataSource = \"ODBC:German\"\r\n"
    "    Begin Section ReportDetail\r\n"
    "        Height = 300\r\n"
    "        Begin TextBox txtID\r\n"
    "            Width = 2000\r\n"
    "            Height = 300\r\n"
    "            ControlSource = \"ID aus Maßnahmen\"\r\n"
    "        End\r\n"
    "        Begin TextBox txtBetrag\r\n"
    "            Left = 2200\r\n"
    "            Width = 2000\r\n"
    "            Height = 300\r\n"
    "            ControlSource = \"Betrag\"\r\n"
    "            Format = \"#,##0.00 €;-#,##0.00 €\"\r\n"
    "        End\r\n"
    "    End\r\n"
    "End\r\n";

// Converts the layout afresh for each test, leaving a report that Render can run under different
// environments. The members are built in order, so data_ must stay declared before source_, which
// uses it.
class ProcessLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also skips the test body, which needs this locale for its German output.
    if (!LocaleInfo::Exists("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/install-deps.sh)";
    std::ofstream(work_.path() / "rptGerman.lyt", std::ios::binary) << kLayout;
    std::ofstream(work_.path() / "reports.txt") << (work_.path() / "rptGerman.lyt").string() << "\n";
    fs::create_directories(work_.path() / "config");
    std::ofstream(work_.path() / "config" / "Calverin.ini") << "[Calverin]\nLeaveLyt=yes\n";
    // The outcome of the conversion is not looked at here; the report file checked next is the
    // proof that it worked.
    RunCommand("LC_ALL=C VELMORA_UI=console XDG_CONFIG_HOME=" + ShellQuoted((work_.path() / "config").string()) + " " +
                   ShellQuoted(VELMORA11_PROGRAM) + " " + ShellQuoted((work_.path() / "reports.txt").string()),
               work_.path());
    ASSERT_TRUE(fs::exists(report())) << ReadWhole(work_.path() / "ReportConversion.txt");
  }

  fs::path report() const { return work_.path() / "rptGerman.rpt"; }
  // The environment goes in front of the command as shell assignments, and the arguments are left
  // unquoted so that the shell splits them into several options. An argument containing blanks
  // would need its own quoting.
  CommandOutcome Render(const std::string& environment, const std::string& arguments) const {
    return RunCommand(environment + " QT_QPA_PLATFORM=offscreen setsid " + ShellQuoted(VELMORA_RENDER_BINARY) + " " +
                          arguments + " " + ShellQuoted(report().string()),
                      work_.path());
  }

  velmora::testing::TempDir work_;
  velmora::testing::TempDir data_;
  velmora::testing::SqliteDataSource source_{
      data_, "German",
      "CREATE TABLE \"geplante Finanzierung\" (\"ID aus Maßnahmen\" NUMERIC, \"Betrag\" NUMERIC);"
      "INSERT INTO \"geplante Finanzierung\" VALUES (7, 147975.81);"};
};

TEST_F(ProcessLocale, TheListingAndThePagesRunTheSameQueryInAnyLocale) {
  const std::string german = "D #1\n  txtID = 7\n  txtBetrag = 147.975,81 €\n";
  for (const std::string environment : {"LC_ALL=C", "LC_ALL=C.UTF-8", "LC_ALL=de_DE.UTF-8"}) {
    SCOPED_TRACE(environment);
    // The locale option is the same in each pass, so only the environment varies and the expected
    // text stays fixed.
    const CommandOutcome listed = Render(environment, "--locale de_DE.UTF-8 --text");
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find(german), std::string::npos) << listed.out;
    const CommandOutcome paged = Render(environment, "--locale de_DE.UTF-8 -o out.pdf");
    // Each pass writes the same out.pdf, so stopping on a failed render keeps the next step from
    // reading the pages of an earlier pass.
    ASSERT_EQ(paged.status, 0) << paged.err;
    const CommandOutcome text = RunCommand("pdftotext out.pdf -", work_.path());
    EXPECT_NE(text.out.find("147.975,81 €"), std::string::npos) << text.out;
  }
}

TEST_F(ProcessLocale, ValuesFollowTheEnvironmentUnlessALocaleIsGiven) {
  EXPECT_NE(Render("LC_ALL=de_DE.UTF-8", "--text").out.find("txtBetrag = 147.975,81 €\n"), std::string::npos);
  // An empty LC_ALL counts as unset, so LC_NUMERIC overrides LANG for numbers: 147975.81 keeps its
  // point and gets no grouping although LANG is German.
  EXPECT_NE(Render("LANG=de_DE.UTF-8 LC_ALL= LC_NUMERIC=C.UTF-8", "--text").out.find("txtBetrag = 147975.81 €\n"),
            std::string::npos);
  EXPECT_NE(Render("LC_ALL=C.UTF-8", "--text").out.find("txtBetrag = 147975.81 €\n"), std::string::npos);
  const CommandOutcome unknown = Render("LC_ALL=C.UTF-8", "--locale xx_NOWHERE.UTF-8 --text");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no locale xx_NOWHERE.UTF-8"), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace velmora::engine::test
