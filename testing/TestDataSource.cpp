/*
 * Gives tests a scratch folder and, inside it, a SQLite database reachable through ODBC.
 * SqliteDataSource builds the database from SQL text, writes the driver and data source files
 * beside it with TempDir::write, then points two environment variables at them until its
 * destructor restores the old values. Those variables belong to the whole process, so sources that
 * overlap must be destroyed in reverse order, and the folder must outlive the source.
 */
#include "testing/TestDataSource.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace velmora::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("velmora-test-" + std::to_string(rd()));
    std::error_code ec;
    // create_directory returns false when the folder already exists, so a name in use leads to
    // another draw instead of a shared folder.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // ec goes to the filesystem calls so that a failed cleanup does not throw out of the destructor.
  std::error_code ec;
  // Make read-only folders that tests left behind removable again.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Access is added before it.increment steps into a folder, so a locked subfolder can be read
    // by then.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// name may hold subfolders, which are created first; a file already there is replaced.
fs::path TempDir::write(const std::string& name, const std::string& bytes) const {
  const fs::path p = path_ / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + p.string());
  return p;
}

SqliteDataSource::SqliteDataSource(const TempDir& dir, const std::string& dsn, const std::string& sql)
    : dsn_(dsn), database_(dir.path() / (dsn + ".db")) {
  sqlite3* db = nullptr;
  if (sqlite3_open(database_.c_str(), &db) != SQLITE_OK) {
    // A failed sqlite3_open usually still hands back a handle, which has to be closed.
    sqlite3_close(db);
    throw std::runtime_error("cannot create " + database_.string());
  }
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string m = message ? message : "unknown error";
    sqlite3_free(message);
    sqlite3_close(db);
    throw std::runtime_error("SQLite: " + m);
  }
  sqlite3_close(db);

  dir.write("odbcinst.ini",
            "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n"
            "Setup=libsqlite3odbc.so\n");
  dir.write("odbc.ini", "[" + dsn + "]\nDriver=SQLite3\nDatabase=" + database_.string() + "\n");

  // The old values are copied because setenv may invalidate what getenv returned. A throw before
  // this point leaves the environment as it was, which matters because the destructor does not run
  // then.
  if (const char* v = std::getenv("ODBCINI")) { hadOdbcIni_ = true; oldOdbcIni_ = v; }
  if (const char* v = std::getenv("ODBCSYSINI")) { hadOdbcSysIni_ = true; oldOdbcSysIni_ = v; }
  // ODBCINI names a file, ODBCSYSINI the folder that holds odbcinst.ini.
  setenv("ODBCINI", (dir.path() / "odbc.ini").c_str(), 1);
  setenv("ODBCSYSINI", dir.path().c_str(), 1);
}

SqliteDataSource::~SqliteDataSource() {
  // A variable that was unset before is removed again, not left as an empty string.
  if (hadOdbcIni_) setenv("ODBCINI", oldOdbcIni_.c_str(), 1); else unsetenv("ODBCINI");
  if (hadOdbcSysIni_) setenv("ODBCSYSINI", oldOdbcSysIni_.c_str(), 1); else unsetenv("ODBCSYSINI");
}

const std::string& SampleSchemaSql() {
  // The view "Order Totals" yields 266 for order 10248 (14.00 * 12 + 9.80 * 10) and 167.40 for
  // 10249; Orders.Amount holds separate figures. The doubled quote after Bon app is stored as one.
  static const std::string sql = R"SQL(
CREATE TABLE Categories (CategoryID INTEGER PRIMARY KEY, CategoryName TEXT NOT NULL, Description TEXT);
CREATE TABLE Customers (CustomerID TEXT PRIMARY KEY, CompanyName TEXT NOT NULL, ContactName TEXT,
  City TEXT, Country TEXT, Name TEXT);
CREATE TABLE Employees (EmployeeID INTEGER PRIMARY KEY, LastName TEXT, FirstName TEXT, HireDate DATE,
  Name TEXT);
CREATE TABLE Products (ProductID INTEGER PRIMARY KEY, ProductName TEXT NOT NULL, CategoryID INTEGER,
  UnitPrice NUMERIC, Discontinued INTEGER);
CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID TEXT, EmployeeID INTEGER,
  OrderDate DATE, ShipDate DATETIME, Freight NUMERIC, Amount NUMERIC, Quantity INTEGER,
  Price NUMERIC, Discount NUMERIC);
CREATE TABLE "Order Details" (OrderID INTEGER, ProductID INTEGER, UnitPrice NUMERIC,
  Quantity INTEGER, Discount REAL);
CREATE VIEW "Order Totals" AS SELECT OrderID, SUM(UnitPrice * Quantity) AS Total
  FROM "Order Details" GROUP BY OrderID;
INSERT INTO Categories VALUES (1, 'Beverages', 'Soft drinks, coffees, teas'), (2, 'Condiments', 'Sauces');
INSERT INTO Customers VALUES ('ALFKI', 'Alfreds Futterkiste', 'Maria Anders', 'Berlin', 'Germany', 'Alfreds'),
  ('BONAP', 'Bon app''', 'Laurence Lebihan', 'Marseille', 'France', 'Bon');
INSERT INTO Employees VALUES (1, 'Davolio', 'Nancy', '1992-05-01', 'Nancy Davolio');
INSERT INTO Products VALUES (1, 'Chai', 1, 18.00, 0), (2, 'Aniseed Syrup', 2, 10.00, 0);
INSERT INTO Orders VALUES (10248, 'ALFKI', 1, '1996-07-04', '1996-07-16 00:00:00', 32.38, 440.00, 12, 14.00, 0),
  (10249, 'BONAP', 1, '1996-07-05', '1996-07-10 00:00:00', 11.61, 1863.40, 9, 18.60, 0);
INSERT INTO "Order Details" VALUES (10248, 1, 14.00, 12, 0), (10248, 2, 9.80, 10, 0), (10249, 1, 18.60, 9, 0);
)SQL";
  return sql;
}

}  // namespace velmora::testing
