// Record sources that attaching tables cannot represent, converted by
// velmora11 and printed by velmora-render: the printed records are those the
// SELECT returns, parameters are answered by --param or on the terminal and
// always bound, and a report file whose kept SELECT is hostile is refused.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/tests/EngineTestSupport.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

// Takes a record source through both programs as a user would: convert writes a layout and runs
// the converter on it, then render prints the resulting report as text. The tests read the report
// file as JSON and compare the number of detail lines with a count that SQLite gives for
// equivalent SQL. Convert has to come first, and log_ holds the log of the latest conversion only.
// The folder belongs to the program-wide sales database, so the tests share it and use different
// report names.
class KeptRecordSource : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = SalesDatabase::Get().folder() / "kept";
    fs::create_directories(folder_ / "config");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // program reads it. The other files here are written the same way.
    std::ofstream(folder_ / "config" / "Calverin.ini") << "[Calverin]\nLeaveLyt=yes\n";
  }

  // Converts a layout of one detail section showing fields (control names
  // txt<Field>) over recordSource; returns the report file.
  fs::path convert(const std::string& name, const std::string& recordSource, const std::vector<std::string>& fields,
                   const std::string& filter = "") {
    // The record source and the filter go between double quotes as they stand, so neither may
    // contain a double quote or a line break.
    std::string layout = "Version = 20\nBegin Report " + name + "\n    RecordSource = \"" + recordSource +
                         "\"\n    DataSource = \"ODBC:" + SalesDatabase::Get().dsn() + "\"\n";
    if (!filter.empty()) layout += "    RecordFilter = \"" + filter + "\"\n";
    layout += "    Begin Section ReportDetail\n        Height = 280\n";
    int left = 0;
    for (const std::string& f : fields) {
      layout += "        Begin TextBox txt" + f + "\n            Left = " + std::to_string(left) +
                "\n            Top = 0\n            Width = 1400\n            Height = 260\n"
                "            ControlSource = \"" + f + "\"\n        End\n";
      left += 1500;
    }
    layout += "    End\nEnd\n";
    std::ofstream(folder_ / (name + ".lyt")) << layout;
    // Rewritten on each call, so a conversion handles just the one layout.
    std::ofstream(folder_ / "reports.txt") << (folder_ / (name + ".lyt")).string() << "\n";
    const CommandOutcome converted =
        RunCommand("VELMORA_UI=console XDG_CONFIG_HOME=" + ShellQuoted((folder_ / "config").string()) + " " +
                       ShellQuoted(VELMORA11_PROGRAM) + " " + ShellQuoted((folder_ / "reports.txt").string()),
                   folder_);
    log_ = ReadWhole(folder_ / "ReportConversion.txt");
    // An ASSERT cannot be used in a function that returns a value, so the path is returned even
    // after a failed conversion.
    EXPECT_EQ(converted.status, 0) << converted.out << converted.err << log_;
    return folder_ / (name + ".rpt");
  }

  // setsid starts the program without a controlling terminal, so a missing parameter cannot be
  // asked for and shows up as an exit status. Arguments are quoted one by one, which keeps spaces
  // and semicolons in an answer away from the shell.
  CommandOutcome render(const fs::path& report, const std::vector<std::string>& extra = {}) {
    std::string command = "LC_ALL=C.UTF-8 setsid " + ShellQuoted(VELMORA_RENDER_BINARY) + " --text";
    for (const std::string& a : extra) command += " " + ShellQuoted(a);
    return RunCommand(command + " " + ShellQuoted(report.string()), folder_);
  }

  static int detailCount(const std::string& listing) {
    int n = 0;
    // Matches the marker only at the start of a line. A listing that begins with it has no line
    // break in front, so that line is counted separately below.
    for (std::size_t at = listing.find("\nD #"); at != std::string::npos; at = listing.find("\nD #", at + 1)) ++n;
    if (listing.rfind("D #", 0) == 0) ++n;
    return n;
  }

  static std::string count(const std::string& sql) { return QueryColumn(SalesDatabase::Get().path(), sql).at(0); }

  fs::path folder_;
  std::string log_;
};

TEST_F(KeptRecordSource, AGroupedSelectPrintsTheRowsItReturns) {
  const fs::path report =
      convert("rptByRegion", "SELECT region, Count(*) AS n FROM Sales WHERE qty > 0 GROUP BY region", {"region", "n"});
  const nlohmann::json file = nlohmann::json::parse(ReadWhole(report));
  EXPECT_EQ(file["version"], 3);
  EXPECT_TRUE(file["report"]["database"]["tables"][0].contains("command"));
  EXPECT_NE(log_.find("record source kept whole (GROUP BY): table Command"), std::string::npos) << log_;

  const CommandOutcome o = render(report);
  ASSERT_EQ(o.status, 0) << o.err;
  const auto rows = QueryRows(SalesDatabase::Get().path(),
                              "SELECT count(*) FROM Sales WHERE qty > 0 GROUP BY region ORDER BY region");
  EXPECT_EQ(detailCount(o.out), static_cast<int>(rows.size())) << o.out;
  // The line break in the pattern keeps a count of 1 from matching 12.
  for (const auto& row : rows) EXPECT_NE(o.out.find("txtn = " + row[0] + "\n"), std::string::npos) << o.out;
}

