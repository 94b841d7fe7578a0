// velmora-render as a user runs it: exit statuses and messages for good and
// bad input.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/tests/EngineTestSupport.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

using Outcome = CommandOutcome;

// Each argument is quoted on its own, so paths with blanks stay whole. The environment is passed
// unquoted, since the shell must read it as assignments before the program name.
Outcome render(const std::vector<std::string>& args, const std::string& environment = "") {
  std::string command = environment + " " + ShellQuoted(VELMORA_RENDER_BINARY);
  for (const auto& a : args) command += " " + ShellQuoted(a);
  return RunCommand(command, SalesDatabase::Get().folder());
}

// The Sales table is attached before build runs, so its formulas can name {Sales.id} and the like.
// Reports share the database's folder, so reusing a name overwrites the earlier file.
fs::path savedReport(const char* name, const std::function<void(ReportBuilder&)>& build) {
  ReportBuilder b;
  b.Attach("Sales");
  build(b);
  const fs::path path = SalesDatabase::Get().folder() / name;
  b.report->Save(fromUtf8(path.string()), designer::kSaveOptionCurrentFormat);
  return path;
}

TEST(RenderCommand, WritesTheListingOfAGoodReport) {
  const auto path = savedReport("good.rpt", [](ReportBuilder& b) {
    b.ShowFormula("D", "twice", "{Sales.id} * 2");
    b.ShowFormula("PF", "printed", "CurrentDate");
  });
  // Fixing the date with --now makes CurrentDate predictable, and LC_ALL settles how it is
  // written.
  const Outcome o = render({"--text", "--now", "2024-02-29", path.string()}, "LC_ALL=C.UTF-8");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.err.empty()) << o.err;
  // Record 48 has id 48, so the doubled formula shows 96; it is also the last record, as the end
  // line's count confirms.
  EXPECT_NE(o.out.find("D #48\n  twice = 96\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("printed = 2024-02-29"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("end: 48 records"), std::string::npos);
}

// The statuses tell the kinds of failure apart: 2 for a wrong command line, 1 for a file, password
// or data source that cannot be used, 3 for a formula naming an unknown field.
TEST(RenderCommand, BadInputGivesAClearMessageAndAStatus) {
  const fs::path folder = SalesDatabase::Get().folder();
  // This valid report is the base of the altered copies below, so it has to be saved before they
  // are made.
  const auto good = savedReport("plain.rpt", [](ReportBuilder& b) { b.ShowFormula("D", "x", "{Sales.id}"); });
  // The JSON breaks off in the middle of a key, so it cannot be parsed.
  std::ofstream(folder / "corrupt.rpt") << "{\"format\": \"Velmora Report\", \"vers";
  std::ofstream(folder / "empty-password") << "";
  {
    std::ifstream in(good);
    nlohmann::json j = nlohmann::json::parse(in);
    j["report"]["database"]["tables"][0]["dataSource"] = "NoSuchSource";
    std::ofstream(folder / "nosource.rpt") << j.dump();
  }
  // Reads the good report anew on each call, so one case's change never carries over into another.
  // The output stream closes at the end of its statement, so the file is complete when its path is
  // returned.
  auto edited = [&](const char* name, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(good);
    nlohmann::json j = nlohmann::json::parse(in);
    change(j);
    std::ofstream(folder / name) << j.dump();
    return (folder / name).string();
  };
  const auto noTable = edited("notable.rpt", [](nlohmann::json& j) {
    // The alias stays Sales, the name the formula uses, so only the lookup of the table Sails in
    // the data source can fail.
    j["report"]["database"]["tables"][0]["alias"] = "Sales";
    j["report"]["database"]["tables"][0]["name"] = "Sails";
  });
  const auto noColumn = edited("nocolumn.rpt", [](nlohmann::json& j) {
    // Listing phantom among the report's own fields lets the formula refer to a known field; the
    // mismatch is with the real table, hence status 1. In warning.rpt the field {Sales.nope} is
    // not listed at all, which gives status 3.
    j["report"]["database"]["tables"][0]["fields"].push_back(
        {{"name", "phantom"}, {"valueType", 5}, {"odbcType", 4}, {"typeName", "INTEGER"}});
    j["report"]["formulas"][0]["text"] = "formula={Sales.phantom}";
  });
  const auto warning = savedReport("warning.rpt", [](ReportBuilder& b) { b.ShowFormula("D", "x", "{Sales.nope}"); });
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{}, 2, "no report file given"},
      {{good.string()}, 2, "no output chosen"},
      {{"--text", "--password", "secret", good.string()}, 2, "never taken from the command line"},
      {{"--text", "--bogus", good.string()}, 2, "unknown option '--bogus'"},
      {{"--text", (folder / "missing.rpt").string()}, 1, "missing.rpt"},
      {{"--text", (folder / "corrupt.rpt").string()}, 1, "Not a usable report file"},
      {{"--text", "--password-file", (folder / "empty-password").string(), good.string()}, 1, "is empty"},
      {{"--text", "--password-file", (folder / "no-such-file").string(), good.string()}, 1, "cannot read the password file"},
      {{"--text", (folder / "nosource.rpt").string()}, 1, "NoSuchSource"},
      {{"--text", warning.string()}, 3, "{Sales.nope}"},
      {{"--text", noTable}, 1, "no table or view Sails"},
      {{"--text", noColumn}, 1, "has no column phantom"},
  };
  for (const auto& c : cases) {
    const Outcome o = render(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    // These checks do not stop the loop, so one run reports all failing cases, each with its
    // arguments.
    EXPECT_EQ(o.status, c.status) << line << "\n" << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << line << "\nstderr: " << o.err;
  }
}

}  // namespace
}  // namespace velmora::engine::test
