// Runs the built converter programs in console mode on small lists and
// checks their log, their streams, their exit status and the input files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "testing/TestDataSource.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;

// What a finished run left behind: its status and its two output streams. The streams are kept
// apart because the tests compare standard error whole while checking only parts of standard
// output.
struct ProgramResult {
  // The exit status, or 128 plus the signal number if a signal ended the program. It stays -1 if
  // the program could not be started, which no test expects.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs program with arguments in folder, with a small environment of its
// own: console mode, no display, settings from configHome.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const fs::path& folder, const fs::path& configHome) {
  // The environment is built from nothing, so the settings and display of whoever runs the tests
  // cannot change a result. A Calverin.ini that a test writes into configHome is found through
  // XDG_CONFIG_HOME.
  std::vector<std::string> env = {"VELMORA_UI=console", "PATH=/usr/bin:/bin", "HOME=" + configHome.string(),
                                  "XDG_CONFIG_HOME=" + configHome.string()};
  // These are passed on only when set: the sanitizers' options, and the ODBC variables that tell
  // the child where data sources are defined.
  for (const char* pass : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ODBCINI", "ODBCSYSINI"})
    if (const char* v = std::getenv(pass)) env.push_back(std::string(pass) + "=" + v);
  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  // The pointers lead into argvStrings and env, so both vectors must be complete before this
  // point; adding a string later could move the others and leave the pointers dangling.
  std::vector<char*> argv, envp;
  for (auto& s : argvStrings) argv.push_back(s.data());
  // posix_spawn takes no counts and finds the end of each array by its null pointer.
  argv.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  // The streams go to files in configHome, not in the work folder, so they never mix with what the
  // program writes there. Files also cannot fill up as a pipe can, so it is enough to read them
  // after the program has ended.
  const fs::path outPath = configHome / "stdout.txt", errPath = configHome / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Only the child changes its folder; the test process stays where it is. Relative list paths in
  // the arguments are therefore resolved against folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  ProgramResult result;
  // posix_spawn returns an error number rather than -1, so 0 is the only success. waitpid must not
  // run after a failure, since pid would name no child.
  if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This follows the shell's convention: an abort (signal 6) reads as 134, which keeps a crash
    // apart from the statuses 0 to 3.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readBytes(outPath);
  result.err = readBytes(errPath);
  return result;
}

// The log's fixed start and end; the list's path and a line break come between them. The log ends
// its lines with CR LF, while the console output checked below uses a plain LF. Both are arrays,
// so sizeof counts the terminating null as well.
const char kHeader[] = "Creating Crystal Report files...\r\nReport list: ";
const char kDone[] = "Report Conversion Completed.\r\n";

// GoogleTest makes a new fixture object for each test, so each starts with its own two folders.
// work holds the lists, layouts and results; config holds the settings and the captured streams.
struct ConverterRun : ::testing::Test {
  TempDir work;
  TempDir config;

  // Runs velmora11 unless another variant is named, and waits for it to end.
  ProgramResult Run(const std::vector<std::string>& arguments, const char* program = VELMORA11_PROGRAM) {
    return runProgram(program, arguments, work.path(), config.path());
  }
  std::string Path(const std::string& name) const { return (work.path() / name).string(); }
  // Reads the log from the work folder itself, so it fits only lists that lie directly there; the
  // log is written beside the list.
  std::string Log() const { return readBytes(work.path() / "ReportConversion.txt"); }

