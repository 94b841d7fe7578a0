// The outputs velmora-render can make from a run, as a table: each output
// brings its command-line option, its help line and the function that runs
// the report into it. The table is in RenderOutputs.cpp; an output lives in
// a file of its own in this folder and adds one line there.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ReportRun.h"

namespace velmora::render {

using engine::RunOptions;
using engine::RunWarning;

// What every output gets: the loaded report, the options of the run
// (password resolved), and the two console streams.
struct RenderJob {
  const rpt::Report* report = nullptr;
  std::string reportPath;  // as given on the command line
  RunOptions options;
  std::ostream* out = nullptr;  // standard output
  std::ostream* err = nullptr;  // standard error (warnings, messages)
  // Values of the settings given on the command line, by option ("--paper" -> "A4").
  std::map<std::string, std::string> settings;
};

// An option that changes how outputs are made (--paper, --dpi) rather than
// choosing one; its value reaches every output through RenderJob::settings.
struct RenderSetting {
  std::string option;
  std::string argumentName;
  std::string help;
};

// Every setting, in the order the help lists them.
const std::vector<RenderSetting>& RenderSettings();

// Exit statuses of velmora-render.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;        // the report could not be loaded or run
constexpr int kExitUsage = 2;         // a wrong command line
constexpr int kExitWithWarnings = 3;  // the output is complete but the run warned (#Error, a broken link)

struct RenderOutput {
  // The option that selects the output: "--text", "-o", "--png", ...
  std::string option;
  // Name of the option's argument in the help ("OUT.pdf"), "" when it takes none.
  std::string argumentName;
  std::string help;
  // Runs job into this output; argument is the option's argument ("" when
  // none). Returns the exit status (kExitOk, or kExitWithWarnings when the
  // run warned). May throw OperationError, which the program reports as its
  // message with kExitFailed.
  std::function<int(const RenderJob& job, const std::string& argument)> run;
};

// Every output, in the order the help lists them.
const std::vector<RenderOutput>& RenderOutputs();

// Writes a run warning to err as one line: "velmora-render: warning: SUBJECT: MESSAGE".
void PrintWarning(std::ostream& err, const RunWarning& warning);

}  // namespace velmora::render
