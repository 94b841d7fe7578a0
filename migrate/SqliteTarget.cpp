/*
 * Writes a migration into a SQLite database that stays under a temporary name until it is
 * complete. The constructor opens that temporary database, Execute and the inserters from
 * PrepareInsert fill it through one shared connection, and Finish closes it, syncs it and renames
 * it over the target. Statement wraps one prepared statement and serves both parameterised Execute
 * calls and row inserts. SQLite errors come back as MigrateError carrying SQLite's own message.
 * Inserters hold statements on the connection, so they must be destroyed before Finish is called.
 */
#include "migrate/SqliteTarget.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "migrate/MigrateError.h"

namespace velmora::migrate {

namespace fs = std::filesystem;

namespace {

// Reads the connection's latest error, so it must be called before another SQLite call on db
// replaces that message. A null db is reported as out of memory, the case in which SQLite could
// not allocate a handle.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw MigrateError(migrate_errnum::kTargetFailed,
                     what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

void Bind(sqlite3* db, sqlite3_stmt* statement, const std::vector<FieldValue>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const FieldValue& value = values[i];
    // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
    const int n = static_cast<int>(i + 1);
    int rc = SQLITE_OK;
    switch (value.kind) {
      case FieldValue::Kind::Null: rc = sqlite3_bind_null(statement, n); break;
      case FieldValue::Kind::Integer: rc = sqlite3_bind_int64(statement, n, value.integer); break;
      case FieldValue::Kind::Real: rc = sqlite3_bind_double(statement, n, value.real); break;
      case FieldValue::Kind::Text:
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so values must
        // outlive the stepping. Run guarantees this by stepping to the end before it returns.
        rc = sqlite3_bind_text64(statement, n, value.bytes.data(), value.bytes.size(), SQLITE_STATIC,
                                 SQLITE_UTF8);
        break;
      case FieldValue::Kind::Blob:
        rc = sqlite3_bind_blob64(statement, n, value.bytes.data(), value.bytes.size(), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) Fail(db, "binding a value");
  }
}

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : db_(db) {
    // On failure SQLite leaves statement_ null, so throwing here leaks nothing even though the
    // destructor will not run. The null tail argument means that only the first statement in sql
    // is compiled.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
      Fail(db, "preparing " + sql.substr(0, 200));
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }

