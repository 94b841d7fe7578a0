/*
 * Runs the mdbtools programs through the shell and turns their output into plain values that a
 * test can compare with a migrated database. Table data goes from RunCommand through ParseCsv to
 * ColumnChecksum, and the tests hash the target's values with the same Fnv1a. Schema text goes
 * through Lines and FromMdbSchema into sets of lower-case strings, which ExpectedSchemaFacts
 * merges over several sources. The remaining helpers write input files and read results back.
 * Tests call SharedDatabase first, because it supplies the path the others work on, or the reason
 * to skip.
 */
#include "MigrateTestSupport.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace velmora::migrate::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // Process id and random number together keep test programs that run at the same time out of each
  // other's folders.
  std::random_device random;
  path_ = fs::temp_directory_path() /
          ("velmora-migrate-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code error;
  // The overload with an error code does not throw on a failed removal, which matters in a
  // destructor: an exception leaving it would end the program.
  fs::remove_all(path_, error);
}

std::string SharedDatabase(const std::string& name, std::string& reason) {
  const fs::path path = fs::path(VELMORA_SHARED_DIR) / "access-db" / name;
  // On success reason is left untouched, so one string can serve several calls and still hold the
  // cause of a failure.
  if (!fs::exists(path)) {
    reason = "the shared Access databases are not here: " + path.string() + " is missing";
    return "";
  }
  int status = 0;
  RunCommand("command -v mdb-export mdb-count mdb-schema mdb-tables >/dev/null 2>&1", &status);
  if (status != 0) {
    reason = "mdbtools (mdb-export, mdb-count, mdb-schema, mdb-tables) is not installed";
    return "";
  }
  return path.string();
}

std::string SharedFolder(const std::string& name, std::string& reason) {
  const fs::path path = fs::path(VELMORA_SHARED_DIR) / name;
  if (!fs::is_directory(path)) {
    reason = "the shared folder " + path.string() + " is not here";
    return "";
  }
  return path.string();
}

std::string RunCommand(const std::string& command, int* status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string out;
  std::array<char, 65536> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  // pclose waits for the shell and gives its wait status. A normal exit is unpacked to its code,
  // for example 3; death by a signal becomes -1. Standard error is not captured unless the command
  // redirects it.
  const int rc = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and a new one opened: it's becomes 'it'\''s'.
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  // quoted is true inside a quoted field, where commas and line breaks are data. any is true once
  // the current record has a character, which tells an unfinished last record from the end of the
  // text.
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Two quotes inside a quoted field stand for one, and the second is skipped: "a ""b""" gives
      // a "b".
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    any = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      any = false;
    } else {
      field += c;
    }
  }
  // A last record without a line break is still kept, while text that ends in one gets no extra
  // empty row.
  if (any) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  // The bytes are taken as unsigned: a negative char would be widened with set upper bits, and the
  // hash of non-ASCII text would then differ between platforms.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t ColumnChecksum(const std::vector<std::vector<std::string>>& csv, std::size_t c) {
  std::uint64_t sum = 0;
  // Starts at 1 to pass over the header; each record must have a column c. Adding keeps duplicates
  // in the count, where XOR would cancel them in pairs.
  for (std::size_t r = 1; r < csv.size(); ++r) sum += Fnv1a(csv[r][c]);
  return sum;
}

