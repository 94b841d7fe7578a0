/*
 * Answers the options common to all programs by writing to the stream the caller passes and
 * returning an exit status, leaving it to the caller to end the program.
 */
#include "base/CommandLine.h"

#include "base/Version.h"

namespace velmora {

// Accepts the same three spellings that AnswerStandardOption answers; the two lists must be
// changed together.
bool IsStandardOption(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "--version";
}

std::optional<int> AnswerStandardOption(const ProgramDescription& program, std::string_view argument,
                                        std::ostream& out) {
  if (argument == "--help" || argument == "-h") {
    out << program.usage;
    return 0;
  }
  if (argument == "--version") {
    out << program.name << ' ' << kVersion << '\n';
    return 0;
  }
  return std::nullopt;
}

int RejectUnknownOption(const ProgramDescription& program, std::string_view option, std::ostream& err) {
  err << program.name << ": unknown option '" << option << "'\n"
      << "Try '" << program.name << " --help'.\n";
  return kExitBadUsage;
}

bool LooksLikeOption(std::string_view argument) {
  return argument.size() > 2 && argument.substr(0, 2) == "--";
}

}  // namespace velmora
