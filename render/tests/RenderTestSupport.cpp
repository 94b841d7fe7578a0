/*
 * Runs the renderer and helper programs as shell commands and prepares the reports and folders
 * they work on. Everything lives in the folder of the one sales database, so two tests that use
 * the same name share the same path. A test usually saves a report, takes a fresh folder, passes
 * both paths to Render and then looks at the outcome or at the files written.
 */
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace velmora::render::test {

namespace fs = std::filesystem;
using engine::test::ReadWhole;
using engine::test::RunCommand;
using engine::test::SalesDatabase;
using engine::test::ShellQuoted;

CommandOutcome Render(const std::vector<std::string>& args, const std::string& environment) {
  // The environment stays unquoted so that the shell reads it as assignments or commands, while
  // each argument is quoted on its own and may hold spaces.
  std::string command = environment + " " + ShellQuoted(VELMORA_RENDER_BINARY);
  for (const auto& a : args) command += " " + ShellQuoted(a);
  return RunCommand(command, SalesDatabase::Get().folder());
}

fs::path SavedReport(const char* name, const std::function<void(ReportBuilder&, designer::DatabaseTable&)>& build) {
  ReportBuilder b;
  build(b, b.Attach("Sales"));
  const fs::path path = SalesDatabase::Get().folder() / name;
  b.report->Save(fromUtf8(path.string()), designer::kSaveOptionCurrentFormat);
  return path;
}

fs::path FreshFolder(const char* name) {
  const fs::path folder = SalesDatabase::Get().folder() / name;
  // A missing folder is no error for remove_all, so the first run and later ones take the same
  // way.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<std::vector<std::string>> ReadCsvWithPython(const fs::path& path, char separator, const char* encoding) {
  // newline='' hands line ends to the csv module unchanged, so those inside quoted fields survive.
  const char* script =
      "import csv, json, sys\n"
      "with open(sys.argv[1], newline='', encoding=sys.argv[3]) as f:\n"
      "    rows = list(csv.reader(f, delimiter=sys.argv[2], strict=True))\n"
      "print(json.dumps(rows))\n";
  const std::string command = "python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path.string()) + " " +
                              ShellQuoted(std::string(1, separator)) + " " + encoding;
  const CommandOutcome o = RunCommand(command, SalesDatabase::Get().folder());
  EXPECT_EQ(o.status, 0) << "Python's csv module rejects " << path << ": " << o.err;
  // EXPECT_EQ does not leave the function, and parsing the output of a failed script would throw.
  if (o.status != 0) return {};
  return nlohmann::json::parse(o.out).get<std::vector<std::vector<std::string>>>();
}

bool HaveProgram(const char* program) {
  return RunCommand(std::string("command -v ") + program, SalesDatabase::Get().folder()).status == 0;
}

}  // namespace velmora::render::test
