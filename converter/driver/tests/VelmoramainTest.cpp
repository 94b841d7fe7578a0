/*
 * Runs Velmoramain against a recording platform and a made-up designer factory, then checks the
 * exit code, the platform calls in order and the log left in a temporary folder. Together the
 * tests pin the order of the startup steps: the designer is looked for first, the argument is
 * checked next, and after that come the status window and the log. A refusal at either of the
 * first two steps shows one message box and leaves no log. The fixture supplies the folders, the
 * settings and the factory.
 */
#include "converter/driver/Velmoramain.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "converter/driver/tests/DriverTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FakeApplication;
using testing::readBytes;
using testing::RecordingPlatform;
using testing::TempDir;

const char16_t kSetupText[] = u"Crystal Reports Developer Edition v8.5 or higher must be installed first.";

Text invalidArgumentText(const Text& argument) {
  return u"Command-line argument '" + argument +
         u"' is invalid.\r\n\r\nYou must pass the pathname of a file that contains a listing \r\n"
         u"all of the pathnames to the .lyt reports to be converted.";
}

struct Startup : ::testing::Test {
  TempDir dir;
  TempDir config;
  RecordingPlatform platform;
  std::vector<std::pair<Text, designer::Generation>> factoryCalls;

  // The environment belongs to the whole process, so the destructor takes the variable away again;
  // otherwise later tests would inherit this fixture's settings folder.
  Startup() {
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    config.write("Calverin.ini", "[Calverin]\nLeaveLyt=yes\n");
  }
  ~Startup() override { ::unsetenv("XDG_CONFIG_HOME"); }

  // The factory captures the fixture, so the options must not be used after the test ends. Passing
  // false makes the factory throw, as for a designer that is not installed.
  StartupOptions Options(bool installed = true) {
    StartupOptions options;
    options.generation = designer::Generation::V85;
    options.designerFactory = [this, installed](const Text& progId, designer::Generation generation)
        -> std::unique_ptr<designer::DesignerApplication> {
      // Recorded before the throw, so a failed attempt counts as a call too.
      factoryCalls.emplace_back(progId, generation);
      if (!installed) throw designer::DesignerError(-2147221005, u"Invalid class string");
      return std::make_unique<FakeApplication>();
    };
    return options;
  }
  Text Path(const std::string& name) const { return fromUtf8((dir.path() / name).string()); }
};

// The pause after showing the window is the window platform's own; the run
// itself never pauses, so console mode starts at once.
TEST_F(Startup, NormalRunShowsTheWindowConvertsAndFinishes) {
  // An empty list is still a valid one: the run has no layout to convert, yet completes and writes
  // its log.
  const auto list = dir.write("list.txt", "");
  const Text argument = fromUtf8(list.string());
  EXPECT_EQ(Velmoramain(platform, argument, Options()), 0);
  // Comparing the whole vector also proves that no message box was shown.
  EXPECT_EQ(platform.calls, (std::vector<Text>{u"ShowStatusWindow:Creating Crystal Reports: " + argument,
                                               u"FinishRun"}));
  EXPECT_TRUE(platform.pauses.empty());
  EXPECT_EQ(platform.statusText, u"Report Conversion Completed.");
  ASSERT_EQ(factoryCalls.size(), 1u);
  EXPECT_EQ(factoryCalls[0].first, u"CrystalRunTime.Application");
  EXPECT_EQ(factoryCalls[0].second, designer::Generation::V85);
  EXPECT_TRUE(fs::exists(dir.path() / "ReportConversion.txt"));
}

TEST_F(Startup, MissingDesignerShowsOnlyTheSetupIssueBoxEvenWithABadArgument) {
  // One good argument and one empty one: both must end in the setup box, which shows that the
  // designer is checked before the argument.
  for (const Text& argument : {fromUtf8(dir.write("list.txt", "").string()), Text()}) {
    // A new platform for each pass, because the recorded calls add up.
    RecordingPlatform fresh;
    EXPECT_EQ(Velmoramain(fresh, argument, Options(false)), kExitReportsFailed);
    EXPECT_EQ(fresh.calls, std::vector<Text>{u"MessageBox:Setup Issue"});
    ASSERT_EQ(fresh.messageBoxes.size(), 1u);
    EXPECT_EQ(fresh.messageBoxes[0].text, kSetupText);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "ReportConversion.txt"));
}

// list.txt is not written here, yet the setup box appears and not the argument box, since an empty
// factory already ends the run.
TEST_F(Startup, NoDesignerFactoryMeansNotInstalled) {
  StartupOptions options;
  EXPECT_EQ(Velmoramain(platform, Path("list.txt"), std::move(options)), kExitReportsFailed);
  EXPECT_EQ(platform.calls, std::vector<Text>{u"MessageBox:Setup Issue"});
}

