#include <gtest/gtest.h>

#include "converter/platform/DocumentOpener.h"
#include "testing/RecordingPlatform.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

using testing::RecordingPlatform;

// A platform with a desktop to open documents on.
class DesktopPlatform : public RecordingPlatform {
 public:
  bool CanOpenDocuments() const override { return true; }
};

const char16_t kLog[] = u"/srv/reports/ReportConversion.txt";

struct OutcomeCase {
  const char* name;
  OpenOutcome outcome;
  const char16_t* text;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class OpenFailures : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OpenFailures, ShowTheirTextUnderTheHelpFileTitle) {
  DesktopPlatform platform;
  OpenDocument(platform, kLog, u"", [&](const Text&, const Text&) { return GetParam().outcome; });
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0].title, u"Unable to open Help File: /srv/reports/ReportConversion.txt");
  EXPECT_EQ(platform.messageBoxes[0].text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailures,
    ::testing::Values(
        OutcomeCase{"NotFound", OpenOutcome::FileNotFound,
                    u"The file '/srv/reports/ReportConversion.txt' was not found."},
        OutcomeCase{"NoAssociation", OpenOutcome::NoAssociation,
                    u"You must have a browser associated with the file type: txt\r\n"
                    u"Choose Options from the View menu of the Windows Explorer \r\n"
                    u"then the File Types tab to create an association."},
        OutcomeCase{"Other", OpenOutcome::OtherFailure, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenDocument, FileTypeIsTakenFromTheFileNameNotFromDottedFolders) {
  EXPECT_EQ(OpenFailureText(OpenOutcome::NoAssociation, u"/home/a.b/ReportConversion.txt").substr(0, 58),
            u"You must have a browser associated with the file type: txt");
}

TEST(OpenDocument, SuccessShowsNothingAndPassesFileAndParameters) {
  DesktopPlatform platform;
  std::vector<Text> seen;
  OpenDocument(platform, kLog, u"", [&](const Text& file, const Text& parameters) {
    seen = {file, parameters};
    return OpenOutcome::Opened;
  });
  EXPECT_EQ(seen, (std::vector<Text>{kLog, u""}));
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST(OpenDocument, WithoutADisplayNothingIsStarted) {
  RecordingPlatform platform;  // cannot open documents
  bool started = false;
  OpenDocument(platform, kLog, u"", [&](const Text&, const Text&) {
    started = true;
    return OpenOutcome::OtherFailure;
  });
  EXPECT_FALSE(started);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST(OpenDocument, OpenerThatThrowsCountsAsAnotherFailure) {
  DesktopPlatform platform;
  OpenDocument(platform, kLog, u"", [](const Text&, const Text&) -> OpenOutcome { throw std::runtime_error("x"); });
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0].text, u"");
}

struct ExitCase {
  const char* name;
  std::string script;
  OpenOutcome outcome;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class OpenerExitStatus : public ::testing::TestWithParam<ExitCase> {};

TEST_P(OpenerExitStatus, MapsToTheOutcome) {
  EXPECT_EQ(RunOpenerProgram("sh", {"-c", GetParam().script}), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenerExitStatus,
                         ::testing::Values(ExitCase{"Zero", "exit 0", OpenOutcome::Opened},
                                           ExitCase{"Two", "exit 2", OpenOutcome::FileNotFound},
                                           ExitCase{"Three", "exit 3", OpenOutcome::NoAssociation},
                                           ExitCase{"Four", "exit 4", OpenOutcome::OtherFailure},
                                           ExitCase{"Killed", "kill -9 $$", OpenOutcome::OtherFailure}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunOpenerProgram, ArgumentsAreNotReadByAShell) {
  testing::TempDir dir;
  const std::string marker = (dir.path() / "marker").string();
  // printf writes its argument as is; a shell would run the command inside.
  EXPECT_EQ(RunOpenerProgram("printf", {"%s", "$(touch " + marker + ")"}), OpenOutcome::Opened);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(RunOpenerProgram, MissingOpenerMeansNoAssociation) {
  EXPECT_EQ(RunOpenerProgram("velmora-no-such-opener", {"x"}), OpenOutcome::NoAssociation);
}

TEST(RunOpenerProgram, OpenerStillRunningIsTakenAsOpened) {
  EXPECT_EQ(RunOpenerProgram("sleep", {"2"}, 100), OpenOutcome::Opened);
}

TEST(XdgOpen, MissingFileIsNotFoundWithoutStartingAnything) {
  EXPECT_EQ(XdgOpen(u"/nonexistent/ReportConversion.txt", u""), OpenOutcome::FileNotFound);
}

}  // namespace
}  // namespace velmora
