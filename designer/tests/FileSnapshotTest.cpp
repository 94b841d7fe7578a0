// The file reads remembered for pictures and subreports: bytes are served
// again only while the file is unchanged, and a changed or replaced file is
// read afresh.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "designer/inhouse/FileSnapshot.h"
#include "testing/TestDataSource.h"

namespace velmora::designer::inhouse {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Past the time in which a fresh file is not remembered.
void letSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(120)); }

struct Snapshot {
  SnapshotResult result;
  std::shared_ptr<const std::string> bytes;
};

Snapshot readOf(FileSnapshots& files, const fs::path& path, std::uintmax_t largest = 1u << 20) {
  Snapshot s;
  s.result = files.Read(path.string(), largest, s.bytes);
  return s;
}

TEST(FileSnapshots, ServesAnUnchangedFileAgainAndReadsAChangedOneAfresh) {
  velmora::testing::TempDir dir;
  const fs::path path = dir.path() / "logo.bmp";
  FileSnapshots files(1u << 20);

  writeFile(path, "first");
  letSettle();
  const Snapshot first = readOf(files, path);
  ASSERT_EQ(first.result, SnapshotResult::kRead);
  EXPECT_EQ(*first.bytes, "first");
  const Snapshot again = readOf(files, path);
  EXPECT_EQ(again.bytes, first.bytes) << "an unchanged file is read again";

  // Rewritten in place with the same size: the times tell.
  writeFile(path, "other");
  const Snapshot rewritten = readOf(files, path);
  ASSERT_EQ(rewritten.result, SnapshotResult::kRead);
  EXPECT_EQ(*rewritten.bytes, "other");

  // Replaced by another file, as an atomic save does: a new inode.
  letSettle();
  EXPECT_EQ(*readOf(files, path).bytes, "other");
  writeFile(dir.path() / "next", "third");
  fs::rename(dir.path() / "next", path);
  EXPECT_EQ(*readOf(files, path).bytes, "third");
}

TEST(FileSnapshots, AFreshlyWrittenFileIsNotRemembered) {
  velmora::testing::TempDir dir;
  const fs::path path = dir.path() / "sub.rpt";
  FileSnapshots files(1u << 20);
  writeFile(path, "fresh");
  const Snapshot first = readOf(files, path);
  const Snapshot second = readOf(files, path);
  ASSERT_EQ(second.result, SnapshotResult::kRead);
  EXPECT_EQ(*second.bytes, "fresh");
  EXPECT_NE(second.bytes, first.bytes);
}

TEST(FileSnapshots, RefusesWhatIsNoRegularFileOrTooLarge) {
  velmora::testing::TempDir dir;
  FileSnapshots files(1u << 20);
  writeFile(dir.path() / "big", std::string(100, 'x'));
  fs::create_directory(dir.path() / "folder");
  struct Case {
    const char* name;
    SnapshotResult expected;
  };
  const Case cases[] = {
      {"missing", SnapshotResult::kNotRegular},
      {"folder", SnapshotResult::kNotRegular},
      {"big", SnapshotResult::kTooLarge},
  };
  for (const Case& c : cases) {
    const Snapshot s = readOf(files, dir.path() / c.name, 99);
    EXPECT_EQ(s.result, c.expected) << c.name;
    EXPECT_EQ(s.bytes, nullptr) << c.name;
  }
  EXPECT_EQ(readOf(files, dir.path() / "big", 100).result, SnapshotResult::kRead);
}

TEST(FileSnapshots, KeepsNoMoreThanItsBound) {
  velmora::testing::TempDir dir;
  FileSnapshots files(10);
  writeFile(dir.path() / "a", "123456");
  writeFile(dir.path() / "b", "abcdef");
  letSettle();
  const Snapshot a = readOf(files, dir.path() / "a");
  const Snapshot b = readOf(files, dir.path() / "b");  // empties the cache first
  EXPECT_EQ(readOf(files, dir.path() / "b").bytes, b.bytes);
  const Snapshot aAgain = readOf(files, dir.path() / "a");
  EXPECT_EQ(*aAgain.bytes, "123456");
  EXPECT_NE(aAgain.bytes, a.bytes);
}

}  // namespace
}  // namespace velmora::designer::inhouse
