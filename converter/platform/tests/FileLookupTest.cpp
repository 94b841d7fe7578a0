#include <gtest/gtest.h>

#include <filesystem>

#include "converter/platform/FileAccess.h"
#include "converter/platform/PlatformError.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct LookupCase {
  const char* name;
  std::string pattern;  // below the test folder; "<abs>" is replaced by its path
  bool found;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class FileLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FileLookup, FindsRegularVisibleFilesOnly) {
  TempDir dir;
  dir.write("list.txt", "x");
  dir.write("other.lyt", "x");
  dir.write(".hidden.txt", "x");
  dir.write("sub/inner.txt", "x");
  fs::create_directory(dir.path() / "folder.txt");
  fs::create_symlink(dir.path() / "list.txt", dir.path() / "link.txt");
  const std::string pattern = GetParam().pattern;
  const Text full = pattern.empty() ? Text() : fromUtf8((dir.path() / pattern).string());
  EXPECT_EQ(FileLookupFinds(full), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileLookup,
    ::testing::Values(LookupCase{"RegularFile", "list.txt", true}, LookupCase{"Missing", "none.txt", false},
                      LookupCase{"Folder", "folder.txt", false}, LookupCase{"FolderWithSlash", "sub/", false},
                      LookupCase{"HiddenFile", ".hidden.txt", false}, LookupCase{"FileInSubfolder", "sub/inner.txt", true},
                      LookupCase{"LinkToFile", "link.txt", true}, LookupCase{"Star", "*.lyt", true},
                      LookupCase{"QuestionMarks", "l?st.t?t", true}, LookupCase{"StarMatchingNothing", "*.rpt", false},
                      LookupCase{"StarMatchingOnlyAFolder", "fold*", false},
                      LookupCase{"StarMatchingOnlyAHiddenFile", "*hidden*", false},
                      LookupCase{"QuestionMarkNeedsOneCharacter", "list.txt?", false},
                      LookupCase{"BracketsAreNotWildcards", "[l]ist.txt", false},
                      LookupCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileLookupQuoting, QuotedPathNamesNoFile) {
  TempDir dir;
  const auto list = dir.write("list.txt", "x");
  EXPECT_FALSE(FileLookupFinds(u"\"" + fromUtf8(list.string()) + u"\""));
}

TEST(ReadInputFile, DecodesWindows1252AndUtf8) {
  TempDir dir;
  EXPECT_EQ(ReadInputFile(fromUtf8(dir.write("a", "Caf\xe9").string())), u"Caf\u00e9");
  EXPECT_EQ(ReadInputFile(fromUtf8(dir.write("b", "Caf\xc3\xa9").string())), u"Caf\u00e9");
}

TEST(ReadInputFile, RefusesFoldersDevicesMissingFilesAndNulNames) {
  TempDir dir;
  const auto descriptionOf = [](const Text& path) {
    try {
      ReadInputFile(path);
    } catch (const PlatformError& e) {
      return toUtf8(e.description());
    }
    return std::string("read");
  };
  EXPECT_EQ(descriptionOf(fromUtf8(dir.path().string())), "Is a directory");
  EXPECT_EQ(descriptionOf(u"/dev/zero"), "Path/File access error: not a regular file");
  EXPECT_EQ(descriptionOf(fromUtf8((dir.path() / "none").string())), "No such file or directory");
  EXPECT_EQ(descriptionOf(fromUtf8(dir.write("real", "x").string()) + Text(1, u'\0') + u"x"),
            "Bad file name or number: the name holds a NUL character");
}

TEST(DeleteInputFile, DeletesFilesButNeverFoldersOrExpandedPatterns) {
  TempDir dir;
  const auto file = dir.write("a.lyt", "x");
  const auto other = dir.write("b.lyt", "x");
  fs::create_directory(dir.path() / "empty");
  EXPECT_THROW(DeleteInputFile(fromUtf8((dir.path() / "*.lyt").string())), PlatformError);
  EXPECT_THROW(DeleteInputFile(fromUtf8((dir.path() / "empty").string())), PlatformError);
  EXPECT_TRUE(fs::exists(dir.path() / "empty"));
  EXPECT_TRUE(fs::exists(other));
  DeleteInputFile(fromUtf8(file.string()));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_THROW(DeleteInputFile(fromUtf8(file.string())), PlatformError);
}

}  // namespace
}  // namespace velmora
