// The command line of velmora-migrate.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::migrate {

constexpr int kExitComplete = 0;     // everything migrated
constexpr int kExitIncomplete = 1;   // done, but the summary lists what was not migrated
constexpr int kExitUsage = 2;        // bad command line
constexpr int kExitFailed = 3;       // the run failed: source unreadable, target refused
constexpr int kExitInterrupted = 130;  // SIGINT

// Runs velmora-migrate with arguments (without the program name): messages
// and the summary on out / err, progress on err when it is a terminal.
int RunMigrateCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                      bool progressOnTerminal);

}  // namespace velmora::migrate