  // A layout with a control of a kind nothing creates, one that cannot be
  // found, and one whose reading fails on a lone quote.
  std::string WriteMixedList() {
    // This layout yields neither a report nor a log line, so it counts as unsaved without counting
    // as an error.
    work.write("plain.lyt", "Version = 20\r\nBegin CheckBox Check1\r\n    Left = 10\r\nEnd\r\n");
    work.write("bad.lyt", "Version = 20\r\nBegin CheckBox Check2\r\n    Caption = \"\r\nEnd\r\n");
    // MixedLog expects its two errors in this order, so the two helpers must be changed together.
    return work.write("list.txt", Path("plain.lyt") + "\r\n" + Path("missing.lyt") + "\r\n" + Path("bad.lyt") + "\r\n")
        .string();
  }
  // The whole log expected for WriteMixedList's list: the start, one line for the missing layout,
  // one for the unreadable one, then the end. Nothing is expected for plain.lyt.
  std::string MixedLog(const std::string& list) const {
    return kHeader + list + "\r\n" + "Unable of open report file: " + Path("missing.lyt") +
           " -- No such file or directory\r\n" + "Unable to read report file: " + Path("bad.lyt") +
           " -- Invalid procedure call or argument: a lone double quote cannot be unquoted\r\n" + kDone;
  }
};

// LeaveLyt is not set here, so the layouts and the list must be gone afterwards, although not one
// report was saved: deletion does not depend on a layout's success.
TEST_F(ConverterRun, ConvertsTheListWritesTheLogAndDeletesTheInputs) {
  const std::string list = WriteMixedList();
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 1) << r.err;  // nothing saved, errors logged
  EXPECT_EQ(Log(), MixedLog(list));
  EXPECT_FALSE(fs::exists(Path("plain.lyt")));
  EXPECT_FALSE(fs::exists(Path("bad.lyt")));
  EXPECT_FALSE(fs::exists(list));
  // 26 is the length of "Creating Crystal Reports: " and the 1 is for the line break, so exactly
  // the first line is compared.
  EXPECT_EQ(r.out.substr(0, 26 + list.size() + 1), "Creating Crystal Reports: " + list + "\n");
  // 29 is the length of the closing line with its LF. What stands between the first and last lines
  // is left unchecked.
  EXPECT_EQ(r.out.substr(r.out.size() - 29), "Report Conversion Completed.\n");
  EXPECT_EQ(r.err, "0 of 3 report(s) saved, 2 logged errors.\n");  // the summary, last
}

// Same list and same log as in the test before, so the setting may change only what is deleted.
// The value is written in capitals to show that its case does not matter.
TEST_F(ConverterRun, LeaveLytYesKeepsEveryInput) {
  config.write("Calverin.ini", "[Calverin]\r\nLeaveLyt=YES\r\n");
  const std::string list = WriteMixedList();
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Log(), MixedLog(list));
  EXPECT_TRUE(fs::exists(Path("plain.lyt")));
  EXPECT_TRUE(fs::exists(Path("bad.lyt")));
  EXPECT_TRUE(fs::exists(list));
}

// A list without lines is a valid run: nothing failed, so the status is 0, and the log holds just
// its start and end.
TEST_F(ConverterRun, EmptyListGivesTheTwoMessagesOnly) {
  const std::string list = work.write("list.txt", "").string();
  EXPECT_EQ(Run({list}).status, 0);
  EXPECT_EQ(Log(), kHeader + list + "\r\n" + kDone);
}

// The folder's name holds a space and the path is passed unquoted as two arguments, "<work>/my"
// and "reports/list.txt". Joined by one space they name the real file.
TEST_F(ConverterRun, ArgumentsAreJoinedWithSingleSpaces) {
  fs::create_directories(work.path() / "my reports");
  const std::string list = work.write("my reports/list.txt", "").string();
  EXPECT_EQ(Run({Path("my"), "reports/list.txt"}).status, 0);
  // The log lies beside the list, in the subfolder, so Log() would look in the wrong place.
  EXPECT_EQ(readBytes(work.path() / "my reports" / "ReportConversion.txt"), kHeader + list + "\r\n" + kDone);
}

// The child runs in the work folder, so a bare file name must resolve there. The log repeats the
// path as it was given, not made absolute.
TEST_F(ConverterRun, RelativeListPathWritesTheLogInTheCurrentFolder) {
  work.write("list.txt", "");
  EXPECT_EQ(Run({"list.txt"}).status, 0);
  EXPECT_EQ(Log(), std::string(kHeader) + "list.txt\r\n" + kDone);
}

