// Helpers shared by the importer's tests: files, the shared export corpus,
// running the built programs.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace velmora::importer::testing {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline fs::path SourceDir() {
  const char* dir = std::getenv("VELMORA_SOURCE_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path(VELMORA_TEST_SOURCE_DIR);
}

// The real Access exports, kept beside the project (never copied into it).
inline fs::path CorpusDir() { return SourceDir() / ".." / "shared" / "saveastext"; }

inline std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(CorpusDir(), ec)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".bas" || ext == ".report") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs program in folder with this process's environment plus extra entries
// (NAME=value), standard input from /dev/null.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const fs::path& folder, const fs::path& scratch,
                             const std::vector<std::string>& extraEnvironment = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv, envp;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  const fs::path outPath = scratch / "program-stdout.txt", errPath = scratch / "program-stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  ProgramRun result;
  if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

// Environment for velmora11 in console mode, keeping its inputs (LeaveLyt=yes
// in a Calverin.ini written to configDir).
inline std::vector<std::string> ConverterEnvironment(const fs::path& configDir) {
  fs::create_directories(configDir);
  std::ofstream(configDir / "Calverin.ini", std::ios::binary) << "[Calverin]\r\nLeaveLyt=yes\r\n";
  return {"VELMORA_UI=console", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_CONFIG_HOME=" + configDir.string()};
}

}  // namespace velmora::importer::testing