TEST_F(KeptRecordSource, TheWhereOfAPlainSelectJoinsTheRecordSelection) {
  const fs::path report =
      convert("rptWhere", "SELECT Sales.id, Sales.qty FROM Sales WHERE ([qty] > 2) AND ([amount] <> 0)", {"id", "qty"});
  const nlohmann::json file = nlohmann::json::parse(ReadWhole(report));
  EXPECT_EQ(file["version"], 2) << "a plain SELECT keeps its tables";
  EXPECT_FALSE(file["report"]["database"]["tables"][0].contains("command"));
  const CommandOutcome o = render(report);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(std::to_string(detailCount(o.out)), count("SELECT count(*) FROM Sales WHERE qty > 2 AND amount <> 0"))
      << o.out;
}

TEST_F(KeptRecordSource, ParametersAreAnsweredOnTheCommandLineAndBound) {
  const fs::path declared =
      convert("rptLeast", "PARAMETERS [Least qty] Long; SELECT id, qty FROM Sales WHERE qty >= [Least qty]", {"id"});
  const nlohmann::json file = nlohmann::json::parse(ReadWhole(declared));
  // Stops here if the list is not of size one, as the lines below index into it.
  ASSERT_EQ(file["report"]["parameters"].size(), 1u) << file.dump(2);
  EXPECT_EQ(file["report"]["parameters"][0]["name"], "Least qty");
  EXPECT_EQ(file["report"]["parameters"][0]["type"], "Long");

  const CommandOutcome answered = render(declared, {"--param", "Least qty=6"});
  ASSERT_EQ(answered.status, 0) << answered.err;
  EXPECT_EQ(std::to_string(detailCount(answered.out)), count("SELECT count(*) FROM Sales WHERE qty >= 6"));

  const CommandOutcome unanswered = render(declared);
  EXPECT_EQ(unanswered.status, 2);
  EXPECT_NE(unanswered.err.find("no value given for the parameter Least qty"), std::string::npos) << unanswered.err;

  // Taken before the hostile answers and compared at the end of the test.
  const std::string before = count("SELECT count(*) FROM Sales");
  const CommandOutcome notANumber = render(declared, {"--param", "Least qty=1; DROP TABLE Sales; --"});
  EXPECT_EQ(notANumber.status, 1);
  EXPECT_NE(notANumber.err.find("needs a number"), std::string::npos) << notANumber.err;

  // A form reference is a parameter too; a hostile answer is only a value.
  const fs::path form = convert("rptRegion", "SELECT id, region FROM Sales WHERE region = [Forms]![frmSales]![txtRegion]",
                                {"id"});
  const CommandOutcome north = render(form, {"--param", "Forms!frmSales!txtRegion=North"});
  ASSERT_EQ(north.status, 0) << north.err;
  EXPECT_EQ(std::to_string(detailCount(north.out)), count("SELECT count(*) FROM Sales WHERE region = 'North'"));
  // Pasted into the SQL text, this answer would close the literal and start a new statement. Bound
  // as a value it is merely a region no row has, so the run succeeds with no records.
  const CommandOutcome hostile = render(form, {"--param", "Forms!frmSales!txtRegion=North'); DROP TABLE Sales; --"});
  EXPECT_EQ(hostile.status, 0) << hostile.err;
  EXPECT_EQ(detailCount(hostile.out), 0) << hostile.out;
  EXPECT_EQ(count("SELECT count(*) FROM Sales"), before);
}

