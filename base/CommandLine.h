// The options every program answers the same way: --help, --version and an
// option it does not know. Each program parses its own options and hands
// these three cases here, so their wording and exit status agree.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace velmora {

// Exit status of a command line the program cannot run with.
constexpr int kExitBadUsage = 2;

struct ProgramDescription {
  std::string_view name;   // as the user types it: "velmora-migrate"
  std::string_view usage;  // what --help prints, ending in a new line
};

// Whether argument is one of the options every program answers: "--help",
// "-h" or "--version".
bool IsStandardOption(std::string_view argument);

// "--help" or "-h" prints the usage to out; "--version" prints
// "<name> <version>" to out; both return 0. Any other argument prints
// nothing and returns nullopt.
std::optional<int> AnswerStandardOption(const ProgramDescription& program, std::string_view argument,
                                        std::ostream& out);

// Prints "<name>: unknown option '<option>'" and "Try '<name> --help'." to
// err and returns kExitBadUsage.
int RejectUnknownOption(const ProgramDescription& program, std::string_view option, std::ostream& err);

// Whether argument is written as an option: "--name" or "--name=value".
// "--" alone (the end of the options) is not, nor is anything that starts
// with a single "-" ("-" for standard input, a file named "-x"): the programs'
// options are long ones, -h the only short one, answered above.
bool LooksLikeOption(std::string_view argument);

}  // namespace velmora
