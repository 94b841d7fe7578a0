// Helpers of the migration tests: a temporary folder, the shared Access
// databases (skipped when absent), mdbtools' own tools as independent
// readers, and SQLite read back.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora::migrate::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// ../shared/access-db/<name> beside the source tree; "" with why in reason
// when the file or mdbtools' programs are missing.
std::string SharedDatabase(const std::string& name, std::string& reason);

// ../shared/<name> beside the source tree; "" with why in reason when absent.
std::string SharedFolder(const std::string& name, std::string& reason);

// The standard output of a command run by the shell; its exit status in status.
std::string RunCommand(const std::string& command, int* status = nullptr);
// text quoted for the shell.
std::string ShellQuote(const std::string& text);

// A CSV text as mdb-export writes it, parsed into rows of fields.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

// FNV-1a of text.
std::uint64_t Fnv1a(const std::string& text);

// The sum of Fnv1a over column c of the records of a CSV text as
// mdb-export writes it (its header row left out): a checksum that a
// target's values, each written as mdb-export writes it, must give.
std::uint64_t ColumnChecksum(const std::vector<std::vector<std::string>>& csv, std::size_t c);

// A Single (8 significant digits) or Double (16) as mdb-export writes it.
std::string AsMdbExportWritesFloat(double value, bool single);

// Each user table of the databases (as mdb-tables lists them), with the
// database it comes from.
std::vector<std::pair<std::string, std::string>> UserTablesOf(const std::vector<std::string>& sources);

std::string Hex(const void* data, std::size_t size);

std::string Lower(std::string text);
// The non-empty lines of text.
std::vector<std::string> Lines(const std::string& text);

// Keys, indexes and foreign keys, names lower-cased, as comparable text.
struct SchemaFacts {
  std::set<std::string> primaryKeys;  // "table(a,b)"
  std::set<std::string> indexes;      // "table(a,b)" or "table(a,b) unique"
  std::set<std::string> foreignKeys;  // "table(a)->parent(b)", then " update" / " delete" for cascades
};

// The facts of the tables named in tables (lower-cased) from what
// mdb-schema writes for PostgreSQL.
SchemaFacts FromMdbSchema(const std::string& schema, const std::set<std::string>& tables);
// The keys, indexes and foreign keys mdb-schema gives for every user table
// of the databases together.
SchemaFacts ExpectedSchemaFacts(const std::vector<std::string>& sources);
// The names in double quotes in text, lower-cased, joined by commas.
std::string QuotedList(const std::string& text);

class SqliteFile {
 public:
  explicit SqliteFile(const std::filesystem::path& path);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;
  sqlite3* get() const { return db_; }
  // Every row of a query as text (NULL as "<null>").
  std::vector<std::vector<std::string>> Rows(const std::string& sql) const;
  std::int64_t Integer(const std::string& sql) const;

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace velmora::migrate::testing
