/*
 * Builds sample data and small reports for the engine tests, runs them and keeps what comes out. A
 * ReportBuilder attaches tables of the one shared sample database and places named objects in
 * sections; RunKeeping then runs the report into a KeepingSink, where tests look objects up by
 * those names. QueryRows reads the same database directly through SQLite, which gives figures that
 * do not pass through the engine. Separate helpers run shell commands and collect their output.
 */
#include "engine/tests/EngineTestSupport.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "designer/inhouse/Application.h"
#include "designer/inhouse/ReportFile.h"
#include "engine/DateSerial.h"

namespace velmora::engine::test {

// Objects are stored under their names, so within one section a second object of the same name
// replaces the first.
void KeepingSink::BeginSection(const SectionInstance& s) {
  SeenSection seen;
  seen.depth = s.depth;
  seen.name = s.name;
  seen.groupLevel = s.groupLevel;
  seen.recordNumber = s.recordNumber;
  for (const auto& o : s.objects) {
    const std::string name = toUtf8(o.definition->common.name);
    seen.values[name] = o.value;
    seen.texts[name] = toUtf8(o.text);
    if (o.pageDependent) seen.pageDependent = true;
  }
  sections.push_back(std::move(seen));
}

// The pointers lead into this sink's own list, so the sink must outlive them and take no more
// sections meanwhile.
std::vector<const SeenSection*> KeepingSink::named(const char* name, int depth) const {
  std::vector<const SeenSection*> out;
  for (const auto& s : sections)
    if (s.depth == depth && toUtf8(s.name) == name) out.push_back(&s);
  return out;
}

std::string SalesSql() {
  std::string sql =
      "CREATE TABLE Sales (id INTEGER PRIMARY KEY, region VARCHAR(20), amount NUMERIC, sold DATE, qty INTEGER);\n"
      "CREATE TABLE Lines (id INTEGER PRIMARY KEY, sale_id INTEGER, item VARCHAR(30), price NUMERIC);\n";
  const char* regions[] = {"North", "South", "East", "West", "north"};
  int line = 1;
  for (int i = 1; i <= 48; ++i) {
    // Every value follows from the id, so the data is the same in each run. Sale 11 has no region
    // and amount 7.15 (407 % 400, then ".15"); sale 7 has no amount.
    std::string region = i % 11 == 0 ? "NULL" : std::string("'") + regions[i % 4] + "'";
    std::string amount = i % 7 == 0 ? "NULL" : std::to_string(i * 37 % 400) + "." + std::to_string(i % 10) + "5";
    char sold[32];
    // Days stop at 28, so the date exists in every month.
    std::snprintf(sold, sizeof sold, "'%04d-%02d-%02d'", 2023 + i % 2, 1 + i % 12, 1 + i % 28);
    sql += "INSERT INTO Sales VALUES (" + std::to_string(i) + ", " + region + ", " + amount + ", " + sold + ", " +
           std::to_string(i % 9) + ");\n";
    for (int k = 0; k < i % 4; ++k)
      sql += "INSERT INTO Lines VALUES (" + std::to_string(line++) + ", " + std::to_string(i) + ", 'item " +
             std::to_string(i) + "-" + std::to_string(k) + "', " + std::to_string(k + 1) + ".5);\n";
  }
  (void)regions[4];
  return sql;
}

std::vector<std::vector<std::string>> QueryRows(const std::filesystem::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + database.string());
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    // The message is copied first because its memory belongs to the connection closed next.
    std::string m = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(m + " in " + sql);
  }
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      row.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
    }
    rows.push_back(std::move(row));
  }
  // The statement goes before the connection, which sqlite3_close would refuse to close while a
  // statement is open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

std::vector<std::string> QueryColumn(const std::filesystem::path& database, const std::string& sql) {
  std::vector<std::string> out;
  for (auto& r : QueryRows(database, sql)) out.push_back(r.at(0));
  return out;
}

SalesDatabase& SalesDatabase::Get() {
  // Created at the first call and shared by all tests in the process.
  static SalesDatabase db;
  return db;
}

SalesDatabase::SalesDatabase() {
  source_ = std::make_unique<velmora::testing::SqliteDataSource>(dir_, "EngineSales", SalesSql());
}

// The report comes from app, so app must be declared before report in the class.
ReportBuilder::ReportBuilder()
    : app(designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11)),
      report(app->NewReport()) {
  SalesDatabase::Get();
}

designer::DatabaseTable& ReportBuilder::Attach(const char* table) {
  return report->Database().Tables().Add(fromUtf8(table), u"crdb_odbc.dll", fromUtf8(SalesDatabase::Get().dsn()),
                                         u"", u"");
}

designer::DatabaseField& ReportBuilder::FieldOf(designer::DatabaseTable& t, const char* name) {
  for (std::size_t i = 0; i < t.FieldCount(); ++i)
    if (equalsIgnoreCase(t.FieldAt(i).Name(), fromUtf8(name))) return t.FieldAt(i);
  // Throwing makes a misspelt name stop the test at once.
  throw std::runtime_error(std::string("no field ") + name);
}

designer::FieldObject& ReportBuilder::ShowFormula(const char* section, const char* objectName, const char* text) {
  // The counter keeps formula names apart within a builder: Formula1, Formula2 and so on.
  auto& f = report->Formulas().Add(u"Formula" + fromUtf8(std::to_string(++formulas)), u"formula=" + fromUtf8(text));
  return ShowField(section, objectName, f);
}

designer::FieldObject& ReportBuilder::ShowField(const char* section, const char* objectName, designer::Field& field) {
  auto& o = report->Sections().Item(fromUtf8(section)).AddFieldObject(field, 0, 0);
  o.SetName(fromUtf8(objectName));
  return o;
}

KeepingSink RunKeeping(const designer::inhouse::InHouseReport& report, bool pushDown) {
  return RunKeeping(*designer::inhouse::ReportModelOf(report), pushDown);
}

KeepingSink RunKeeping(const rpt::Report& report, bool pushDown) {
  // Static because the options hold a pointer to it. A set locale and clock keep displayed texts
  // the same on every machine.
  static const LocaleInfo c = LocaleInfo::FromName("C.UTF-8");
  RunOptions options;
  options.pushDownSelection = pushDown;
  options.locale = &c;
  options.now = ToSerial({2024, 2, 29, 12, 0, 0});
  KeepingSink sink;
  RunReport(report, options, sink);
  return sink;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  // A quote inside the text closes the string, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The command reaches the shell as it is, so callers quote its arguments. Empty input keeps it
// from waiting for a user, and a status of -1 means it did not exit normally.
CommandOutcome RunCommand(const std::string& command, const std::filesystem::path& folder) {
  const std::string full = command + " > " + ShellQuoted((folder / "out.txt").string()) + " 2> " +
                           ShellQuoted((folder / "err.txt").string()) + " < /dev/null";
  CommandOutcome o;
  const int raw = std::system(full.c_str());
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = ReadWhole(folder / "out.txt");
  o.err = ReadWhole(folder / "err.txt");
  return o;
}

}  // namespace velmora::engine::test