std::string AsMdbExportWritesFloat(double value, bool single) {
  char text[64];
  if (single) {
    // The value is narrowed to float first so that its digits are those of a Single: 0.15 becomes
    // "0.15000001", while as a Double it stays "0.15".
    std::snprintf(text, sizeof text, "%.8g", static_cast<double>(static_cast<float>(value)));
  } else {
    std::snprintf(text, sizeof text, "%.16g", value);
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> UserTablesOf(const std::vector<std::string>& sources) {
  std::vector<std::pair<std::string, std::string>> tables;
  for (const std::string& source : sources)
    for (const std::string& table : Lines(RunCommand("mdb-tables -1 " + ShellQuote(source))))
      tables.emplace_back(source, table);
  return tables;
}

std::string Hex(const void* data, std::size_t size) {
  static const char* const digits = "0123456789ABCDEF";
  std::string out;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string Lower(std::string text) {
  // The cast is needed because tolower is undefined for negative values. In the default "C" locale
  // just ASCII letters change, so the bytes of an ä stay as they are.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string QuotedList(const std::string& text) {
  static const std::regex name("\"([^\"]*)\"");
  std::string out;
  // For "OrderID", "ProductID" the result is orderid,productid; whatever stands outside the quotes
  // is dropped.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
    out += (out.empty() ? "" : ",") + Lower((*it)[1]);
  }
  return out;
}

SchemaFacts ExpectedSchemaFacts(const std::vector<std::string>& sources) {
  std::set<std::string> tables;
  // The names from all the sources are collected before any schema is read, and FromMdbSchema then
  // ignores statements about other tables.
  for (const auto& [source, table] : UserTablesOf(sources)) tables.insert(Lower(table));
  SchemaFacts expected;
  for (const std::string& source : sources) {
    const SchemaFacts facts = FromMdbSchema(RunCommand("mdb-schema " + ShellQuote(source) + " postgres"), tables);
    expected.primaryKeys.insert(facts.primaryKeys.begin(), facts.primaryKeys.end());
    expected.indexes.insert(facts.indexes.begin(), facts.indexes.end());
    expected.foreignKeys.insert(facts.foreignKeys.begin(), facts.foreignKeys.end());
  }
  return expected;
}

SchemaFacts FromMdbSchema(const std::string& schema, const std::set<std::string>& tables) {
  // The patterns are applied line by line, so a statement counts only if it stands on one line.
  // The text is put into sets, so two indexes over the same columns with the same uniqueness
  // become one entry.
  static const std::regex primary(R"re(^ALTER TABLE "([^"]*)" ADD CONSTRAINT "[^"]*" PRIMARY KEY \((.*)\);)re");
  static const std::regex index(R"re(^CREATE (UNIQUE )?INDEX "[^"]*" ON "([^"]*)" \((.*)\);)re");
  static const std::regex foreign(
      R"re(^ALTER TABLE "([^"]*)" ADD CONSTRAINT "[^"]*" FOREIGN KEY \((.*)\) REFERENCES "([^"]*)"\((.*?)\)(.*);)re");
  SchemaFacts facts;
  for (const std::string& line : Lines(schema)) {
    std::smatch m;
    if (std::regex_search(line, m, primary) && tables.count(Lower(m[1]))) {
      facts.primaryKeys.insert(Lower(m[1]) + "(" + QuotedList(m[2]) + ")");
    } else if (std::regex_search(line, m, index) && tables.count(Lower(m[2]))) {
      facts.indexes.insert(Lower(m[2]) + "(" + QuotedList(m[3]) + ")" + (m[1].matched ? " unique" : ""));
    } else if (std::regex_search(line, m, foreign) && tables.count(Lower(m[1]))) {
      const std::string rest = m[5];
      // A cascading key reads, for example, "orders(customerid)->customers(customerid) update
      // delete". The suffixes and their order must match what a test builds from its target.
      facts.foreignKeys.insert(Lower(m[1]) + "(" + QuotedList(m[2]) + ")->" + Lower(m[3]) + "(" + QuotedList(m[4]) +
                               ")" + (rest.find("ON UPDATE CASCADE") != std::string::npos ? " update" : "") +
                               (rest.find("ON DELETE CASCADE") != std::string::npos ? " delete" : ""));
    }
  }
  return facts;
}

SqliteFile::SqliteFile(const fs::path& path) {
  // Opened read-only, a missing file is an error and not a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // The message is copied before closing because it belongs to the handle. The handle is closed
    // here since the destructor does not run when a constructor throws.
    std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path.string() + ": " + message);
  }
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

std::vector<std::vector<std::string>> SqliteFile::Rows(const std::string& sql) const {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  }
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* text = sqlite3_column_text(statement, i);
      // NULL gets a marker of its own and so stays distinct from empty text. The text is copied at
      // once, as SQLite's pointer does not outlive the next step.
      row.push_back(text == nullptr ? "<null>" : reinterpret_cast<const char*>(text));
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

std::int64_t SqliteFile::Integer(const std::string& sql) const {
  const auto rows = Rows(sql);
  // No row gives 0, but a NULL arrives as "<null>", on which stoll throws.
  return rows.empty() ? 0 : std::stoll(rows[0][0]);
}

std::string ReadFileBytes(const fs::path& path) {
  // A file that cannot be opened reads as empty, so a test that needs its content has to check for
  // something in it.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  // Binary mode writes the bytes unchanged, line ends included, and an existing file is replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velmora::migrate::testing
