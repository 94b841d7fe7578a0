/*
 * Opens the streamed outputs, picks the first chosen output able to carry them, and then runs the
 * others in order. The streamed outputs receive the report once, from the carrier's run or from a
 * run made here, and are finished right after it.
 */
#include "render/OutputRuns.h"

#include <memory>

#include "render/FanOutSink.h"

namespace velmora::render {

int RunOutputs(const RenderJob& job, const std::vector<ChosenOutput>& chosen) {
  std::vector<std::unique_ptr<StreamedOutput>> streamed;
  std::vector<engine::RunSink*> sinks;
  const ChosenOutput* carrier = nullptr;
  for (const auto& c : chosen) {
    if (c.output->open) {
      streamed.push_back(c.output->open(job, c.argument));
      sinks.push_back(&streamed.back()->Sink());
    } else if (c.output->carriesRiders && !carrier) {
      carrier = &c;
    }
  }
  int status = kExitOk;
  // Keeps the first status that is not kExitOk; later ones do not replace it.
  auto merge = [&status](int s) {
    if (s != kExitOk && status == kExitOk) status = s;
  };
  auto finishStreamed = [&streamed] {
    for (auto& s : streamed) s->Finish();
    streamed.clear();
  };
  // The streamed outputs' sinks; the carrier prints the warnings of its run.
  FanOutSink riders(sinks);
  // With no carrier the streamed outputs get their own run, ahead of every other output, and its
  // warnings are printed and counted here.
  if (!streamed.empty() && !carrier) {
    int warnings = 0;
    FanOutSink run(sinks, [&job, &warnings](const RunWarning& w) {
      PrintWarning(*job.err, w);
      ++warnings;
    });
    engine::RunReport(*job.report, job.options, run);
    finishStreamed();
    merge(warnings ? kExitWithWarnings : kExitOk);
  }
  for (const auto& c : chosen) {
    if (!c.output->run) continue;
    if (&c == carrier && !streamed.empty()) {
      // job is const and shared with the other outputs, so only this copy gets the riders.
      RenderJob carried = job;
      carried.riders = &riders;
      merge(c.output->run(carried, c.argument));
      finishStreamed();
    } else {
      merge(c.output->run(job, c.argument));
    }
  }
  return status;
}

}  // namespace velmora::render
