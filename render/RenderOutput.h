// The outputs velmora-render can make from a run, as a table: each output
// brings its command-line option, its help line and the function that runs
// the report into it. The table is in RenderOutputs.cpp; an output lives in
// a file of its own in this folder and adds one line there.
//
// Outputs that only listen to the run's stream (the text listing, CSV) are
// streamed outputs: they do not run the report themselves, so several of
// them and one page output share one run (OutputRuns.h).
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
  // Values of the settings given on the command line, by option ("--paper"
  // -> "A4"); a setting that takes no value ("--pdf-a") maps to "".
  std::map<std::string, std::string> settings;
  // When set, an output that carries riders (RenderOutput::carriesRiders)
  // streams its first run into this sink too, alongside its own.
  engine::RunSink* riders = nullptr;
};

// An option that changes how outputs are made (--paper, --dpi) rather than
// choosing one; its value reaches every output through RenderJob::settings.
struct RenderSetting {
  std::string option;
  // Name of the value in the help ("SIZE"); "" for a setting that takes none.
  std::string argumentName;
  std::string help;
};

// Every setting, in the order the help lists them (RenderOutputs.cpp).
const std::vector<RenderSetting>& RenderSettings();

// Exit statuses of velmora-render.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;        // the report could not be loaded or run
constexpr int kExitUsage = 2;         // a wrong command line
constexpr int kExitWithWarnings = 3;  // the output is complete but the run warned (#Error, a broken link)

// A streamed output, made for one run: its sink receives the run's stream;
// Finish completes it when the run has ended without an error. Destroyed
// unfinished (the run failed), it leaves nothing behind.
class StreamedOutput {
 public:
  virtual ~StreamedOutput() = default;
  // Where the run is streamed. Warnings are not its business: the program
  // prints them once per run.
  virtual engine::RunSink& Sink() = 0;
  // Writes the output's end and puts its file into place. May throw OperationError.
  virtual void Finish() = 0;
};

struct RenderOutput {
  // The option that selects the output: "--text", "-o", "--png", ...
  std::string option;
  // Name of the option's argument in the help ("OUT.pdf"), "" when it takes none.
  std::string argumentName;
  std::string help;
  // Runs job into this output; argument is the option's argument ("" when
  // none). Returns the exit status (kExitOk, or kExitWithWarnings when the
  // run warned). May throw OperationError, which the program reports as its
  // message with kExitFailed. Set by outputs that run the report themselves
  // (the page outputs).
  std::function<int(const RenderJob& job, const std::string& argument)> run;
  // Set instead of run by streamed outputs: opens the output (its file) for
  // one run. May throw OperationError (a bad path, a bad setting).
  std::function<std::unique_ptr<StreamedOutput>(const RenderJob& job, const std::string& argument)> open;
  // Whether run feeds job.riders from its first run of the report.
  bool carriesRiders = false;
};

// Every output, in the order the help lists them.
const std::vector<RenderOutput>& RenderOutputs();

// Writes a run warning to err as one line: "velmora-render: warning: SUBJECT: MESSAGE".
void PrintWarning(std::ostream& err, const RunWarning& warning);

}  // namespace velmora::render
