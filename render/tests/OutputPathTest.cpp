// Output paths that cannot be written: one message naming the path, exit
// status 1, nothing half-written left, an existing file as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "RenderTestSupport.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;
using engine::test::ReadWhole;

// The single field id keeps the output predictable: the CSV starts with "id" and the value 1,
// which the last test relies on.
fs::path plainReport() {
  return SavedReport("paths.rpt", [](ReportBuilder& b, designer::DatabaseTable& t) {
    b.ShowField("D", "id", b.FieldOf(t, "id"));
  });
}

TEST(OutputPath, AnUnwritablePathIsNamedAndLeavesNothing) {
  const fs::path report = plainReport();
  const fs::path folder = FreshFolder("paths");
  // A plain file sits where one of the paths expects a folder, so "a-file/x.csv" has to fail in
  // the same words as a folder that does not exist.
  std::ofstream(folder / "a-file") << "not a folder";
  struct Case {
    std::string option;
    std::string path;
    // An empty reason checks only the "cannot write <path>: " part, because every string contains
    // the empty one.
    const char* reason;
  } cases[] = {
      {"--csv", (folder / "missing" / "x.csv").string(), "no such folder"},
      {"--csv", (folder / "a-file" / "x.csv").string(), "no such folder"},
      {"--csv", "/proc/x.csv", ""},
      {"--xlsx", (folder / "missing" / "x.xlsx").string(), "no such folder"},
      {"--xlsx", "/proc/x.xlsx", ""},
      {"--html-flow", (folder / "missing" / "x.html").string(), "no such folder"},
#ifdef VELMORA_RENDER_PAGES
      {"-o", (folder / "missing" / "x.pdf").string(), ""},
      {"--html", (folder / "missing" / "x.html").string(), "no such folder"},
#endif
  };
  for (const auto& c : cases) {
    // --text is added so that a run that started anyway would show on standard output, which must
    // stay empty.
    const auto o = Render({c.option, c.path, "--text", report.string()});
    EXPECT_EQ(o.status, 1) << c.path;
    EXPECT_NE(o.err.find("cannot write " + c.path + ": " + c.reason), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty()) << "the run starts only when every output could be opened";
    EXPECT_FALSE(fs::exists(c.path));
  }
  // Listing the whole folder also catches temporary files under other names, which a check of the
  // target path alone would miss.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"a-file"});
}

TEST(OutputPath, AReadOnlyFolderIsNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "run as root, which may write into any folder";
  const fs::path folder = FreshFolder("read-only");
  // Read and execute let the folder be listed and entered, but no file can be created in it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> options = {"--csv", "--xlsx", "--html-flow"};
#ifdef VELMORA_RENDER_PAGES
  options.push_back("--html");
#endif
  for (const std::string& option : options) {
    const fs::path target = folder / ("x" + option);
    const auto o = Render({option, target.string(), plainReport().string()});
    EXPECT_EQ(o.status, 1) << option;
    EXPECT_NE(o.err.find("cannot write " + target.string() + ": the folder is not writable"), std::string::npos)
        << o.err;
  }
  // Write permission is given back so that a later FreshFolder can clear whatever a failed test
  // left inside.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(OutputPath, AFailedRunKeepsTheFilesThatWereThere) {
  // The data source is missing, which the run finds once the outputs are
  // open: nothing is replaced, no temporary file is left.
  const fs::path report = plainReport();
  const fs::path folder = FreshFolder("kept");
  // The old contents are the witness: if opening the output had truncated the file, the comparison
  // below would see an empty one.
  std::ofstream(folder / "old.csv") << "old contents";
  const auto o = Render({"--csv", (folder / "old.csv").string(), report.string()},
                        "ODBCINI=/dev/null ODBCSYSINI=" + (folder / "no-such-folder").string());
  // The status alone would not tell a missing data source from an output error, so the message
  // must also name the data source.
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("EngineSales"), std::string::npos) << o.err;
  EXPECT_EQ(ReadWhole(folder / "old.csv"), "old contents");
  // Only old.csv may be counted; a temporary file left beside it would make two.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(OutputPath, ACompleteRunReplacesTheFileWithTheUsersPermissions) {
  const fs::path folder = FreshFolder("replaced");
  std::ofstream(folder / "out.csv") << "old contents";
  // The text goes in front of the command unquoted, so its semicolon makes umask a shell command
  // of its own, and the renderer started by the same shell inherits the mask.
  const auto o = Render({"--csv", (folder / "out.csv").string(), plainReport().string()}, "umask 022;");
  ASSERT_EQ(o.status, 0) << o.err;
  // rfind with position 0 matches only at the start, so this checks the heading and the first
  // record and leaves the rest open.
  EXPECT_EQ(ReadWhole(folder / "out.csv").rfind("id\r\n1\r\n", 0), 0u);
  // A new file asks for 0666, and the mask 022 takes the write bits of group and others, leaving
  // 0644. A file that kept the 0600 of a private temporary file would fail here.
  EXPECT_EQ(fs::status(folder / "out.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace velmora::render::test
