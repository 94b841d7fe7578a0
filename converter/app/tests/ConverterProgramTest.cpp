// Runs the built converter programs in console mode on small lists and
// checks their log, their streams, their exit status and the input files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "designer/testing/TestDataSource.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs program with arguments in folder, with a small environment of its
// own: console mode, no display, settings from configHome.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const fs::path& folder, const fs::path& configHome) {
  std::vector<std::string> env = {"VELMORA_UI=console", "PATH=/usr/bin:/bin", "HOME=" + configHome.string(),
                                  "XDG_CONFIG_HOME=" + configHome.string()};
  for (const char* pass : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(pass)) env.push_back(std::string(pass) + "=" + v);
  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv, envp;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  const fs::path outPath = configHome / "stdout.txt", errPath = configHome / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  ProgramResult result;
  if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readBytes(outPath);
  result.err = readBytes(errPath);
  return result;
}

const char kHeader[] = "Creating Crystal Report files...\r\nReport list: ";
const char kDone[] = "Report Conversion Completed.\r\n";

struct ConverterRun : ::testing::Test {
  TempDir work;
  TempDir config;

  ProgramResult Run(const std::vector<std::string>& arguments, const char* program = VELMORA11_PROGRAM) {
    return runProgram(program, arguments, work.path(), config.path());
  }
  std::string Path(const std::string& name) const { return (work.path() / name).string(); }
  std::string Log() const { return readBytes(work.path() / "ReportConversion.txt"); }

  // A layout with a control of a kind nothing creates, one that cannot be
  // found, and one whose reading fails on a lone quote.
  std::string WriteMixedList() {
    work.write("plain.lyt", "Version = 20\r\nBegin CheckBox Check1\r\n    Left = 10\r\nEnd\r\n");
    work.write("bad.lyt", "Version = 20\r\nBegin CheckBox Check2\r\n    Caption = \"\r\nEnd\r\n");
    return work.write("list.txt", Path("plain.lyt") + "\r\n" + Path("missing.lyt") + "\r\n" + Path("bad.lyt") + "\r\n")
        .string();
  }
  std::string MixedLog(const std::string& list) const {
    return kHeader + list + "\r\n" + "Unable of open report file: " + Path("missing.lyt") +
           " -- No such file or directory\r\n" + "Unable to read report file: " + Path("bad.lyt") +
           " -- Invalid procedure call or argument: a lone double quote cannot be unquoted\r\n" + kDone;
  }
};

TEST_F(ConverterRun, ConvertsTheListWritesTheLogAndDeletesTheInputs) {
  const std::string list = WriteMixedList();
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Log(), MixedLog(list));
  EXPECT_FALSE(fs::exists(Path("plain.lyt")));
  EXPECT_FALSE(fs::exists(Path("bad.lyt")));
  EXPECT_FALSE(fs::exists(list));
  EXPECT_EQ(r.out.substr(0, 26 + list.size() + 1), "Creating Crystal Reports: " + list + "\n");
  EXPECT_EQ(r.out.substr(r.out.size() - 29), "Report Conversion Completed.\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(ConverterRun, LeaveLytYesKeepsEveryInput) {
  config.write("Calverin.ini", "[Calverin]\r\nLeaveLyt=YES\r\n");
  const std::string list = WriteMixedList();
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Log(), MixedLog(list));
  EXPECT_TRUE(fs::exists(Path("plain.lyt")));
  EXPECT_TRUE(fs::exists(Path("bad.lyt")));
  EXPECT_TRUE(fs::exists(list));
}

TEST_F(ConverterRun, EmptyListGivesTheTwoMessagesOnly) {
  const std::string list = work.write("list.txt", "").string();
  EXPECT_EQ(Run({list}).status, 0);
  EXPECT_EQ(Log(), kHeader + list + "\r\n" + kDone);
}

TEST_F(ConverterRun, ArgumentsAreJoinedWithSingleSpaces) {
  fs::create_directories(work.path() / "my reports");
  const std::string list = work.write("my reports/list.txt", "").string();
  EXPECT_EQ(Run({Path("my"), "reports/list.txt"}).status, 0);
  EXPECT_EQ(readBytes(work.path() / "my reports" / "ReportConversion.txt"), kHeader + list + "\r\n" + kDone);
}

TEST_F(ConverterRun, RelativeListPathWritesTheLogInTheCurrentFolder) {
  work.write("list.txt", "");
  EXPECT_EQ(Run({"list.txt"}).status, 0);
  EXPECT_EQ(Log(), std::string(kHeader) + "list.txt\r\n" + kDone);
}

TEST_F(ConverterRun, InvalidArgumentsShowTheBoxOnStandardErrorAndWriteNoLog) {
  work.write(".hidden", "");
  fs::create_directory(work.path() / "folder");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {Path("folder")}, {Path(".hidden")}, {"\"" + Path("x") + "\""}, {""}}) {
    std::string argument;
    for (const auto& a : arguments) argument += (argument.empty() && &a == &arguments.front() ? "" : " ") + a;
    const ProgramResult r = Run(arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Invalid command-line argument\nCommand-line argument '" + argument +
                         "' is invalid.\n\nYou must pass the pathname of a file that contains a listing \n"
                         "all of the pathnames to the .lyt reports to be converted.\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(work.path() / "ReportConversion.txt"));
}

TEST_F(ConverterRun, BinaryGarbageListEndsNormally) {
  std::string garbage;
  for (int i = 0; i < 2048; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
  const std::string list = work.write("list.txt", garbage).string();
  const ProgramResult r = Run({list});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string log = Log();
  EXPECT_EQ(log.substr(0, sizeof kHeader - 1), kHeader);
  EXPECT_EQ(log.substr(log.size() - (sizeof kDone - 1)), kDone);
}

TEST_F(ConverterRun, LogThatCannotBeCreatedEndsWithStatusTwoAndTouchesNothing) {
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
    EXPECT_EQ(help.out.rfind("Usage: " + name + " REPORT-LIST-FILE\n", 0), 0u) << help.out;
    const ProgramResult version = Run({"--version"}, program);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, name + " " VELMORA_VERSION "\n");
    EXPECT_FALSE(fs::exists(work.path() / "ReportConversion.txt"));
  }
}

TEST_F(ConverterRun, EveryVariantConverts) {
  for (const char* program : {VELMORA85_PROGRAM, VELMORA9_PROGRAM}) {
    const std::string list = work.write("list.txt", "").string();
    EXPECT_EQ(Run({list}, program).status, 0);
    EXPECT_EQ(Log(), kHeader + list + "\r\n" + kDone);
  }
}

}  // namespace
}  // namespace velmora
