// The report engine against its floor.
//
//   engine_bench ORDERS [REPEATS]
//
// Generates a SQLite database of ORDERS orders (five lines each, customers
// and products), reachable as an ODBC data source, and an invoice report
// like the example's: orders joined to customers, a group per order with
// header fields and a formula, the order lines as a subreport linked on the
// order, a line total formula, group and report totals, "Page n of m".
// Then, REPEATS times each, alternating:
//   - floor:  the same SELECTs the engine prepares (main query once, the
//             subreport query once per order with its link value), every
//             column of every row read with SQLGetData, no values made,
//             nothing evaluated;
//   - engine: RunReport into a sink that looks at every shown text.
// Prints the best time of each, records per second (order rows plus line
// rows), the ratio engine / floor, and the process's peak memory.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Application.h"
#include "designer/inhouse/Report.h"
#include "engine/ReportProgram.h"
#include "engine/ReportRun.h"

using namespace velmora;
using namespace velmora::engine;
namespace fs = std::filesystem;

namespace {

void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", error);
    std::exit(1);
  }
}

void makeDatabase(const fs::path& path, int orders) {
  fs::remove(path);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
           "CREATE TABLE Customers (CustomerID VARCHAR(10) PRIMARY KEY, CompanyName VARCHAR(40), Address VARCHAR(60),"
           " City VARCHAR(30), Country VARCHAR(30));"
           "CREATE TABLE Products (ProductID INTEGER PRIMARY KEY, ProductName VARCHAR(40));"
           "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID VARCHAR(10), OrderDate DATE, Freight NUMERIC);"
           "CREATE TABLE OrderLines (OrderID INTEGER, LineNo INTEGER, ProductID INTEGER, UnitPrice NUMERIC,"
           " Quantity INTEGER, Discount REAL, PRIMARY KEY (OrderID, LineNo));");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Customers VALUES (?, ?, ?, ?, ?)", -1, &st, nullptr);
  for (int c = 0; c < 500; ++c) {
    const std::string id = "C" + std::to_string(c), name = "Company number " + std::to_string(c);
    const std::string address = std::to_string(c) + " Long Street", city = "City " + std::to_string(c % 40);
    sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, address.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, city.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 5, c % 3 ? "Germany" : "France", -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "INSERT INTO Products VALUES (?, ?)", -1, &st, nullptr);
  for (int p = 1; p <= 80; ++p) {
    const std::string name = "Product " + std::to_string(p);
    sqlite3_bind_int(st, 1, p);
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_stmt* o = nullptr;
  sqlite3_stmt* l = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Orders VALUES (?, ?, ?, ?)", -1, &o, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO OrderLines VALUES (?, ?, ?, ?, ?, ?)", -1, &l, nullptr);
  for (int i = 1; i <= orders; ++i) {
    const std::string customer = "C" + std::to_string(i % 500);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2020 + i % 5, 1 + i % 12, 1 + i % 28);
    sqlite3_bind_int(o, 1, i);
    sqlite3_bind_text(o, 2, customer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(o, 3, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(o, 4, (i * 37 % 1000) / 10.0);
    sqlite3_step(o);
    sqlite3_reset(o);
    for (int k = 1; k <= 5; ++k) {
      sqlite3_bind_int(l, 1, i);
      sqlite3_bind_int(l, 2, k);
      sqlite3_bind_int(l, 3, 1 + (i * k) % 80);
      sqlite3_bind_double(l, 4, 1 + (i + k) % 50 + 0.25);
      sqlite3_bind_int(l, 5, 1 + (i * 7 + k) % 20);
      sqlite3_bind_double(l, 6, k == 3 ? 0.05 : 0.0);
      sqlite3_step(l);
      sqlite3_reset(l);
    }
  }
  sqlite3_finalize(o);
  sqlite3_finalize(l);
  exec(db, "COMMIT;");
  sqlite3_close(db);
}

designer::DatabaseField& field(designer::DatabaseTable& t, const char16_t* name) {
  for (std::size_t i = 0; i < t.FieldCount(); ++i)
    if (t.FieldAt(i).Name() == name) return t.FieldAt(i);
  std::fprintf(stderr, "no field %s\n", toUtf8(name).c_str());
  std::exit(1);
}

