// The velmora-import command: options, the exports named on the command line,
// the files written, the summary printed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::importer {

// Exit statuses.
constexpr int kExitOk = 0;         // every export imported, every file written
constexpr int kExitSomeFailed = 1; // at least one export refused or one file not written
constexpr int kExitUsage = 2;      // bad command line; nothing read or written

// Runs velmora-import with its arguments (without the program name). The
// summary goes to out, refusals and errors to err.
int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace velmora::importer
