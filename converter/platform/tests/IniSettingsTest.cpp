#include <gtest/gtest.h>
#include <stdlib.h>

#include "converter/platform/IniSettings.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

using testing::TempDir;

struct IniCase {
  const char* name;
  std::string content;
  const char16_t* expected;  // with default "(default)"
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class IniValues : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniValues, ReadLikeTheProfileFunctions) {
  TempDir dir;
  const auto path = dir.write("Calverin.ini", GetParam().content);
  EXPECT_EQ(ReadIniSetting(path.string(), u"Calverin", u"LeaveLyt", u"(default)"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniValues,
    ::testing::Values(IniCase{"Plain", "[Calverin]\r\nLeaveLyt=yes\r\n", u"yes"},
                      IniCase{"SectionAndKeyIgnoreCase", "[CALVERIN]\nleavelyt=Yes\n", u"Yes"},
                      IniCase{"BlanksAroundKeyAndValue", "[ Calverin ]\n  LeaveLyt  =  yes please  \n", u"yes please"},
                      IniCase{"QuotesRemoved", "[Calverin]\nLeaveLyt=\"yes\"\n", u"yes"},
                      IniCase{"EmptyValue", "[Calverin]\nLeaveLyt=\n", u""},
                      IniCase{"FirstKeyWins", "[Calverin]\nLeaveLyt=yes\nLeaveLyt=no\n", u"yes"},
                      IniCase{"KeyInOtherSection", "[Other]\nLeaveLyt=yes\n[Calverin]\nX=1\n", u"(default)"},
                      IniCase{"CommentedOut", "[Calverin]\n;LeaveLyt=yes\n", u"(default)"},
                      IniCase{"MissingSection", "LeaveLyt=yes\n", u"(default)"},
                      IniCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF[Calverin]\nLeaveLyt=oui\n", u"oui"},
                      IniCase{"BinaryGarbage", std::string("\0\xff[\x01=\n\r", 7), u"(default)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniSettings, ValueIsCutTo255Characters) {
  TempDir dir;
  const auto path = dir.write("Calverin.ini", "[Calverin]\nLeaveLyt=" + std::string(300, 'v') + "\n");
  EXPECT_EQ(ReadIniSetting(path.string(), u"Calverin", u"LeaveLyt", u""), Text(255, u'v'));
}

TEST(IniSettings, MissingFileGivesTheDefault) {
  EXPECT_EQ(ReadIniSetting("/nonexistent/Calverin.ini", u"Calverin", u"LeaveLyt", u"d"), u"d");
}

struct SettingsEnvironment : ::testing::Test {
  TempDir config;
  TempDir home;
  SettingsEnvironment() { ::setenv("HOME", home.path().c_str(), 1); }
  ~SettingsEnvironment() override { ::unsetenv("XDG_CONFIG_HOME"); }
};

TEST_F(SettingsEnvironment, XdgConfigHomeIsSearchedFirst) {
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  config.write("Calverin.ini", "[Calverin]\nLeaveLyt=from-xdg\n");
  home.write(".config/Calverin.ini", "[Calverin]\nLeaveLyt=from-home\n");
  EXPECT_EQ(GetIniSetting(u"Calverin", u"LeaveLyt", u""), u"from-xdg");
  EXPECT_EQ(SettingsFileCandidates().front(), (config.path() / "Calverin.ini").string());
  EXPECT_EQ(SettingsFileCandidates().back(), "/etc/Calverin.ini");
}

TEST_F(SettingsEnvironment, WithoutXdgConfigHomeTheHomeConfigFolderIsUsed) {
  ::unsetenv("XDG_CONFIG_HOME");
  home.write(".config/Calverin.ini", "[Calverin]\nLeaveLyt=from-home\n");
  EXPECT_EQ(GetIniSetting(u"Calverin", u"LeaveLyt", u""), u"from-home");
}

TEST_F(SettingsEnvironment, RelativeXdgConfigHomeIsIgnored) {
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(SettingsFileCandidates().front(), (home.path() / ".config/Calverin.ini").string());
}

TEST_F(SettingsEnvironment, NoFileAnywhereGivesTheDefault) {
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  if (std::filesystem::exists("/etc/Calverin.ini")) GTEST_SKIP() << "/etc/Calverin.ini exists here";
  EXPECT_EQ(GetIniSetting(u"Calverin", u"LeaveLyt", u"none"), u"none");
}

}  // namespace
}  // namespace velmora
