// Shared by the engine's database tests: a sales database as an ODBC data
// source, reports built through the designer, a sink that keeps the stream,
// and independent SQL through SQLite itself.
#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Report.h"
#include "engine/ReportRun.h"
#include "testing/TestDataSource.h"

namespace velmora::engine::test {

// One section instance as the sink saw it.
struct SeenSection {
  int depth = 0;
  Text name;
  int groupLevel = 0;
  std::uint64_t recordNumber = 0;
  std::map<std::string, Value> values;       // object name → value
  std::map<std::string, std::string> texts;  // object name → shown text
  bool pageDependent = false;
};

class KeepingSink : public RunSink {
 public:
  void BeginSection(const SectionInstance& s) override;
  void Warning(const RunWarning& w) override { warnings.push_back(toUtf8(w.subject) + ": " + toUtf8(w.message)); }
  void BeginSubreport(const SubreportStart&) override { ++subreportRuns; }
  std::vector<SeenSection> sections;
  std::vector<std::string> warnings;
  int subreportRuns = 0;
  // The sections of that name at depth.
  std::vector<const SeenSection*> named(const char* name, int depth = 0) const;
};

// The sales database: Sales (id, region, amount, sold, qty) and Lines
// (id, sale_id, item, price), with NULLs here and there.
std::string SalesSql();

// The values of the first column of each row of sql, as text (NULL as "<null>").
std::vector<std::string> QueryColumn(const std::filesystem::path& database, const std::string& sql);
// The rows of sql, each column as text.
std::vector<std::vector<std::string>> QueryRows(const std::filesystem::path& database, const std::string& sql);

// Test environment: the data source "EngineSales" for the whole program.
class SalesDatabase {
 public:
  static SalesDatabase& Get();
  const std::string& dsn() const { return source_->dsn(); }
  const std::filesystem::path& path() const { return source_->databasePath(); }
  const std::filesystem::path& folder() const { return dir_.path(); }

 private:
  SalesDatabase();
  velmora::testing::TempDir dir_;
  std::unique_ptr<velmora::testing::SqliteDataSource> source_;
};

// A new report with the Sales table attached.
struct ReportBuilder {
  ReportBuilder();
  designer::DatabaseTable& Attach(const char* table);
  designer::DatabaseField& FieldOf(designer::DatabaseTable& t, const char* name);
  designer::FieldObject& ShowFormula(const char* section, const char* objectName, const char* text);
  designer::FieldObject& ShowField(const char* section, const char* objectName, designer::Field& field);
  designer::inhouse::InHouseReport& Report() { return *static_cast<designer::inhouse::InHouseReport*>(report.get()); }

  std::unique_ptr<designer::DesignerApplication> app;
  std::unique_ptr<designer::DesignerReport> report;
  int formulas = 0;
};

// What a command run through the shell gave.
struct CommandOutcome {
  int status = -1;
  std::string out, err;
};

// The whole text of a file ("" when it cannot be read).
std::string ReadWhole(const std::filesystem::path& path);
// text quoted for the shell.
std::string ShellQuoted(const std::string& text);
// Runs command through the shell, standard input from /dev/null, keeping its
// output in out.txt and err.txt of folder.
CommandOutcome RunCommand(const std::string& command, const std::filesystem::path& folder);

// Runs the report with C.UTF-8 formatting and a fixed clock.
KeepingSink RunKeeping(const rpt::Report& report, bool pushDown = true);
// The same for a report built in memory (run as saving and loading it gives).
KeepingSink RunKeeping(const designer::inhouse::InHouseReport& report, bool pushDown = true);

}  // namespace velmora::engine::test
