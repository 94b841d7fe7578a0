/*
 * Turns a command line into one migration run and its result into an exit status. Parse fills an
 * Options value, OpenTarget picks the target from it, and RunMigrateCommand then either makes
 * views from query exports or hands an opened database to Migrate. Both ways fill one
 * MigrationSummary, which PrintSummary also reports when a MigrateError ends the run early. With
 * --print-sql the statements take standard output, so the summary moves to the error stream.
 */
#include "migrate/MigrateCommand.h"

#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>

#include "base/CommandLine.h"
#include "migrate/AccessDatabase.h"
#include "migrate/Interrupt.h"
#include "migrate/MigrateError.h"
#include "migrate/Migration.h"
#include "migrate/OdbcTarget.h"
#include "migrate/PrintTarget.h"
#include "migrate/QueryExport.h"
#include "migrate/QueryMigration.h"
#include "migrate/SqliteTarget.h"

namespace velmora::migrate {
namespace {

// Repeats values held elsewhere: the 5000 of --batch is MigrationOptions::batchRows, and the exit
// statuses are the kExit constants. Change them together. The text also follows the message of a
// usage error.
const char kUsage[] =
    "Usage: velmora-migrate SOURCE sqlite:FILE [options]\n"
    "       velmora-migrate SOURCE --dsn NAME [--user NAME] [--password-file FILE] [options]\n"
    "       velmora-migrate --queries-from DIR sqlite:FILE | --dsn NAME [options]\n"
    "\n"
    "Moves the tables of an Access database (.mdb or .accdb) into a SQLite file or an\n"
    "ODBC data source (PostgreSQL, MariaDB, SQLite): columns and types, NOT NULL,\n"
    "constant defaults, primary keys, indexes, relationships as foreign keys, AutoNumber\n"
    "columns with their next value, and every row. Saved select queries become views,\n"
    "in the order they read each other; the others are listed with the reason.\n"
    "\n"
    "  sqlite:FILE         write the SQLite database FILE; it is written to a temporary\n"
    "                      file beside it and renamed into place only when complete\n"
    "  --dsn NAME          write into the ODBC data source NAME\n"
    "  --user NAME         user for --dsn (default: the data source's)\n"
    "  --password-file F   the password for --dsn: the first line of F\n"
    "  --dialect D         sqlite, postgresql or mariadb: for --print-sql without a\n"
    "                      target, or a data source whose DBMS is not recognised\n"
    "  --tables[=A,B,...]  tables only (no queries); with names, only those tables\n"
    "  --queries           saved queries only (no tables)\n"
    "  --queries-from DIR  no SOURCE: the query exports in DIR (SaveAsText of queries,\n"
    "                      *.bas, *.txt, *.qry, *.query) as views of the target\n"
    "  --schema-only       create tables, keys, indexes and foreign keys, copy no rows\n"
    "  --data-only         copy rows into tables that exist already\n"
    "  --batch N           rows per transaction (default 5000)\n"
    "  --print-sql         write the statements on standard output instead of running\n"
    "                      them (values as literals); nothing is written or changed\n"
    "  --quiet             no summary when everything was migrated\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "\n"
    "Progress goes to standard error on a terminal, one line per table; the summary\n"
    "to standard output (standard error with --print-sql).\n"
    "\n"
    "Exit status:\n"
    "  0    everything migrated\n"
    "  1    done, but something was not migrated (the summary lists it with the reason)\n"
    "  2    bad usage\n"
    "  3    failed: the source cannot be read (not an Access database, truncated,\n"
    "       encrypted) or the target refused; a SQLite FILE is left as it was\n"
    "  130  interrupted (SIGINT); a SQLite FILE is left as it was\n";

const ProgramDescription kProgram{"velmora-migrate", kUsage};
// Errors found by Parse return kExitUsage from here, while an unknown option returns whatever
// RejectUnknownOption gives.
static_assert(kExitUsage == kExitBadUsage, "a bad command line ends every program with the same status");

// What Parse found; an empty string means not given. Once Parse has checked the whole line,
// sqliteFile and dsn are never both set, and both are empty only when printSql comes with a
// dialect. sqliteFile has lost its sqlite: prefix.
struct Options {
  std::string source;
  std::string queriesFrom;
  std::string sqliteFile;
  std::string dsn;
  std::string user;
  std::string passwordFile;
  std::optional<TargetKind> dialect;
  bool printSql = false;
  bool quiet = false;
  MigrationOptions migration;
};

// Redraws one line per table: the carriage return goes back to the first column and the escape
// sequence erases to the end, so a shorter text leaves nothing of a longer one. Rows stays on the
// line; TableDone ends it.
class TerminalProgress : public MigrationProgress {
 public:
  explicit TerminalProgress(std::ostream& err) : err_(err) {}
  void Rows(const std::string& table, std::uint64_t done, std::uint64_t total) override {
    err_ << "\r\033[K" << table << ": " << done << " of " << total << " rows" << std::flush;
  }
  void TableDone(const std::string& table, std::uint64_t rows) override {
    err_ << "\r\033[K" << table << ": " << rows << " rows\n" << std::flush;
  }

