#include "converter/platform/DocumentOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "converter/core/PlatformServices.h"
#include "converter/platform/FileAccess.h"

extern char** environ;

namespace velmora {

OpenOutcome RunOpenerProgram(const std::string& program, const std::vector<std::string>& arguments,
                             int waitMilliseconds) {
  std::vector<std::string> argvStrings;
  argvStrings.push_back(program);
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The opener gets no input; its own messages go where ours go.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int started = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return OpenOutcome::NoAssociation;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (!WIFEXITED(status)) return OpenOutcome::OtherFailure;
      switch (WEXITSTATUS(status)) {
        case 0: return OpenOutcome::Opened;
        case 2: return OpenOutcome::FileNotFound;
        case 3: return OpenOutcome::NoAssociation;
        case 127: return OpenOutcome::NoAssociation;  // the opener could not run its helper
        default: return OpenOutcome::OtherFailure;
      }
    }
    if (done < 0) return OpenOutcome::OtherFailure;
    if (std::chrono::steady_clock::now() >= deadline) return OpenOutcome::Opened;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

OpenOutcome XdgOpen(const Text& file, const Text& parameters) {
  std::string native;
  try {
    native = NativePath(file);
  } catch (const std::exception&) {
    return OpenOutcome::FileNotFound;
  }
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return OpenOutcome::FileNotFound;
  std::vector<std::string> arguments{native};
  if (!parameters.empty()) arguments.push_back(toUtf8(parameters));
  return RunOpenerProgram("xdg-open", arguments);
}

Text OpenFailureText(OpenOutcome outcome, const Text& file) {
  switch (outcome) {
    case OpenOutcome::FileNotFound:
      return u"The file '" + file + u"' was not found.";
    case OpenOutcome::NoAssociation: {
      // The file type is what follows the first "." of the file's own name.
      const std::size_t slash = file.find_last_of(u"/\\");
      const std::size_t nameStart = slash == Text::npos ? 0 : slash + 1;
      const std::size_t dot = file.find(u'.', nameStart);
      const Text type = dot == Text::npos ? Text() : file.substr(dot + 1);
      return u"You must have a browser associated with the file type: " + type +
             u"\r\nChoose Options from the View menu of the Windows Explorer \r\n"
             u"then the File Types tab to create an association.";
    }
    case OpenOutcome::Opened:
    case OpenOutcome::OtherFailure:
      break;
  }
  return Text();
}

void OpenDocument(PlatformServices& platform, const Text& file, const Text& parameters,
                  const DocumentOpener& opener) {
  if (!platform.CanOpenDocuments()) return;
  OpenOutcome outcome = OpenOutcome::OtherFailure;
  try {
    outcome = opener(file, parameters);
  } catch (const std::exception&) {
    outcome = OpenOutcome::OtherFailure;
  }
  if (outcome == OpenOutcome::Opened) return;
  platform.ShowMessageBox(OpenFailureText(outcome, file), u"Unable to open Help File: " + file);
}

}  // namespace velmora