// With BENCH_FORMATS set, every field object shows its value in a display
// format (the format given, one of each kind Access reports use).
void show(designer::DesignerReport& r, const char16_t* section, designer::Field& f, const char16_t* format = u"General Number") {
  designer::FieldObject& object = r.Sections().Item(section).AddFieldObject(f, 0, 0);
  const char* formats = std::getenv("BENCH_FORMATS");
  if (formats && *formats) object.SetTextStringSetting("format", format);
}

// The invoice report and its order-lines subreport, saved into folder.
fs::path makeReports(const fs::path& folder, designer::DesignerApplication& app) {
  const Text dsn = u"EngineBench";
  auto sub = app.NewReport();
  auto& lines = sub->Database().Tables().Add(u"OrderLines", u"crdb_odbc.dll", dsn, u"", u"");
  lines.SetAlias(u"OL");
  auto& products = sub->Database().Tables().Add(u"Products", u"crdb_odbc.dll", dsn, u"", u"");
  sub->Database().Links().Add(lines, products, u"{OL.ProductID}", u"{Products.ProductID}", 4, 3, 0, 0);
  sub->SortFields().Add(field(lines, u"LineNo"), designer::kAscending);
  show(*sub, u"D", field(products, u"ProductName"), u">");
  show(*sub, u"D", field(lines, u"Quantity"), u"0");
  show(*sub, u"D", field(lines, u"UnitPrice"), u"Currency");
  show(*sub, u"D", sub->Formulas().Add(u"Formula1", u"formula={OL.Quantity}*{OL.UnitPrice}*(1-{OL.Discount})"),
       u"#,##0.00 \u20ac;-#,##0.00 \u20ac");
  sub->Sections().Item(u"PH").AddTextObject(u"Product", 0, 0);
  show(*sub, u"RF", sub->Formulas().Add(u"Formula2", u"formula=Sum({@Formula1})"), u"Standard");
  const fs::path subPath = folder / "rptOrderLines.rpt";
  sub->Save(fromUtf8(subPath.string()), designer::kSaveOptionCurrentFormat);

  auto main = app.NewReport();
  auto& orders = main->Database().Tables().Add(u"Orders", u"crdb_odbc.dll", dsn, u"", u"");
  auto& customers = main->Database().Tables().Add(u"Customers", u"crdb_odbc.dll", dsn, u"", u"");
  main->Database().Links().Add(customers, orders, u"{Customers.CustomerID}", u"{Orders.CustomerID}", 4, 3, 0, 0);
  main->SortFields().Add(field(orders, u"OrderID"), designer::kAscending);
  main->AddGroup(1, field(orders, u"OrderID"), 14, designer::kAscending);
  main->Sections().Item(u"PH").AddTextObject(u"INVOICE", 0, 0);
  main->Sections().Item(u"GH").AddTextObject(u"Order No.", 0, 0);
  show(*main, u"GH", field(orders, u"OrderID"), u"000000");
  show(*main, u"GH", field(orders, u"OrderDate"), u"Medium Date");
  show(*main, u"GH", field(customers, u"CompanyName"), u"@");
  show(*main, u"GH", field(customers, u"Address"), u"!@@@@@@@@@@");
  show(*main, u"GH", main->Formulas().Add(u"Formula1", u"formula={Customers.City} & ', ' & {Customers.Country}"), u"<");
  auto& subObject = main->Sections().Item(u"D").AddSubreportObject(fromUtf8(subPath.string()), 0, 0);
  auto& embedded = main->OpenSubreport(u"rptOrderLines");
  subObject.Links().Add(field(orders, u"OrderID"), field(embedded.Database().Tables().At(0), u"OrderID"));
  show(*main, u"GF", field(orders, u"Freight"), u"$#,##0.00;($#,##0.00);\"-\"");
  show(*main, u"RF", main->Formulas().Add(u"Formula3", u"formula=Sum({Orders.Freight})"), u"Standard");
  show(*main, u"PF", main->Formulas().Add(u"Formula2",
                                          u"formula=\"Page \" & ToText(PageNumber,0) & \" of \" & ToText(TotalPageCount,0)"),
       u"@");
  const fs::path mainPath = folder / "rptInvoice.rpt";
  main->Save(fromUtf8(mainPath.string()), designer::kSaveOptionCurrentFormat);
  return mainPath;
}