 private:
  // Not owned; the stream must outlive this object.
  std::ostream& err_;
};

// Splits at commas and drops empty names, so "A,,B," gives A and B. Spaces stay part of a name, as
// Access names may contain them.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::string current;
  for (char c : list) {
    if (c == ',') {
      if (!current.empty()) names.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) names.push_back(current);
  return names;
}

// Matches exact lower-case names; postgres and mysql are accepted as second spellings. When there
// is no match, Parse reports a usage error.
std::optional<TargetKind> DialectNamed(const std::string& name) {
  if (name == "sqlite") return TargetKind::Sqlite;
  if (name == "postgresql" || name == "postgres") return TargetKind::Postgres;
  if (name == "mariadb" || name == "mysql") return TargetKind::MariaDb;
  return std::nullopt;
}

// Parses arguments into options; "" or the usage error. Stops at --help,
// -h or --version (standardOption says which) and at an option it does not
// know (unknownOption names it).
std::string Parse(const std::vector<std::string>& arguments, Options& options, std::string& standardOption,
                  std::string& unknownOption) {
  // Arguments that are not options, in order: SOURCE, then TARGET. They may stand before, between
  // or after the options, so they are judged only after the loop.
  std::vector<std::string> positional;
  bool schemaOnly = false, dataOnly = false, tablesOnly = false, queriesOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (IsStandardOption(a)) {
      standardOption = a;
      return "";
    }
    if (a.rfind("--", 0) != 0 || a == "--") {
      if (a != "--") positional.push_back(a);
      continue;
    }
    // Options with a value take two forms: --batch=100 is split here into --batch and 100, while
    // for --batch 100 needValue fetches the next argument.
    std::string name = a, value;
    bool hasValue = false;
    if (const std::size_t eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    auto needValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= arguments.size()) return false;
      // Moves the loop's own index on, so the value is not read again as an option or a name.
      value = arguments[++i];
      return true;
    };
    if (name == "--tables") {
      tablesOnly = true;
      // Names come only after an equals sign: in "--tables sqlite:out.db" the next argument is the
      // TARGET, not a list.
      if (hasValue) {
        options.migration.onlyTables = SplitNames(value);
        if (options.migration.onlyTables.empty()) return "--tables= names no table";
      }
    } else if (name == "--queries" && !hasValue) {
      queriesOnly = true;
    } else if (name == "--schema-only" && !hasValue) {
      schemaOnly = true;
    } else if (name == "--data-only" && !hasValue) {
      dataOnly = true;
    } else if (name == "--print-sql" && !hasValue) {
      options.printSql = true;
    } else if (name == "--quiet" && !hasValue) {
      options.quiet = true;
    } else if (name == "--dsn" || name == "--user" || name == "--password-file" || name == "--dialect" ||
               name == "--batch" || name == "--queries-from") {
      if (!needValue()) return name + " needs a value";
      if (name == "--queries-from") options.queriesFrom = value;
      if (name == "--dsn") options.dsn = value;
      if (name == "--user") options.user = value;
      if (name == "--password-file") options.passwordFile = value;
      if (name == "--dialect") {
        options.dialect = DialectNamed(value);
        if (!options.dialect) return "--dialect: sqlite, postgresql or mariadb, not " + value;
      }
      if (name == "--batch") {
        // used is how many characters std::stoll read: 12x gives 2 of 3 and is refused. An empty
        // value throws and 0 matches its size, but n is still 0 and fails the lower bound. A
        // number too large for long long throws too.
        std::size_t used = 0;
        long long n = 0;
        try {
          n = std::stoll(value, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != value.size() || n < 1 || n > 10000000) return "--batch: a number of rows from 1, not " + value;
        options.migration.batchRows = static_cast<std::size_t>(n);
      }
    } else {
      // Also reached by a flag that is given a value, such as --quiet=yes, since the flag branches
      // require hasValue to be false.
      unknownOption = name;
      return "unknown option " + name;
    }
  }
  if (schemaOnly && dataOnly) return "--schema-only and --data-only exclude each other";
  if (tablesOnly && queriesOnly) return "--tables and --queries exclude each other";
  // Each flag switches off the opposite part: --data-only clears schema, --queries clears tables.
  // Without flags all four stay true.
  options.migration.schema = !dataOnly;
  options.migration.data = !schemaOnly;
  options.migration.tables = !queriesOnly;
  options.migration.queries = !tablesOnly;
  if (!options.queriesFrom.empty()) {
    if (tablesOnly || schemaOnly || dataOnly) return "--queries-from makes views only: no --tables, --schema-only, --data-only";
    options.migration.tables = false;
    // No SOURCE: the only name given is the TARGET.
    positional.insert(positional.begin(), options.queriesFrom);
  }
  if (positional.empty()) return "no SOURCE given";
  // For "--queries-from DIR sqlite:out.db" the list is now DIR, sqlite:out.db, so the same checks
  // serve both forms.
  options.source = positional[0];
  if (positional.size() > 2) return "more than one TARGET given";
  if (positional.size() == 2) {
    const std::string& target = positional[1];
    // The prefix sqlite: has 7 characters, so a size of 7 means no file name; sqlite:out.db leaves
    // out.db.
    if (target.rfind("sqlite:", 0) != 0 || target.size() == 7) return "TARGET is sqlite:FILE (or --dsn NAME), not " + target;
    options.sqliteFile = target.substr(7);
  }
  if (!options.sqliteFile.empty() && !options.dsn.empty()) return "give sqlite:FILE or --dsn NAME, not both";
  // Statements can be printed without a target, but then their dialect must be named.
  if (options.sqliteFile.empty() && options.dsn.empty() && !(options.printSql && options.dialect)) {
    return "no TARGET given (sqlite:FILE or --dsn NAME)";
  }
  if (!options.sqliteFile.empty() && options.dialect && *options.dialect != TargetKind::Sqlite) {
    return "a sqlite:FILE target takes no other --dialect";
  }
  return "";
}

// Takes the first line only and drops the carriage return of a CRLF file. An empty file gives an
// empty password; one that cannot be opened throws, which RunMigrateCommand reports as a failed
// run.
std::string ReadPassword(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw MigrateError(migrate_errnum::kCannotOpen, "cannot read the password file " + file);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Decides in the order print, SQLite file, data source. Printing wins even when a target is named:
// the name then serves only to choose the dialect.
std::unique_ptr<Target> OpenTarget(const Options& options, std::ostream& out) {
  if (options.printSql) {
    TargetKind kind = options.dialect.value_or(TargetKind::Sqlite);
    if (!options.dialect && !options.dsn.empty()) {
      // The data source is asked its DBMS only; nothing is run there.
      kind = OpenOdbcTarget(options.dsn, options.user,
                            options.passwordFile.empty() ? std::string() : ReadPassword(options.passwordFile),
                            std::nullopt)
                 ->Kind();
    }
    return OpenPrintTarget(kind, out);
  }
  // Data or views alone go into the tables of the file as it is.
  if (!options.sqliteFile.empty()) {
    // The flag is true for --data-only, --queries and --queries-from, false for a full run or
    // --schema-only.
    return OpenSqliteTarget(options.sqliteFile, !options.migration.schema || !options.migration.tables);
  }
  return OpenOdbcTarget(options.dsn, options.user,
                        options.passwordFile.empty() ? std::string() : ReadPassword(options.passwordFile),
                        options.dialect);
}

// The options decide which sections appear: a part not asked for is left out rather than shown as
// 0 of 0. Notes, an interruption and a failure are printed whatever the options.
void PrintSummary(std::ostream& out, const MigrationSummary& s, const MigrationOptions& options) {
  out << "velmora-migrate: " << s.source << " -> " << (s.target.empty() ? "(no target)" : s.target) << "\n";
  if (options.tables) {
    std::size_t migrated = 0;
    std::uint64_t rows = 0;
    for (const TableOutcome& t : s.tables) {
      if (t.migrated) ++migrated;
      // Tables that stopped part way count too, with the rows of their committed batches.
      rows += t.rows;
    }
    out << "Tables: " << migrated << " of " << s.tables.size() << " migrated";
    if (options.data) out << ", " << rows << " rows";
    out << "\n";
    for (const TableOutcome& t : s.tables) {
      out << "  " << (t.migrated ? "migrated      " : "not migrated  ") << t.name;
      if (options.data) out << " (" << t.rows << " rows)";
      if (!t.migrated) out << ": " << t.reason;
      out << "\n";
    }
    out << "Foreign keys: " << s.foreignKeys.size() << "\n";
    for (const std::string& fk : s.foreignKeys) out << "  " << fk << "\n";
  }
  if (options.queries) {
    std::size_t migrated = 0;
    for (const QueryOutcome& q : s.queries) migrated += q.migrated ? 1 : 0;
    out << "Queries: " << migrated << " of " << s.queries.size() << " migrated as views\n";
    for (const QueryOutcome& q : s.queries) {
      out << "  " << (q.migrated ? "migrated      " : "not migrated  ") << q.name;
      if (!q.migrated) out << ": " << q.reason;
      out << "\n";
    }
  }
  if (!s.notes.empty()) {
    out << "Notes:\n";
    for (const std::string& note : s.notes) out << "  " << note << "\n";
  }
  if (s.interrupted) out << "Interrupted: nothing after the tables listed as migrated was written.\n";
  if (!s.failure.empty()) out << "Failed: " << s.failure << "\n";
}

}  // namespace

int RunMigrateCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                      bool progressOnTerminal) {
  Options options;
  std::string standardOption, unknownOption;
  const std::string usageError = Parse(arguments, options, standardOption, unknownOption);
  // Parse stops early at either kind of option, so both are handled before usageError; an unknown
  // option sets that text as well.
  if (!standardOption.empty()) return *AnswerStandardOption(kProgram, standardOption, out);
  if (!unknownOption.empty()) return RejectUnknownOption(kProgram, unknownOption, err);
  if (!usageError.empty()) {
    err << "velmora-migrate: " << usageError << "\n\n" << kUsage;
    return kExitUsage;
  }

  std::ostream& summaryOut = options.printSql ? err : out;
  MigrationSummary summary;
  summary.source = options.source;
  TerminalProgress progress(err);
  try {
    if (!options.queriesFrom.empty()) {
      summary.source = options.queriesFrom + " (query exports)";
      const std::vector<RebuiltQuery> queries = ReadQueryExports(options.queriesFrom);
      auto target = OpenTarget(options, out);
      summary.target = target->Description();
      CreateViews(queries, *target, summary);
      // An interrupted run must not reach Finish: the throw leaves the target unfinished and goes
      // to the handler below.
      if (InterruptRequested()) throw MigrateError(migrate_errnum::kInterrupted, "interrupted");
      target->Finish();
      const bool complete = summary.Complete();
      if (!complete || !options.quiet) PrintSummary(summaryOut, summary, options.migration);
      return complete ? kExitComplete : kExitIncomplete;
    }
    // The source is opened first, so an unreadable one ends the run before a target is opened.
    auto source = AccessDatabase::Open(options.source);
    summary.source = options.source + " (" + source->FormatName() + ")";
    auto target = OpenTarget(options, out);
    Migrate(*source, *target, options.migration, summary, progressOnTerminal ? &progress : nullptr);
  } catch (const MigrateError& error) {
    // Rows may have left the cursor in the middle of a progress line.
    if (progressOnTerminal) err << "\n";
    if (error.number() == migrate_errnum::kInterrupted) {
      summary.interrupted = true;
      err << "velmora-migrate: interrupted\n";
    } else {
      summary.failure = error.what();
      err << "velmora-migrate: " << error.what() << "\n";
    }
    // Overrides what Migrate recorded, because batches counted as committed do not reach the named
    // file. Tables in a data source keep their counts, since their committed batches stay.
    for (TableOutcome& t : summary.tables) {
      // A SQLite file is written whole or not at all.
      if (!options.sqliteFile.empty() && !options.printSql) {
        t.migrated = false;
        t.reason = "the run stopped; " + options.sqliteFile + " was left as it was";
        t.rows = 0;
      }
    }
    // A stopped run is reported even with --quiet.
    PrintSummary(summaryOut, summary, options.migration);
    return summary.interrupted ? kExitInterrupted : kExitFailed;
  }
  // A note alone makes the run incomplete, so --quiet does not hide it.
  const bool complete = summary.Complete();
  if (!complete || !options.quiet) PrintSummary(summaryOut, summary, options.migration);
  return complete ? kExitComplete : kExitIncomplete;
}

}  // namespace velmora::migrate
