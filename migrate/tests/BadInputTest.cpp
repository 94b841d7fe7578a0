// What is not a readable Access database, a target that cannot be written
// and an interrupted run: a clear message, status 3 or 130, and the SQLite
// file that was there before left exactly as it was, with no temporary
// file beside it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "MigrateTestSupport.h"
#include "migrate/AccessDatabase.h"
#include "migrate/Interrupt.h"
#include "migrate/MigrateCommand.h"
#include "migrate/MigrateError.h"
#include "migrate/Migration.h"
#include "migrate/SqliteTarget.h"

namespace velmora::migrate {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Not a SQLite database on purpose: it is compared byte for byte, so any write to the target shows
// up.
const char kPreviousFile[] = "the good file of an earlier run";

// The directory iterator also returns names that begin with a dot, so a leftover temporary file of
// SqliteTarget would appear in the set.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The pages after the first filled with noise, as encryption leaves them.
std::string Scrambled(std::string bytes, std::size_t keep) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (std::size_t i = keep; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random() & 0xff);
  return bytes;
}

// A damaged source file, built by bytes from nwind.mdb's contents or from nothing, and a part of
// the error message it must produce.
struct BadSource {
  const char* name;
  bool fromNorthwind;  // made from nwind.mdb's bytes
  std::function<std::string(const std::string& northwind)> bytes;
  const char* message;
};

TEST(BadInput, EachSourceIsRefusedWithAClearMessageAndTheTargetKept) {
  // 150000 bytes is about 73.2 pages of 2048, which the size alone gives away. The cut at 200
  // whole pages passes that check and is noticed only when something refers to a page beyond the
  // end.
  const BadSource cases[] = {
      {"empty.mdb", false, [](const std::string&) { return std::string(); }, "not an Access database"},
      {"text.mdb", false, [](const std::string&) { return std::string(5000, 'x'); }, "not an Access database"},
      {"zip.accdb", false, [](const std::string&) { return std::string("PK\3\4") + std::string(8192, '\0'); },
       "not an Access database"},
      {"cut-mid-page.mdb", true, [](const std::string& n) { return n.substr(0, 150000); },
       "the file is truncated (150000 bytes, not a whole number of 2048-byte pages)"},
      {"cut-at-a-page.mdb", true, [](const std::string& n) { return n.substr(0, 2048 * 200); },
       "lies past the end of the file (the file is truncated)"},
      {"header-only.mdb", true, [](const std::string& n) { return n.substr(0, 2048); }, "the file is truncated"},
      {"encrypted.mdb", true, [](const std::string& n) { return Scrambled(n, 2048); },
       "its catalogue cannot be read: the database is encrypted"},
  };
  std::string reason;
  const std::string northwindPath = SharedDatabase("nwind.mdb", reason);
  const std::string northwind = northwindPath.empty() ? std::string() : ReadFileBytes(northwindPath);
  int ran = 0;
  for (const BadSource& c : cases) {
    // Without nwind.mdb the cases that need no sample still run, and the skip at the end reports
    // how many did.
    if (c.fromNorthwind && northwind.empty()) continue;
    ++ran;
    // A fresh folder for each case lets the listing below be compared exactly, with the source and
    // the old target as its only files.
    TempFolder folder;
    const fs::path source = folder.path() / c.name;
    const fs::path target = folder.path() / "good.db";
    WriteFileBytes(source, c.bytes(northwind));
    WriteFileBytes(target, kPreviousFile);
    std::ostringstream out, err;
    EXPECT_EQ(RunMigrateCommand({source.string(), "sqlite:" + target.string()}, out, err, false), kExitFailed)
        << c.name;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.name << ": " << err.str();
    EXPECT_NE(out.str().find("Failed: "), std::string::npos) << c.name << ": the summary says it failed";
    EXPECT_EQ(ReadFileBytes(target), kPreviousFile) << c.name;
    EXPECT_EQ(Names(folder.path()), (std::set<std::string>{c.name, "good.db"})) << c.name;
  }
  if (northwind.empty()) GTEST_SKIP() << "ran " << ran << " cases; the others need nwind.mdb: " << reason;
}

TEST(BadInput, ATargetFolderThatDoesNotExistFailsWithStatus3) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({source, "sqlite:/nonexistent-folder/out.db"}, out, err, false), kExitFailed);
  // SQLite creates a missing file but not a missing folder, so opening the temporary database
  // fails. The check stops at the folder because the file name after it contains a process id and
  // a random number.
  EXPECT_NE(err.str().find("cannot create /nonexistent-folder/"), std::string::npos) << err.str();
}

// Asks for an interruption as SIGINT would, once the first rows are in.
class InterruptAfterFirstBatch : public MigrationProgress {
 public:
  // Only places the request; the migration has to notice it and stop with kInterrupted, which the
  // test below checks.
  void Rows(const std::string&, std::uint64_t, std::uint64_t) override { RequestInterrupt(); }
  void TableDone(const std::string&, std::uint64_t) override {}
};

// Calls Migrate directly rather than the command, so that it can pass its own progress object and
// look at the summary after the exception.
TEST(BadInput, AnInterruptedRunLeavesThePreviousFileAsItWas) {
  std::string reason;
  const std::string path = SharedDatabase("nwind.mdb", reason);
  if (path.empty()) GTEST_SKIP() << reason;
  TempFolder folder;
  const fs::path target = folder.path() / "good.db";
  WriteFileBytes(target, kPreviousFile);
  MigrationSummary summary;
  MigrationOptions options;
  // Small batches make the first progress call come early, while the first table is still
  // unfinished; the 100 rows expected below are this one batch.
  options.batchRows = 100;
  InterruptAfterFirstBatch progress;
  // The request is not tied to any object here, so it is cleared before the run, in case an
  // earlier one is still pending, and again afterwards so that later tests are not interrupted.
  ClearInterrupt();
  try {
    auto source = AccessDatabase::Open(path);
    // The target lives inside the try block, so unwinding destroys it and removes its temporary
    // file before the folder is checked.
    auto sqlite = OpenSqliteTarget(target.string(), false);
    Migrate(*source, *sqlite, options, summary, &progress);
    ADD_FAILURE() << "the run was not interrupted";
  } catch (const MigrateError& error) {
    EXPECT_EQ(error.number(), migrate_errnum::kInterrupted) << error.what();
  }
  ClearInterrupt();
  ASSERT_FALSE(summary.tables.empty());
  // The interrupted table is still listed with the rows it had reached, but not marked as
  // migrated.
  EXPECT_FALSE(summary.tables[0].migrated);
  EXPECT_EQ(summary.tables[0].rows, 100u);
  EXPECT_EQ(ReadFileBytes(target), kPreviousFile);
  EXPECT_EQ(Names(folder.path()), std::set<std::string>{"good.db"});
}

}  // namespace
}  // namespace velmora::migrate