// A report's filter naming what no field is (a bracketed name, a form's
// control) asks for it as Access does, with the type its record source
// declares.
TEST_F(KeptRecordSource, ParametersNamedInTheFilterAreAskedFor) {
  const fs::path report = convert("rptFiltered", "Sales", {"id"},
                                  "[qty] >= [Least qty] And [region] = Forms!frmSales!txtRegion");
  EXPECT_NE(log_.find("record filter asks for the parameter: Least qty\r\n"), std::string::npos) << log_;
  EXPECT_NE(log_.find("record filter asks for the parameter: Forms!frmSales!txtRegion\r\n"), std::string::npos)
      << log_;
  const nlohmann::json file = nlohmann::json::parse(ReadWhole(report));
  ASSERT_EQ(file["report"]["parameters"].size(), 2u) << file.dump(2);
  EXPECT_EQ(file["report"]["parameters"][0]["name"], "Least qty");

  const CommandOutcome answered =
      render(report, {"--param", "Least qty=6", "--param", "Forms!frmSales!txtRegion=North"});
  ASSERT_EQ(answered.status, 0) << answered.err;
  EXPECT_EQ(std::to_string(detailCount(answered.out)),
            count("SELECT count(*) FROM Sales WHERE qty >= 6 AND region = 'North'"));

  // With one of two answers given, the message must name the one still missing.
  const CommandOutcome half = render(report, {"--param", "Least qty=6"});
  EXPECT_EQ(half.status, 2);
  EXPECT_NE(half.err.find("no value given for the parameter Forms!frmSales!txtRegion"), std::string::npos)
      << half.err;

  // As filter text this answer would make the condition true for rows of any region. No detail
  // line printed shows it was compared as a plain value.
  const CommandOutcome hostile =
      render(report, {"--param", "Least qty=0", "--param", "Forms!frmSales!txtRegion=North' Or 'a'='a"});
  ASSERT_EQ(hostile.status, 0) << hostile.err;
  EXPECT_EQ(detailCount(hostile.out), 0) << hostile.out;

  // Declared by the record source: the answer must be of that type.
  const fs::path declared = convert("rptDeclared", "PARAMETERS [Least qty] Long; SELECT id, qty FROM Sales", {"id"},
                                    "[qty] >= [Least qty]");
  const CommandOutcome typed = render(declared, {"--param", "Least qty=6"});
  ASSERT_EQ(typed.status, 0) << typed.err;
  EXPECT_EQ(std::to_string(detailCount(typed.out)), count("SELECT count(*) FROM Sales WHERE qty >= 6"));
  const CommandOutcome notANumber = render(declared, {"--param", "Least qty=six"});
  EXPECT_EQ(notANumber.status, 1);
  EXPECT_NE(notANumber.err.find("needs a number"), std::string::npos) << notANumber.err;
}

TEST_F(KeptRecordSource, AMissingParameterIsAskedForOnTheTerminal) {
  const fs::path report = convert("rptAsk", "SELECT id FROM Sales WHERE qty = [Which qty]", {"id"});
  int master = -1;
  // render cannot be used here, as it takes the terminal away. forkpty gives the child a terminal
  // of its own, and master is the end from which the test reads and answers.
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(VELMORA_RENDER_BINARY, VELMORA_RENDER_BINARY, "--text", report.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child without running the test program's own
    // exit handlers.
    _exit(127);
  }
  std::string seen;
  bool answered = false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    // On Linux, reading the master end fails once the child has closed its terminal, so a negative
    // result is the normal end of output too.
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    // The prompt may arrive in pieces, so the search covers everything read so far. The flag stops
    // a second answer, since the prompt stays in that text.
    if (!answered && seen.find("Enter Parameter Value: Which qty: ") != std::string::npos) {
      ASSERT_EQ(write(master, "4\n", 2), 2);
      answered = true;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_TRUE(answered) << seen;
  ASSERT_TRUE(WIFEXITED(status)) << seen;
  EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
  // The 11 is the length of "Which qty: ", so counting starts right after the prompt.
  EXPECT_EQ(std::to_string(detailCount(seen.substr(seen.find("Which qty: ") + 11))),
            count("SELECT count(*) FROM Sales WHERE qty = 4"))
      << seen;
}

TEST_F(KeptRecordSource, AHostileKeptSelectIsRefusedAndTheDatabaseIsUnchanged) {
  const fs::path good = convert("rptKept", "SELECT region, Count(*) AS n FROM Sales GROUP BY region", {"n"});
  const std::string before = count("SELECT count(*) FROM Sales");
  const struct {
    const char* name;
    const char* command;
    const char* message;
  } cases[] = {
      {"second-statement", "SELECT region, 1 AS n FROM Sales; DROP TABLE Sales", "not allowed"},
      {"insert", "INSERT INTO Sales (id) VALUES (1000)", "SELECT"},
      {"attach", "ATTACH DATABASE 'other.db' AS other", "SELECT"},
      {"comment", "SELECT region, 1 AS n FROM Sales -- WHERE 1", "not allowed"},
      {"pragma-table", "SELECT name AS region, 1 AS n FROM pragma_table_info('Sales')", "not allowed"},
      {"unbound-mark", "SELECT region, 1 AS n FROM Sales WHERE id = ?", "parameter marks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed afresh for each case, so only the command differs from the report that was converted.
    nlohmann::json file = nlohmann::json::parse(ReadWhole(good));
    file["report"]["database"]["tables"][0]["command"] = c.command;
    const fs::path path = folder_ / (std::string(c.name) + ".rpt");
    std::ofstream(path) << file.dump();
    const CommandOutcome o = render(path);
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(detailCount(o.out), 0);
  }
  // A dropped table would make this query fail, and an inserted row would change the number.
  EXPECT_EQ(count("SELECT count(*) FROM Sales"), before);
}

}  // namespace
}  // namespace velmora::engine::test