TEST_F(ConverterRun, InvalidArgumentsShowTheBoxOnStandardErrorAndWriteNoLog) {
  work.write(".hidden", "");
  fs::create_directory(work.path() / "folder");
  // In turn: no argument at all, a folder, a file whose name starts with a dot, a path in literal
  // double quotes, and one empty argument. Each must end in the same message, with the argument
  // quoted as received.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {Path("folder")}, {Path(".hidden")}, {"\"" + Path("x") + "\""}, {""}}) {
    std::string argument;
    // Rebuilds the joined argument as the program should show it. The first element is recognised
    // by its address, so it gets no space before it; no arguments and one empty argument both give
    // an empty text.
    for (const auto& a : arguments) argument += (argument.empty() && &a == &arguments.front() ? "" : " ") + a;
    const ProgramResult r = Run(arguments);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "Invalid command-line argument\nCommand-line argument '" + argument +
                         "' is invalid.\n\nYou must pass the pathname of a file that contains a listing \n"
                         "all of the pathnames to the .lyt reports to be converted.\n");
    EXPECT_EQ(r.out, "");
  }
  // One check after the loop covers all the runs, since they share the work folder.
  EXPECT_FALSE(fs::exists(work.path() / "ReportConversion.txt"));
}

// A list of arbitrary bytes must end as an ordinary run with errors, not in a crash, which would
// show as a status above 128.
TEST_F(ConverterRun, BinaryGarbageListEndsNormally) {
  std::string garbage;
  // 131 is odd, so the sequence passes through all 256 byte values before it repeats, and 2048
  // bytes hold each value 8 times, nulls and line breaks included. It starts 7, 138, 13. Using a
  // formula instead of random bytes makes a failure repeatable.
  for (int i = 0; i < 2048; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
  const std::string list = work.write("list.txt", garbage).string();
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 1) << r.err;  // its lines name no layout
  const std::string log = Log();
  // Only the log's two ends are compared, because the lines between them depend on how the garbage
  // splits into lines. The -1 leaves out the array's terminating null.
  EXPECT_EQ(log.substr(0, sizeof kHeader - 1), kHeader);
  EXPECT_EQ(log.substr(log.size() - (sizeof kDone - 1)), kDone);
}

// The log is created before any layout is handled, so a failure there must leave every input in
// place, even without LeaveLyt.
TEST_F(ConverterRun, LogThatCannotBeCreatedEndsWithStatusTwoAndTouchesNothing) {
  // A folder that already has the log's name makes creating the file fail. Unlike withdrawn
  // permissions, this also works when the tests run as root.
  fs::create_directory(work.path() / "ReportConversion.txt");
  const std::string list = WriteMixedList();
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Unable to create conversion log\nUnable to create the conversion log: " +
                       Path("ReportConversion.txt") + " -- Is a directory\nNo report was converted.\n");
  EXPECT_TRUE(fs::exists(list));
  EXPECT_TRUE(fs::exists(Path("plain.lyt")));
}

TEST_F(ConverterRun, EveryVariantAnswersHelpAndVersion) {
  for (const char* program : {VELMORA85_PROGRAM, VELMORA9_PROGRAM, VELMORA11_PROGRAM}) {
    const std::string name = fs::path(program).filename().string();
    const ProgramResult help = Run({"--help"}, program);
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the text.
    EXPECT_EQ(help.out.rfind("Usage: " + name + " REPORT-LIST-FILE\n", 0), 0u) << help.out;
    const ProgramResult version = Run({"--version"}, program);
    EXPECT_EQ(version.status, 0);
    // VELMORA_VERSION is a string literal joined on by the compiler, so the tests must be built
    // with the same version as the programs.
    EXPECT_EQ(version.out, name + " " VELMORA_VERSION "\n");
    EXPECT_FALSE(fs::exists(work.path() / "ReportConversion.txt"));
  }
}

// The standard options, in every variant. "@" stands for the program's name.
struct OptionCase {
  // Becomes the end of the test's name, so it may hold only letters and digits and must differ
  // from the other cases' names.
  const char* name;
  std::vector<std::string> arguments;
  int status;
  const char* out;  // the start of standard output
  const char* err;  // all of standard error
};

// The arguments, as a shell would take them.
void PrintTo(const OptionCase& c, std::ostream* os) {
  // GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the same
  // namespace as OptionCase.
  for (const std::string& a : c.arguments) *os << (&a == &c.arguments.front() ? "" : " ") << a;
}

