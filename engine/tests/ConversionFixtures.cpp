#include "engine/tests/ConversionFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ValueFormat.h"

namespace velmora::engine::test {

namespace fs = std::filesystem;

namespace {

const char* const kPrintedSql = R"(
CREATE TABLE OrderLines (LineID INTEGER PRIMARY KEY, OrderID INTEGER, ProductID INTEGER, Quantity INTEGER);
INSERT INTO OrderLines VALUES (1, 10, 1, 5), (2, 10, 2, 3), (3, 11, 1, 7), (4, 11, 3, 1), (5, 12, 2, 4),
                              (6, 12, 3, 2), (7, 13, 4, 9);
CREATE TABLE Shipments (ShipmentID INTEGER PRIMARY KEY, OrderID INTEGER, ProductID INTEGER, Shipped INTEGER);
INSERT INTO Shipments VALUES (1, 10, 1, 2), (2, 10, 1, 3), (3, 10, 2, 3), (4, 11, 3, 1), (5, 12, 2, 1),
                             (6, 12, 2, 3), (7, 13, 1, 8);
CREATE TABLE People (ID INTEGER PRIMARY KEY, CODE VARCHAR(5), NAMES VARCHAR(20), Amount NUMERIC);
INSERT INTO People VALUES (1, 'C3', 'Anna', 10), (2, 'A1', 'Zoe', 20), (3, 'B2', 'Mia', 30), (4, 'A1', 'Zoe', 5),
                          (5, 'A1', 'Mia', 7), (6, 'B2', 'Bob', 1), (7, 'D4', 'Anna', 2);
CREATE TABLE Assets (ID INTEGER PRIMARY KEY, Item VARCHAR(20), Amount NUMERIC);
INSERT INTO Assets VALUES (1, 'Cash', 100.5), (2, 'Stock', 250), (3, 'Land', 1000);
CREATE TABLE Debts (ID INTEGER PRIMARY KEY, Item VARCHAR(20), Amount NUMERIC);
INSERT INTO Debts VALUES (1, 'Loan', 400), (2, 'Bills', 35.25);
CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, Customer VARCHAR(20));
INSERT INTO Orders VALUES (10, 'Anna'), (11, 'Zoe'), (12, 'Mia'), (13, 'Bob'), (14, 'Eve');
)";

}  // namespace

PrintedData& PrintedData::Get() {
  static PrintedData data;
  return data;
}

PrintedData::PrintedData() : source_(dir_, "Printed", kPrintedSql) {}

// ---------------------------------------------------------------- exports

std::string TextBox(const std::string& name, const std::string& source, int left, const std::string& more) {
  return "                Begin TextBox\n"
         "                    Left =" + std::to_string(left) + "\n"
         "                    Width =1500\n                    Height =260\n"
         "                    Name =\"" + name + "\"\n"
         "                    ControlSource =\"" + source + "\"\n" + more +
         "                End\n";
}

std::string Subform(const std::string& name, const std::string& report, const std::string& master,
                    const std::string& child) {
  std::string text = "                Begin Subform\n"
                     "                    Width =4000\n                    Height =600\n"
                     "                    Name =\"" + name + "\"\n"
                     "                    SourceObject =\"Report." + report + "\"\n";
  if (!master.empty()) text += "                    LinkMasterFields =\"" + master + "\"\n";
  if (!child.empty()) text += "                    LinkChildFields =\"" + child + "\"\n";
  return text + "                End\n";
}

std::string Section(const std::string& kind, const std::string& controls, int breakLevel, int height) {
  std::string text = "        Begin " + kind + "\n            Height =" + std::to_string(height) + "\n";
  if (breakLevel >= 0) text += "            BreakLevel =" + std::to_string(breakLevel) + "\n";
  return text + "            Begin\n" + controls + "            End\n        End\n";
}

std::string Level(const std::string& field, bool groups) {
  return std::string("        Begin BreakLevel\n") +
         (groups ? "            GroupHeader = NotDefault\n            GroupFooter = NotDefault\n" : "") +
         "            ControlSource =\"" + field + "\"\n        End\n";
}

std::string Export(const std::string& recordSource, const std::string& list) {
  std::string text = "Version =20\nVersionRequired =20\nBegin Report\n    Width =9000\n";
  if (!recordSource.empty()) text += "    RecordSource =\"" + recordSource + "\"\n";
  return text + "    Begin\n" + list + "    End\nEnd\n";
}

// ---------------------------------------------------------------- runs


Converted ImportConvertAndRun(const velmora::testing::TempDir& dir,
                              const std::map<std::string, std::string>& exports, const std::string& mainReport) {
  PrintedData::Get();
  const fs::path in = dir.path() / "exports", out = dir.path() / "layouts", config = dir.path() / "config";
  fs::create_directories(in);
  fs::create_directories(config);
  for (const auto& [name, text] : exports) std::ofstream(in / (name + ".bas"), std::ios::binary) << text;
  std::ofstream(config / "Calverin.ini") << "[Calverin]\nLeaveLyt=yes\n";
  const CommandOutcome imported = RunCommand(ShellQuoted(VELMORA_IMPORT_PROGRAM) + " --dsn " + PrintedData::Get().dsn() +
                                                 " --out " + ShellQuoted(out.string()) + " " + ShellQuoted(in.string()),
                                             dir.path());
  EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
  const CommandOutcome converted =
      RunCommand("cd " + ShellQuoted(out.string()) + " && VELMORA_UI=console XDG_CONFIG_HOME=" +
                     ShellQuoted(config.string()) + " " + ShellQuoted(VELMORA11_PROGRAM) + " reports.txt",
                 dir.path());
  Converted result{out, ReadWhole(out / "ReportConversion.txt"), converted.status, {}};
  const fs::path file = out / (mainReport + ".rpt");
  if (!fs::exists(file)) {
    ADD_FAILURE() << "no " << file << "\n" << result.log;
    return result;
  }
  result.run = RunKeeping(*LoadReport(fromUtf8(file.string())));
  return result;
}

double Number(const Value& v) {
  const auto n = NumberOf(v);
  return n ? *n : -1e300;
}


}  // namespace velmora::engine::test
