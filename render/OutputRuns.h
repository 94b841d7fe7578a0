// Makes the outputs chosen on the command line with as few runs of the
// report as they allow.
//
// The streamed outputs (text listing, CSV) are opened first, so a bad path
// or setting stops the program before anything runs. They share one run:
// the first run of the first page output that carries riders (-o, --png),
// else a run of their own. Every other page output runs the report itself
// (the page layout drives its run, once or twice, and two layouts cannot
// take turns on one stream); the preview runs it whenever it redraws.
#pragma once

#include <string>
#include <vector>

#include "render/RenderOutput.h"

namespace velmora::render {

struct ChosenOutput {
  const RenderOutput* output = nullptr;
  std::string argument;
};

// Runs report for every output of chosen, in their order (streamed outputs
// finish after the run that feeds them). Returns kExitOk, or
// kExitWithWarnings when a run warned. Throws what the outputs and the run throw.
int RunOutputs(const RenderJob& job, const std::vector<ChosenOutput>& chosen);

}  // namespace velmora::render