// Looks at every shown text, as an output would.
class TouchingSink : public RunSink {
 public:
  void BeginSection(const SectionInstance& s) override {
    ++sections;
    for (const auto& o : s.objects) bytes += o.text.size();
  }
  void EndReport(const ReportEnd& e) override { records += e.recordCount; }
  std::uint64_t sections = 0, bytes = 0, records = 0;
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The floor: the engine's own SELECTs, every column read, nothing made of them.
std::uint64_t floorRun(const ReportProgram& main, engine::odbc::Statement* mainStatement, engine::odbc::Statement* subStatement) {
  const ReportProgram& sub = *main.subreports.at(0).program;
  const int linkColumn = main.subreports.at(0).mainColumns.at(0);
  std::uint64_t rows = 0;
  mainStatement->Execute();
  std::vector<Value> row;
  while (mainStatement->Fetch(row, main.reads)) {  // the link value is needed as a value
    ++rows;
    subStatement->SetParameter(0, row[static_cast<std::size_t>(linkColumn)]);
    subStatement->Execute();
    while (subStatement->FetchRaw(sub.reads)) ++rows;
  }
  return rows;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const int orders = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  const fs::path folder = fs::temp_directory_path() / ("velmora-engine-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  auto start = std::chrono::steady_clock::now();
  makeDatabase(folder / "bench.db", orders);
  std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDriver=libsqlite3odbc.so\n";
  std::ofstream(folder / "odbc.ini") << "[EngineBench]\nDriver=SQLite3\nDatabase=" << (folder / "bench.db").string()
                                     << "\nStepAPI=" << (std::getenv("BENCH_STEPAPI") ? std::getenv("BENCH_STEPAPI") : "1") << "\n";
  setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
  setenv("ODBCSYSINI", folder.c_str(), 1);
  auto app = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11);
  const fs::path reportPath = makeReports(folder, *app);
  std::printf("generated %d orders, %d lines in %.2f s\n", orders, orders * 5, seconds(start));

  auto report = LoadReport(fromUtf8(reportPath.string()));
  RunOptions options;
  static const LocaleInfo locale = LocaleInfo::FromName("C.UTF-8");
  options.locale = &locale;
  ConnectionPool pool(options);
  auto program = CompileReport(*report, 0, pool, options);
  engine::odbc::Connection& connection = pool.ConnectionFor(program->dataSource, program->userId);
  engine::odbc::Statement mainStatement(connection, program->sql);
  engine::odbc::Statement subStatement(connection, program->subreports.at(0).program->sql);
  const long memoryBefore = peakKilobytes();

  double bestFloor = 1e9, bestEngine = 1e9;
  std::uint64_t floorRows = 0, engineRecords = 0;
  for (int r = 0; r < repeats; ++r) {
    const char* only = std::getenv("BENCH_ONLY");  // "floor" or "engine": memory of one side
    if (!only || std::string(only) == "floor") {
      start = std::chrono::steady_clock::now();
      floorRows = floorRun(*program, &mainStatement, &subStatement);
      bestFloor = std::min(bestFloor, seconds(start));
    }
    if (!only || std::string(only) == "engine") {
      start = std::chrono::steady_clock::now();
      TouchingSink sink;
      RunReport(*report, options, sink);
      bestEngine = std::min(bestEngine, seconds(start));
      engineRecords = sink.records;
    }
  }
  const long memoryAfter = peakKilobytes();
  std::printf("records (orders + lines): engine %llu, floor %llu\n", static_cast<unsigned long long>(engineRecords),
              static_cast<unsigned long long>(floorRows));
  std::printf("floor  (ODBC fetch, no evaluation): %.3f s  %.0f records/s\n", bestFloor, floorRows / bestFloor);
  std::printf("engine (run with formatting):       %.3f s  %.0f records/s\n", bestEngine, engineRecords / bestEngine);
  std::printf("ratio engine / floor: %.2f (target: at most 2)\n", bestEngine / bestFloor);
  std::printf("peak memory: %.1f MB before the runs, %.1f MB after\n", memoryBefore / 1024.0, memoryAfter / 1024.0);
  fs::remove_all(folder);
  return 0;
}
