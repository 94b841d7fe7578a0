// Shared by the tests that run Access exports through the programs: the
// test database as the data source "Printed", exports written as Access
// writes them, and their import, conversion and run.
#pragma once

#include <map>
#include <string>

#include "engine/tests/EngineTestSupport.h"

namespace velmora::engine::test {

// Orders with their lines, shipments of order lines (keyed by order and
// product: an order ships several products), people sorted by a code whose
// order differs from their names', the two sides of a balance sheet, and
// orders (one of them, 14, without lines).
class PrintedData {
 public:
  static PrintedData& Get();
  const std::string& dsn() const { return source_.dsn(); }
  const std::filesystem::path& path() const { return source_.databasePath(); }

 private:
  PrintedData();
  velmora::testing::TempDir dir_;
  velmora::testing::SqliteDataSource source_;
};

// ---------------------------------------------------------------- exports

// A text box of the export; more: further property lines ("RunningSum =2").
std::string TextBox(const std::string& name, const std::string& source, int left = 0, const std::string& more = "");

std::string Subform(const std::string& name, const std::string& report, const std::string& master = "",
                    const std::string& child = "");

// A section of the export: kind (FormHeader, Section, BreakHeader ...),
// its grouping level for BreakHeader and BreakFooter, its controls.
std::string Section(const std::string& kind, const std::string& controls, int breakLevel = -1, int height = 300);

std::string Level(const std::string& field, bool groups);

// An Access 2007+ export of a report: its record source ("" for none) and
// its list (levels, then sections).
std::string Export(const std::string& recordSource, const std::string& list);

// ---------------------------------------------------------------- runs

struct Converted {
  std::filesystem::path folder;  // the layouts, report files and log
  std::string log;               // ReportConversion.txt
  int status = -1;               // velmora11's exit status: 1 when it logged errors
  KeepingSink run;               // the run of the main report
};

// Imports the exports (file name → text) with velmora-import, converts them
// with velmora11 and runs mainReport's file.
Converted ImportConvertAndRun(const velmora::testing::TempDir& dir,
                              const std::map<std::string, std::string>& exports, const std::string& mainReport);

// A value as a number (-1e300 when it is none).
double Number(const Value& v);

}  // namespace velmora::engine::test
