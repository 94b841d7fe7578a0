// The standard options: a table of argument lists and what a program that
// has no options of its own answers to them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "base/Version.h"

namespace velmora {
namespace {

constexpr ProgramDescription kProgram{"velmora-demo", "Usage: velmora-demo FILE\n"};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// What a program taking FILE arguments and no options answers: the
// standard options, any other option refused, otherwise a run (status 0,
// the files named on out).
Outcome RunDemo(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  for (const std::string& a : arguments) {
    if (auto status = AnswerStandardOption(kProgram, a, out)) return {*status, out.str(), err.str()};
    if (LooksLikeOption(a)) return {RejectUnknownOption(kProgram, a, err), out.str(), err.str()};
  }
  for (const std::string& a : arguments) out << a << '\n';
  return {0, out.str(), err.str()};
}

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  Outcome expected;
};

// The arguments, as a shell would take them.
void PrintTo(const Case& c, std::ostream* os) {
  for (const std::string& a : c.arguments) *os << (&a == &c.arguments.front() ? "" : " ") << a;
}

class StandardOptions : public ::testing::TestWithParam<Case> {};

TEST_P(StandardOptions, AnswerAsEveryProgramDoes) {
  const Outcome got = RunDemo(GetParam().arguments);
  EXPECT_EQ(got.status, GetParam().expected.status);
  EXPECT_EQ(got.out, GetParam().expected.out);
  EXPECT_EQ(got.err, GetParam().expected.err);
}

const std::string kRefusedX = "velmora-demo: unknown option '--x'\nTry 'velmora-demo --help'.\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, StandardOptions,
    ::testing::Values(
        Case{"Help", {"--help"}, {0, "Usage: velmora-demo FILE\n", ""}},
        Case{"ShortHelp", {"-h"}, {0, "Usage: velmora-demo FILE\n", ""}},
        Case{"Version", {"--version"}, {0, "velmora-demo " VELMORA_EXPECTED_VERSION "\n", ""}},
        Case{"HelpAfterAFile", {"a.txt", "--help"}, {0, "Usage: velmora-demo FILE\n", ""}},
        Case{"FirstOptionDecides", {"--version", "--help"}, {0, "velmora-demo " VELMORA_EXPECTED_VERSION "\n", ""}},
        Case{"UnknownLongOption",
             {"--frobnicate=yes"},
             {2, "", "velmora-demo: unknown option '--frobnicate=yes'\nTry 'velmora-demo --help'.\n"}},
        Case{"UnknownBeforeAFile", {"--x", "a.txt"}, {2, "", kRefusedX}},
        Case{"UnknownBeforeHelp", {"--x", "--help"}, {2, "", kRefusedX}},
        Case{"VersionIsNoPrefix", {"--versions"},
             {2, "", "velmora-demo: unknown option '--versions'\nTry 'velmora-demo --help'.\n"}},
        Case{"DashIsAFile", {"-"}, {0, "-\n", ""}},
        Case{"SingleDashNameIsAFile", {"-x.txt"}, {0, "-x.txt\n", ""}},
        Case{"DoubleDashIsNoOption", {"--"}, {0, "--\n", ""}},
        Case{"PlainFiles", {"a.txt", "b c.txt"}, {0, "a.txt\nb c.txt\n", ""}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Version, IsTheProjectsVersion) { EXPECT_EQ(kVersion, VELMORA_EXPECTED_VERSION); }

}  // namespace
}  // namespace velmora