  // Runs the statement to its end with values bound.
  void Run(const std::vector<FieldValue>& values) {
    // A statement that has been stepped must be reset before it accepts new bindings. Clearing
    // them as well drops the pointers into the previous row, so a shorter row leaves NULLs rather
    // than stale values.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    Bind(db_, statement_, values);
    int rc;
    // Rows that the statement returns are stepped over and discarded; SQLITE_DONE is the one
    // outcome counted as success.
    while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Fail(db_, "running " + std::string(sqlite3_sql(statement_)).substr(0, 200));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Keeps a single compiled INSERT for many rows, so the SQL is parsed once and each Insert only
// rebinds and steps.
class SqliteInserter : public RowInserter {
 public:
  SqliteInserter(sqlite3* db, const std::string& sql) : statement_(db, sql) {}
  void Insert(const std::vector<FieldValue>& row) override { statement_.Run(row); }

 private:
  Statement statement_;
};

class SqliteTarget : public Target {
 public:
  SqliteTarget(std::string path, bool keepExisting) : path_(std::move(path)) {
    const fs::path target(path_);
    // A bare file name has no parent path, so the current folder is used. Staying in the target's
    // folder keeps both names on one file system, which rename needs.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device random;
    // For out/a.db, process 4321 and random remainder 77 the name is
    // out/.a.db.velmora-4321-77.tmp.
    temporary_ = (folder / ("." + target.filename().string() + ".velmora-" + std::to_string(getpid()) +
                            "-" + std::to_string(random() % 1000000) + ".tmp"))
                     .string();
    std::error_code error;
    // With keepExisting but no file at the target, the copy is skipped and the run starts from a
    // new database.
    if (keepExisting && fs::exists(target, error)) {
      if (!fs::copy_file(target, temporary_, error)) {
        throw MigrateError(migrate_errnum::kCannotWrite,
                           "cannot copy " + path_ + " to " + temporary_ + ": " + error.message());
      }
    }
    if (sqlite3_open_v2(temporary_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      // A failed open usually still returns a handle, which must be closed. The message is copied
      // first because it belongs to that handle.
      std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      fs::remove(temporary_, error);
      throw MigrateError(migrate_errnum::kCannotWrite, "cannot create " + temporary_ + ": " + message);
    }
    // A double-quoted name that names nothing is an error, not a string: a
    // view that reads a column that does not exist must fail, not compare
    // with the column's name.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // The file is private until renamed into place: no journal to keep.
    Execute("PRAGMA journal_mode = OFF", {});
    Execute("PRAGMA synchronous = OFF", {});
  }

  // Until the rename in Finish has succeeded, finished_ is false and the temporary file is
  // deleted, so an exception anywhere in a run cleans up during unwinding.
  ~SqliteTarget() override {
    if (db_ != nullptr) sqlite3_close(db_);
    if (!finished_) {
      std::error_code error;
      fs::remove(temporary_, error);
    }
  }

  TargetKind Kind() const override { return TargetKind::Sqlite; }
  std::string Description() const override { return "sqlite:" + path_; }

  void Execute(const std::string& sql, const std::vector<FieldValue>& parameters) override {
    // Without parameters sql may hold several statements separated by semicolons, since
    // sqlite3_exec runs them all. With parameters only the first is run.
    if (parameters.empty()) {
      char* message = nullptr;
      if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : "error";
        sqlite3_free(message);
        throw MigrateError(migrate_errnum::kTargetFailed, text + " in: " + sql.substr(0, 300));
      }
      return;
    }
    Statement(db_, sql).Run(parameters);
  }

  std::optional<std::int64_t> QueryInteger(const std::string& sql) override {
    Statement statement(db_, sql);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) return sqlite3_column_int64(statement.get(), 0);
    // A query that yields no row counts as 0, so callers cannot tell it from a stored 0. A NULL
    // column also reads as 0.
    if (rc == SQLITE_DONE) return 0;
    Fail(db_, "running " + sql.substr(0, 200));
  }

  void Begin() override { Execute("BEGIN", {}); }
  void Commit() override { Execute("COMMIT", {}); }
  void Rollback() override {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  std::unique_ptr<RowInserter> PrepareInsert(const std::string& sql, const std::vector<AccessType>&) override {
    return std::make_unique<SqliteInserter>(db_, sql);
  }

  void Finish() override {
    // sqlite3_close refuses while a prepared statement is still open. The handle then stays valid,
    // so its message can be read and the destructor can try again.
    if (sqlite3_close(db_) != SQLITE_OK) Fail(db_, "closing " + temporary_);
    db_ = nullptr;
    // The journal is off: make the bytes durable before the name points at them.
    const int fd = open(temporary_.c_str(), O_RDONLY);
    if (fd >= 0) {
      fsync(fd);
      close(fd);
    }
    std::error_code error;
    fs::rename(temporary_, path_, error);
    if (error) {
      throw MigrateError(migrate_errnum::kCannotWrite,
                         "cannot rename " + temporary_ + " to " + path_ + ": " + error.message());
    }
    // Set only after the rename, when the temporary name no longer exists and the destructor has
    // nothing to remove.
    finished_ = true;
  }

 private:
  std::string path_;
  std::string temporary_;
  sqlite3* db_ = nullptr;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<Target> OpenSqliteTarget(const std::string& path, bool keepExisting) {
  return std::make_unique<SqliteTarget>(path, keepExisting);
}

}  // namespace velmora::migrate