// Puts the program's name in place of each "@", so one case serves all three variants: "Try '@
// --help'." becomes "Try 'velmora9 --help'." for velmora9. The search goes on behind the inserted
// name, so it would end even if that name held an "@".
std::string withProgramName(std::string text, const std::string& program) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + program.size()))
    text.replace(at, 1, program);
  return text;
}

// TEST_P needs both bases: ConverterRun brings the folders and Run, the interface brings GetParam.
struct ConverterOptions : ConverterRun, ::testing::WithParamInterface<OptionCase> {};

TEST_P(ConverterOptions, AreAnsweredAsInEveryProgramAndConvertNothing) {
  const OptionCase& c = GetParam();
  for (const char* program : {VELMORA85_PROGRAM, VELMORA9_PROGRAM, VELMORA11_PROGRAM}) {
    const std::string name = fs::path(program).filename().string();
    SCOPED_TRACE(name);
    // A valid list is there in each round, so a run that ignored the option and converted would
    // show itself by a log or by the list's disappearance.
    work.write("list.txt", "");
    const ProgramResult r = Run(c.arguments, program);
    EXPECT_EQ(r.status, c.status);
    const std::string out = withProgramName(c.out, name);
    EXPECT_EQ(r.out.substr(0, out.size()), out);
    // An empty expected text is a prefix of anything, so the comparison above would accept any
    // output; this demands that there is none.
    if (out.empty()) {
      EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(r.err, withProgramName(c.err, name));
    EXPECT_FALSE(fs::exists(work.path() / "ReportConversion.txt"));
    EXPECT_TRUE(fs::exists(Path("list.txt")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Standard, ConverterOptions,
    ::testing::Values(OptionCase{"Help", {"--help"}, 0, "Usage: @ REPORT-LIST-FILE\n", ""},
                      OptionCase{"ShortHelp", {"-h"}, 0, "Usage: @ REPORT-LIST-FILE\n", ""},
                      OptionCase{"HelpBeforeMoreWords", {"--help", "list.txt"}, 0, "Usage: @ REPORT-LIST-FILE\n", ""},
                      OptionCase{"Version", {"--version"}, 0, "@ " VELMORA_VERSION "\n", ""},
                      OptionCase{"UnknownOption", {"--frobnicate"}, 2, "",
                                 "@: unknown option '--frobnicate'\nTry '@ --help'.\n"},
                      OptionCase{"UnknownOptionBeforeAList", {"--leave-lyt=yes", "list.txt"}, 2, "",
                                 "@: unknown option '--leave-lyt=yes'\nTry '@ --help'.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a first argument starting with "--" (or -h) is an option: a list
// whose name starts with a single "-", and a path that merely holds
// "--help" after its first word, are converted or refused as before.
TEST_F(ConverterRun, ListPathsThatLookLikeOptionsAreStillPaths) {
  work.write("-list.txt", "");
  EXPECT_EQ(Run({"-list.txt"}).status, 0);
  EXPECT_EQ(Log(), std::string(kHeader) + "-list.txt\r\n" + kDone);
  fs::remove(Path("ReportConversion.txt"));
  // Here "--help" is the second argument, so it becomes part of the path "list.txt --help". No
  // such file exists, so the argument is refused and no help is shown.
  const ProgramResult r = Run({"list.txt", "--help"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Command-line argument 'list.txt --help' is invalid."), std::string::npos) << r.err;
}

// velmora11 is left out because the other tests already convert with it by default.
TEST_F(ConverterRun, EveryVariantConverts) {
  for (const char* program : {VELMORA85_PROGRAM, VELMORA9_PROGRAM}) {
    // Written anew in each round, because a run without LeaveLyt deletes its list.
    const std::string list = work.write("list.txt", "").string();
    EXPECT_EQ(Run({list}, program).status, 0);
    // The comparison is exact, so the second variant must replace the log of the first and not add
    // to it.
    EXPECT_EQ(Log(), kHeader + list + "\r\n" + kDone);
  }
}

// --- exit statuses, progress, interruption -------------------------------------

// A layout of one report on table, with one text box bound to field.
std::string LayoutOn(const std::string& dsn, const std::string& name, const std::string& table,
                     const std::string& field) {
  // The parts nest as report, section and text box, each closed by its own End. The saved file is
  // named after the report, not after the layout: r3.lyt with the name rpt3 gives rpt3.rpt. Table
  // and field go in unchecked, so a test can name ones that do not exist.
  return "Version = 20\r\nBegin Report " + name + "\r\n    RecordSource = \"" + table +
         "\"\r\n    DataSource = \"ODBC:" + dsn + "\"\r\n    Begin Section ReportDetail\r\n        Height = 300\r\n" +
         "        Begin TextBox txtField\r\n            Left = 0\r\n            Top = 0\r\n" +
         "            Width = 2000\r\n            Height = 280\r\n            ControlSource = \"" + field +
         "\"\r\n        End\r\n    End\r\nEnd\r\n";
}

struct ExitCase {
  const char* name;
  // The kinds of layout to write, in list order; the position gives the report its number, so the
  // second one is rpt2 in the summary.
  std::vector<std::string> layouts;  // "good", "unknown-field", "missing-table", "missing-source", "missing-file"
  int status;
  // All of standard error but its last line break: the count line, then any hints on what to mend.
  const char* summary;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

struct ConverterExit : ConverterRun, ::testing::WithParamInterface<ExitCase> {};

TEST_P(ConverterExit, TellsWhetherEveryReportWasSavedWithoutErrors) {
  const ExitCase& c = GetParam();
  testing::SqliteDataSource source(config, "ExitTest", testing::SampleSchemaSql());
  std::string list;
  int n = 0;
  for (const std::string& kind : c.layouts) {
    // The number grows for each kind, written or not, so the file and report numbers match the
    // place in the list.
    const std::string file = "r" + std::to_string(++n) + ".lyt";
    if (kind == "good") work.write(file, LayoutOn("ExitTest", "rpt" + std::to_string(n), "Customers", "CompanyName"));
    if (kind == "unknown-field") work.write(file, LayoutOn("ExitTest", "rpt" + std::to_string(n), "Customers", "NoSuchField"));
    if (kind == "missing-table") work.write(file, LayoutOn("ExitTest", "rpt" + std::to_string(n), "NoSuchTable", "X"));
    if (kind == "missing-source") work.write(file, LayoutOn("NoSuchSource", "rpt" + std::to_string(n), "Customers", "City"));
    // This runs for every kind. "missing-file" matches none of the branches above, so its path is
    // listed while no such file exists.
    list += Path(file) + "\r\n";
  }
  const std::string listPath = work.write("list.txt", list).string();
  const ProgramResult r = Run({listPath});
  EXPECT_EQ(r.status, c.status) << Log();
  EXPECT_EQ(r.err, std::string(c.summary) + "\n");
}

// Saved and faultless are counted apart: an unknown field or a missing table still gives "2 of 2
// report(s) saved", yet the logged error alone makes the status 1. The hints name the report
// concerned, while a missing layout file adds only to the error count.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ConverterExit,
    ::testing::Values(ExitCase{"AllSaved", {"good", "good"}, 0, "2 of 2 report(s) saved, 0 logged errors."},
                      ExitCase{"EmptyList", {}, 0, "0 of 0 report(s) saved, 0 logged errors."},
                      ExitCase{"UnknownField", {"good", "unknown-field"}, 1,
                               "2 of 2 report(s) saved, 1 logged errors.\n"
                               "  rpt2: the tables and views the report reads from the data source ExitTest have no "
                               "column named NoSuchField; add it, or name the query's column so in its view"},
                      ExitCase{"TableNotFound", {"missing-table", "good"}, 1,
                               "2 of 2 report(s) saved, 1 logged errors.\n"
                               "  rpt1: the data source ExitTest has no table or view named NoSuchTable; an Access "
                               "query becomes a view (velmora-migrate writes a database's queries as views)"},
                      ExitCase{"DataSourceMissing", {"missing-source", "missing-table"}, 1,
                               "2 of 2 report(s) saved, 2 logged errors.\n"
                               "  rpt1: the ODBC data source NoSuchSource is not defined; add it to ~/.odbc.ini or "
                               "/etc/odbc.ini (odbcinst -q -s lists the defined ones)\n"
                               "  rpt2: the data source ExitTest has no table or view named NoSuchTable; an Access "
                               "query becomes a view (velmora-migrate writes a database's queries as views)"},
                      ExitCase{"LayoutMissing", {"good", "missing-file"}, 1, "1 of 2 report(s) saved, 1 logged errors."}),
    [](const auto& info) { return std::string(info.param.name); });

// The status is 3, as for an invalid argument, but the message differs: this path names an
// existing ordinary file that merely cannot be opened.
TEST_F(ConverterRun, ListThatCannotBeOpenedEndsWithStatusThree) {
  const std::string list = work.write("list.txt", "").string();
  fs::permissions(list, fs::perms::none);
  // Root can read a file without any permission bits, so the situation cannot be set up there and
  // the test is skipped.
  if (::access(list.c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights that read any file";
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "The report list could not be opened; nothing was converted.\n");
}

// Runs the program in the background with standard error on a pseudo
// terminal; returns its pid and the terminal's reading end.
struct Background {
  // Stays -1 if no terminal could be made, since the program is then not started.
  pid_t pid = -1;
  // Stays -1 when no terminal was asked for. Otherwise the caller has to close it.
  int terminal = -1;
};

// Starts the program as runProgram does but returns without waiting, so the caller can signal it
// and must collect it with waitFor. Without a terminal, standard error goes to stderr.txt in
// configHome.
Background startOnTerminal(const std::string& program, const std::string& list, const fs::path& folder,
                           const fs::path& configHome, bool terminal) {
  Background b;
  int secondary = -1;
  if (terminal) {
    if (::openpty(&b.terminal, &secondary, nullptr, nullptr, nullptr) != 0) return b;
  }
  std::vector<std::string> env = {"VELMORA_UI=console", "PATH=/usr/bin:/bin", "HOME=" + configHome.string(),
                                  "XDG_CONFIG_HOME=" + configHome.string()};
  for (const char* pass : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ODBCINI", "ODBCSYSINI"})
    if (const char* v = std::getenv(pass)) env.push_back(std::string(pass) + "=" + v);
  std::vector<std::string> argvStrings{program, list};
  std::vector<char*> argv, envp;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (configHome / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The child's standard error becomes the terminal's secondary end, so isatty(2) holds there and
  // the progress line appears.
  if (terminal) posix_spawn_file_actions_adddup2(&actions, secondary, 2);
  else posix_spawn_file_actions_addopen(&actions, 2, (configHome / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  ::posix_spawn(&b.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The test's own copy has to be closed. While any secondary end is open the terminal counts as
  // in use, and readAll would wait for ever after the program had ended.
  if (secondary >= 0) ::close(secondary);
  return b;
}

// Collects the child and gives its status by the same rule as runProgram: a death by SIGTERM (15)
// reads as 143.
int waitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads until nothing more can come. On Linux, reading a pseudo terminal whose secondary end is
// closed fails with an error instead of giving 0, so both count as the end.
std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

TEST_F(ConverterRun, ProgressShowsInPlaceOnATerminalOnly) {
  testing::SqliteDataSource source(config, "ProgressTest", testing::SampleSchemaSql());
  std::string list;
  for (int i = 1; i <= 3; ++i) {
    work.write("r" + std::to_string(i) + ".lyt", LayoutOn("ProgressTest", "rpt" + std::to_string(i), "Customers", "City"));
    list += Path("r" + std::to_string(i) + ".lyt") + "\r\n";
  }
  // Keeps the layouts and the list, because the same list is converted a second time below.
  config.write("Calverin.ini", "[Calverin]\nLeaveLyt=yes\n");
  const std::string listPath = work.write("list.txt", list).string();

  const Background b = startOnTerminal(VELMORA11_PROGRAM, listPath, work.path(), config.path(), true);
  ASSERT_GE(b.terminal, 0);
  const int status = waitFor(b.pid);
  // Read only after the program has ended, so its whole output must fit into the terminal's
  // buffer; three short steps and a summary do. The terminal turns each LF into CR LF, which is
  // why the summary is expected with "\r\n".
  const std::string shown = readAll(b.terminal);
  ::close(b.terminal);
  EXPECT_EQ(status, 0) << shown;
  // The leading "\r" is what makes each step overwrite the one before it on the same line.
  for (const char* step : {"\r1 of 3", "\r2 of 3", "\r3 of 3"}) EXPECT_NE(shown.find(step), std::string::npos) << shown;
  // The summary takes the progress line's place and ends the output.
  EXPECT_NE(shown.find("\r\x1b[K3 of 3 report(s) saved, 0 logged errors.\r\n"), std::string::npos) << shown;
  // The progress belongs to the terminal alone and must leave no trace in the log.
  EXPECT_EQ(Log().find(" of 3"), std::string::npos);

  const ProgramResult piped = Run({listPath});
  EXPECT_EQ(piped.err, "3 of 3 report(s) saved, 0 logged errors.\n");  // no progress off a terminal
}

// The expected status is 128 plus the signal's number: 130 for SIGINT (2), 143 for SIGTERM (15).
// The name serves both as the test's name and in the log's last line.
struct InterruptCase {
  int signal;
  int status;
  const char* name;
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

struct ConverterInterrupt : ConverterRun, ::testing::WithParamInterface<InterruptCase> {};

TEST_P(ConverterInterrupt, StopsAfterTheReportInProgressLeavesNoTemporaryFileAndKeepsTheRest) {
  const InterruptCase& c = GetParam();
  testing::SqliteDataSource source(config, "StopTest", testing::SampleSchemaSql());
  // Enough layouts that the run is still going when the signal arrives. The wait for rpt3.rpt
  // lasts at most 600 times 10 ms, about 6 seconds.
  constexpr int kLayouts = 400;
  std::string list;
  for (int i = 1; i <= kLayouts; ++i) {
    const std::string file = "r" + std::to_string(i) + ".lyt";
    work.write(file, LayoutOn("StopTest", "rpt" + std::to_string(i), "Customers", "City"));
    list += Path(file) + "\r\n";
  }
  const std::string listPath = work.write("list.txt", list).string();
  const Background b = startOnTerminal(VELMORA11_PROGRAM, listPath, work.path(), config.path(), false);
  // This must stop the test if nothing was started: kill with a pid of -1 would signal every
  // process the user may signal.
  ASSERT_GT(b.pid, 0);
  // Wait until a few reports are written, then interrupt.
  for (int i = 0; i < 600 && !fs::exists(work.path() / "rpt3.rpt"); ++i) ::usleep(10000);
  ::kill(b.pid, c.signal);
  EXPECT_EQ(waitFor(b.pid), c.status);

  int saved = 0, leftovers = 0, inputs = 0;
  for (const auto& entry : fs::directory_iterator(work.path())) {
    const std::string name = entry.path().filename().string();
    // A report cut off while being written would leave such a file behind.
    if (name.find(".tmp") != std::string::npos) ++leftovers;
    if (entry.path().extension() == ".rpt") ++saved;
    if (entry.path().extension() == ".lyt") ++inputs;
  }
  EXPECT_EQ(leftovers, 0);
  EXPECT_GE(saved, 3);
  // If all 400 were saved, the signal came too late and the test has shown nothing.
  EXPECT_LT(saved, kLayouts) << "the run was not stopped";
  // Every layout converted was deleted, none of the others, nor the list.
  EXPECT_EQ(inputs, kLayouts - saved);
  EXPECT_TRUE(fs::exists(listPath));
  const std::string log = Log();
  // The interruption line takes the place of the usual closing line, and its count must agree with
  // the .rpt files found: with 5 saved it reads "after 5 of 400", and 395 layouts remain.
  const std::string last = "Report conversion interrupted by " + std::string(c.name) + " after " +
                           std::to_string(saved) + " of " + std::to_string(kLayouts) +
                           " report files; the rest were not converted and nothing more was deleted.\r\n";
  ASSERT_GE(log.size(), last.size());
  EXPECT_EQ(log.substr(log.size() - last.size()), last);
}

INSTANTIATE_TEST_SUITE_P(Signals, ConverterInterrupt,
                         ::testing::Values(InterruptCase{SIGINT, 130, "SIGINT"}, InterruptCase{SIGTERM, 143, "SIGTERM"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
