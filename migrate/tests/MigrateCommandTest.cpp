// The command line: what it refuses as usage errors, and its help.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "migrate/MigrateCommand.h"

namespace velmora::migrate {
namespace {

// The arguments are passed without a program name. Each case names just a telling part of its
// message, so the wording around it can change without breaking the test.
TEST(MigrateCommand, RefusesBadCommandLinesWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  } const cases[] = {
      {{}, "no SOURCE given"},
      {{"a.mdb"}, "no TARGET given"},
      {{"a.mdb", "out.db"}, "TARGET is sqlite:FILE"},
      {{"a.mdb", "sqlite:"}, "TARGET is sqlite:FILE"},
      {{"a.mdb", "sqlite:x.db", "--dsn", "N"}, "not both"},
      {{"a.mdb", "sqlite:x.db", "sqlite:y.db"}, "more than one TARGET"},
      {{"a.mdb", "sqlite:x.db", "--schema-only", "--data-only"}, "exclude each other"},
      {{"a.mdb", "sqlite:x.db", "--tables", "--queries"}, "exclude each other"},
      {{"a.mdb", "sqlite:x.db", "--batch", "0"}, "--batch"},
      {{"a.mdb", "sqlite:x.db", "--batch", "12x"}, "--batch"},
      {{"a.mdb", "--dsn"}, "--dsn needs a value"},
      {{"a.mdb", "sqlite:x.db", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"a.mdb", "--print-sql", "--dialect", "oracle"}, "--dialect"},
      {{"a.mdb", "sqlite:x.db", "--dialect", "postgresql"}, "no other --dialect"},
      {{"--queries-from"}, "--queries-from needs a value"},
      {{"--queries-from", "exports", "sqlite:x.db", "--schema-only"}, "makes views only"},
      {{"--queries-from", "exports"}, "no TARGET given"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMigrateCommand(c.arguments, out, err, false), kExitUsage) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // Standard output stays empty on a usage error, so a caller who redirects it does not take an
    // error message for a result.
    EXPECT_EQ(out.str(), "");
  }
}

// --help, --version and unknown options are answered as every program
// answers them.
struct StandardCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  // An empty string here has a stricter meaning: nothing at all may be written.
  const char* out;  // the start of standard output
  const char* err;  // all of standard error
};

// The arguments, as a shell would take them.
void PrintTo(const StandardCase& c, std::ostream* os) {
  // GoogleTest finds this function through the type's namespace and uses it to print a failing
  // case. An argument is known to be the first by its address, which leaves out the leading space:
  // {"a.mdb", "-h"} prints as "a.mdb -h". With no arguments the loop body never runs, so front()
  // is not called on an empty vector.
  for (const std::string& a : c.arguments) *os << (&a == &c.arguments.front() ? "" : " ") << a;
}

class MigrateStandardOptions : public ::testing::TestWithParam<StandardCase> {};

TEST_P(MigrateStandardOptions, AreAnsweredAsInEveryProgram) {
  const StandardCase& c = GetParam();
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand(c.arguments, out, err, false), c.status);
  // Output is cut to the length of the expected start before comparing, so the long help text
  // needs just its first words here. Output shorter than that stays as it is and fails to match.
  EXPECT_EQ(out.str().substr(0, std::string(c.out).size()), c.out);
  // Each output starts with the empty string, so the comparison above would pass whatever was
  // written; this one requires silence.
  if (std::string(c.out).empty()) {
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(err.str(), c.err);
}

// The cases also fix how options rank: --version is answered even behind a source and a target,
// whereas an unknown option ahead of --help wins and gives a usage error. From --colour=blue the
// message names the option without its value. VELMORA_EXPECTED_VERSION has to be a string literal,
// as it is joined to its neighbours at compile time. The names become parts of test names, so they
// must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Options, MigrateStandardOptions,
    ::testing::Values(
        StandardCase{"Help", {"--help"}, kExitComplete, "Usage: velmora-migrate SOURCE sqlite:FILE [options]\n", ""},
        StandardCase{"ShortHelp", {"a.mdb", "-h"}, kExitComplete, "Usage: velmora-migrate", ""},
        StandardCase{"Version", {"--version"}, kExitComplete, "velmora-migrate " VELMORA_EXPECTED_VERSION "\n", ""},
        StandardCase{"VersionAfterOptions", {"a.mdb", "sqlite:x.db", "--quiet", "--version"}, kExitComplete,
                     "velmora-migrate " VELMORA_EXPECTED_VERSION "\n", ""},
        StandardCase{"UnknownOption",
                     {"a.mdb", "sqlite:x.db", "--frobnicate"},
                     kExitUsage,
                     "",
                     "velmora-migrate: unknown option '--frobnicate'\nTry 'velmora-migrate --help'.\n"},
        StandardCase{"UnknownOptionWithValue",
                     {"--colour=blue", "a.mdb"},
                     kExitUsage,
                     "",
                     "velmora-migrate: unknown option '--colour'\nTry 'velmora-migrate --help'.\n"},
        StandardCase{"UnknownBeforeHelp",
                     {"--frobnicate", "--help"},
                     kExitUsage,
                     "",
                     "velmora-migrate: unknown option '--frobnicate'\nTry 'velmora-migrate --help'.\n"}),
    [](const ::testing::TestParamInfo<StandardCase>& info) { return std::string(info.param.name); });

TEST(MigrateCommand, HelpDocumentsEveryExitStatus) {
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({"--help"}, out, err, false), kExitComplete);
  // The leading spaces and the padding belong to the match, so a change to the column layout of
  // the help has to be made here too.
  for (const char* line : {"  0    everything migrated", "  1    done, but", "  2    bad usage", "  3    failed",
                           "  130  interrupted"}) {
    EXPECT_NE(out.str().find(line), std::string::npos) << line;
  }
}

// This command line is well formed, as --print-sql with a dialect needs no target, so the failure
// comes from the source alone and must give a status different from bad usage.
TEST(MigrateCommand, AMissingSourceFailsWithStatus3) {
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({"/nonexistent/x.mdb", "--print-sql", "--dialect", "sqlite"}, out, err, false),
            kExitFailed);
  EXPECT_NE(err.str().find("/nonexistent/x.mdb: no such file"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace velmora::migrate
