// The velmora-import command: its options, the files it reads and writes,
// and bad input among good input (refused with file and line, the others
// still imported, never a crash).
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "importer/ImportCommand.h"
#include "importer/tests/ImportTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora::importer {
namespace {

namespace fs = std::filesystem;
using velmora::testing::TempDir;
using testing::ReadBytes;

struct Result {
  int status;
  std::string out, err;
};

Result RunImport(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = RunImportCommand(arguments, out, err);
  return {status, out.str(), err.str()};
}

std::string SmallExport(const std::string& caption) {
  return "Version =20\r\nVersionRequired =20\r\nBegin Report\r\n    RecordSource =\"Customers\"\r\n    Begin\r\n"
         "        Begin Section\r\n            Height =300\r\n            Begin\r\n"
         "                Begin Label\r\n                    Name =\"lbl\"\r\n                    Caption =\"" +
         caption + "\"\r\n                End\r\n            End\r\n        End\r\n    End\r\nEnd\r\n";
}

// An export of about 50 MB: one image of 25 MB of pixels as hex lines.
std::string HugeExport() {
  std::string text = "Version =20\r\nBegin Report\r\n    Begin\r\n        Begin Section\r\n            Begin\r\n"
                     "                Begin Image\r\n                    Name =\"Big\"\r\n"
                     "                    ImageData = Begin\r\n";
  const std::string line = "                        0x" + std::string(64, 'a') + " ,\r\n";
  text.reserve(52 * 1024 * 1024);
  text += "                        0x89504e470d0a1a0a0000000d49484452000000200000002008060000000000aa ,\r\n";
  while (text.size() < 50u * 1024 * 1024) text += line;
  text += "                        0x00\r\n                    End\r\n                End\r\n            End\r\n"
          "        End\r\n    End\r\nEnd\r\n";
  return text;
}

TEST(ImportCommand, BadInputIsRefusedWithFileAndLineAndTheOthersAreImported) {
  TempDir dir;
  const fs::path in = dir.path() / "in";
  dir.write("in/a_good.bas", SmallExport("Good"));
  dir.write("in/b_truncated.bas", SmallExport("T").substr(0, 120));
  dir.write("in/c_unbalanced.bas", SmallExport("U") + "End\r\n");
  dir.write("in/d_oddhex.bas",
            "Version =20\r\nBegin Report\r\n    PrtMip = Begin\r\n        0x0a0b0\r\n    End\r\nEnd\r\n");
  std::mt19937 random(15);
  std::string garbage(4096, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  dir.write("in/e_garbage.bas", garbage);
  dir.write("in/f_form.bas", "Version =20\r\nVersionRequired =20\r\nBegin Form\r\nEnd\r\n");
  dir.write("in/g_huge.bas", HugeExport());
  dir.write("in/h_empty.bas", "");
  dir.write("in/notes.md", "not read: not an export's extension");
  const fs::path out = dir.path() / "out";

  const Result r = RunImport({"--dsn", "Northwind", "--out", out.string(), in.string()});
  EXPECT_EQ(r.status, kExitSomeFailed);
  const auto refused = [&](const std::string& file, const std::string& what) {
    const std::string prefix = "velmora-import: " + (in / file).string() + ": ";
    const std::size_t at = r.err.find(prefix);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
    EXPECT_NE(line.find(what), std::string::npos) << line;
  };
  refused("b_truncated.bas", "truncated");
  refused("c_unbalanced.bas", "line 17: text after the end of the report block");
  refused("d_oddhex.bas", "line 4: hex data with an odd number of digits");
  refused("e_garbage.bas", "binary data");
  refused("f_form.bas", "line 3: not a report export: a form export");
  refused("h_empty.bas", "no \"Begin Report\"");
  EXPECT_EQ(r.err.find("notes.md"), std::string::npos);

  EXPECT_EQ(ReadBytes(out / "reports.txt"), "a_good.lyt\r\ng_huge.lyt\r\n");
  EXPECT_NE(ReadBytes(out / "a_good.lyt").find("Caption = \"Good\""), std::string::npos);
  EXPECT_GT(fs::file_size(out / "g_huge_Big.png"), 16u * 1024 * 1024);
  EXPECT_EQ(ReadBytes(out / "g_huge_Big.png").substr(0, 4), "\x89PNG");
  EXPECT_FALSE(fs::exists(out / "b_truncated.lyt"));
  EXPECT_NE(r.out.find("a_good <- "), std::string::npos);
  EXPECT_NE(r.out.find("reports.txt: 2 reports"), std::string::npos) << r.out;
}

TEST(ImportCommand, UnwritableOutputIsReportedAndTheOtherReportsWritten) {
  TempDir dir;
  const fs::path one = dir.write("in/one.bas", SmallExport("1"));
  const fs::path two = dir.write("in/two.bas", SmallExport("2"));
  // An output "folder" that is a file.
  const fs::path file = dir.write("plain-file", "x");
  Result r = RunImport({"--out", (file / "sub").string(), one.string()});
  EXPECT_EQ(r.status, kExitSomeFailed);
  EXPECT_NE(r.err.find("cannot use the output folder"), std::string::npos) << r.err;

  // One layout that cannot be written (a folder stands in its place).
  const fs::path out = dir.path() / "out";
  fs::create_directories(out / "one.lyt");
  r = RunImport({"--out", out.string(), one.string(), two.string()});
  EXPECT_EQ(r.status, kExitSomeFailed);
  EXPECT_NE(r.err.find("cannot write " + (out / "one.lyt").string()), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(out / "reports.txt"), "two.lyt\r\n");
}

std::string Embedding(const std::string& subreport) {
  return "Version =20\r\nBegin Report\r\n    Begin\r\n        Begin Section\r\n            Begin\r\n"
         "                Begin Subform\r\n                    Name =\"sub\"\r\n"
         "                    SourceObject =\"Report." + subreport + "\"\r\n                End\r\n"
         "            End\r\n        End\r\n    End\r\nEnd\r\n";
}

TEST(ImportCommand, SubreportsComeFirstAndACycleIsReportedAndBroken) {
  TempDir dir;
  dir.write("in/a.bas", Embedding("b"));
  dir.write("in/b.bas", Embedding("a"));
  dir.write("in/c.bas", Embedding("d"));
  dir.write("in/d.bas", Embedding("elsewhere"));
  const fs::path out = dir.path() / "out";
  const Result r = RunImport({"--out", out.string(), (dir.path() / "in").string()});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(ReadBytes(out / "reports.txt"), "b.lyt\r\na.lyt\r\nd.lyt\r\nc.lyt\r\n");
  EXPECT_NE(r.err.find("subreport cycle a -> b -> a: broken where b embeds a"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("note: d embeds elsewhere, which was not imported in this run"), std::string::npos) << r.out;
}

TEST(ImportCommand, OptionsNamesAndUsage) {
  TempDir dir;
  const fs::path one = dir.write("in/Sales Report.bas", SmallExport("1"));
  const fs::path copy = dir.write("in2/Sales Report.txt", SmallExport("2"));
  const fs::path out = dir.path() / "out";

  Result r = RunImport({"--name=rptSales", "--out=" + out.string(), "--dsn=Shop", one.string()});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(ReadBytes(out / "rptSales.lyt").find("Begin Report rptSales\r\n"), std::string::npos);
  EXPECT_NE(ReadBytes(out / "rptSales.lyt").find("DataSource = \"ODBC:Shop\""), std::string::npos);

  r = RunImport({"--out", out.string(), one.string(), copy.string()});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(ReadBytes(out / "reports.txt"), "Sales_Report.lyt\r\nSales_Report_2.lyt\r\n");
  EXPECT_NE(r.out.find("report name \"Sales Report\": blanks became \"_\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("already imported: named Sales_Report_2"), std::string::npos) << r.out;

  struct UsageCase {
    std::vector<std::string> arguments;
    int status;
    const char* says;
  };
  const std::vector<UsageCase> cases = {
      {{}, kExitUsage, "no export given"},
      {{"--bogus", one.string()}, kExitUsage, "unknown option '--bogus'"},
      {{"--out"}, kExitUsage, "--out needs a value"},
      {{"--encoding", "klingon", one.string()}, kExitUsage, "unknown code page"},
      {{"--name", "x", one.string(), copy.string()}, kExitUsage, "exactly one export"},
      {{"--help"}, kExitOk, "Usage: velmora-import"},
      {{"--version"}, kExitOk, "velmora-import "},
      {{"--out", out.string(), (dir.path() / "missing.bas").string()}, kExitSomeFailed, "missing.bas: cannot read"},
  };
  for (const UsageCase& c : cases) {
    r = RunImport(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.says;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
}

}  // namespace
}  // namespace velmora::importer
