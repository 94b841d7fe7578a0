// OpenDocument: shows a finished file (the conversion log) to the user with
// the desktop's associated application, through xdg-open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Text.h"

namespace velmora {

class PlatformServices;

enum class OpenOutcome {
  Opened,
  FileNotFound,   // the file does not exist
  NoAssociation,  // no application (or no opener at all) for the file type
  OtherFailure,
};

// Starts the opener for a file and reports how it went.
using DocumentOpener = std::function<OpenOutcome(const Text& file, const Text& parameters)>;

// Runs program with the argument list (no shell; each argument passed as
// is) and maps its result: exit status 0 -> Opened, 2 -> FileNotFound,
// 3 -> NoAssociation, a program that cannot be started -> NoAssociation,
// anything else -> OtherFailure. A program still running after
// waitMilliseconds is taken as Opened (it is showing the file) and left
// running.
OpenOutcome RunOpenerProgram(const std::string& program, const std::vector<std::string>& arguments,
                             int waitMilliseconds = 10000);

// The desktop opener: a missing file is FileNotFound without starting
// anything; otherwise "xdg-open" with the file (and the parameters, when not
// empty, as one further argument).
OpenOutcome XdgOpen(const Text& file, const Text& parameters);

// Message text for a failed open of file ("" for OtherFailure).
Text OpenFailureText(OpenOutcome outcome, const Text& file);

// Asks the desktop to open file. Does nothing when the platform cannot show
// documents (no display). On failure shows a message box with
// OpenFailureText and the title "Unable to open Help File: " + file.
void OpenDocument(PlatformServices& platform, const Text& file, const Text& parameters,
                  const DocumentOpener& opener = XdgOpen);

}  // namespace velmora