// A null application counts the same as a factory that throws.
TEST_F(Startup, FactoryReturningNothingMeansNotInstalled) {
  StartupOptions options;
  options.designerFactory = [](const Text&, designer::Generation) { return std::unique_ptr<designer::DesignerApplication>(); };
  EXPECT_EQ(Velmoramain(platform, Path("list.txt"), std::move(options)), kExitReportsFailed);
  EXPECT_EQ(platform.calls, std::vector<Text>{u"MessageBox:Setup Issue"});
}

TEST_F(Startup, InvalidArgumentsShowTheExactBoxAndNothingElse) {
  dir.write("list.txt", "");
  dir.write(".hidden.txt", "");
  fs::create_directory(dir.path() / "folder");
  const Text quoted = u"\"" + Path("list.txt") + u"\"";
  // In order: empty, quoted (the quotes are taken as part of the name), a folder, a hidden file, a
  // missing file, a valid path with text after it, and a wildcard that matches nothing in the
  // folder.
  for (const Text& argument : {Text(), quoted, Path("folder"), Path(".hidden.txt"), Path("nothing.txt"),
                               Path("list.txt") + u" extra", Path("*.lyt")}) {
    RecordingPlatform fresh;
    EXPECT_EQ(Velmoramain(fresh, argument, Options()), kExitInvalidArgument);
    EXPECT_EQ(fresh.calls, std::vector<Text>{u"MessageBox:Invalid command-line argument"}) << toUtf8(argument);
    ASSERT_EQ(fresh.messageBoxes.size(), 1u);
    EXPECT_EQ(fresh.messageBoxes[0].text, invalidArgumentText(argument));
  }
  EXPECT_FALSE(fs::exists(dir.path() / "ReportConversion.txt"));
}

TEST_F(Startup, EmptyArgumentShowsNothingBetweenTheQuotes) {
  Velmoramain(platform, u"", Options());
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  // 38 is the length of the expected first line: 36 characters and the line break's two.
  EXPECT_EQ(toUtf8(platform.messageBoxes[0].text).substr(0, 38), "Command-line argument '' is invalid.\r\n");
}

// The argument check accepts a pattern that matches list.txt, but the list is then opened by the
// pattern's literal text, which names no file. The exit code equals that of a refused argument, so
// the platform calls and the log tell the two apart.
TEST_F(Startup, WildcardMatchingAFilePassesAndThenFailsToOpenAsTheList) {
  dir.write("list.txt", "");
  const Text pattern = Path("l*.t?t");
  EXPECT_EQ(Velmoramain(platform, pattern, Options()), kExitInvalidArgument);  // the list cannot be opened
  EXPECT_EQ(platform.calls, (std::vector<Text>{u"ShowStatusWindow:Creating Crystal Reports: " + pattern,
                                               u"FinishRun"}));
  EXPECT_EQ(readBytes(dir.path() / "ReportConversion.txt"),
            "Creating Crystal Report files...\r\nReport list: " + toUtf8(pattern) +
                "\r\nUnable of open report list: " + toUtf8(pattern) + " -- No such file or directory\r\n");
  EXPECT_EQ(platform.statusText, u"Unable of open report list: " + pattern + u" -- No such file or directory");
}

TEST_F(Startup, LogThatCannotBeCreatedEndsWithItsOwnStatus) {
  // A folder with the log's name keeps the file from being created.
  fs::create_directory(dir.path() / "ReportConversion.txt");
  const auto list = dir.write("list.txt", "");
  EXPECT_EQ(Velmoramain(platform, fromUtf8(list.string()), Options()), kExitLogNotCreated);
  EXPECT_EQ(platform.calls.back(), u"FinishRun");
  EXPECT_EQ(platform.messageBoxes.size(), 1u);
}

// An empty argument still brings its separator, so "" and "x" give " x". A path split at a space
// is joined again, and quotes stay in the text.
TEST(ArgumentText, JoinsTheArgumentsWithSingleSpaces) {
  EXPECT_EQ(ArgumentText({}), u"");
  EXPECT_EQ(ArgumentText({"a"}), u"a");
  EXPECT_EQ(ArgumentText({"/tmp/my", "reports/list.txt"}), u"/tmp/my reports/list.txt");
  EXPECT_EQ(ArgumentText({"", "x"}), u" x");
  EXPECT_EQ(ArgumentText({"\"q\""}), u"\"q\"");
}

}  // namespace
}  // namespace velmora
