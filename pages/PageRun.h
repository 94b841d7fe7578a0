// A report run laid out on pages, each handed to a target as its display list.
//
// When the report shows the page count (a formula of it or of a subreport
// names TotalPageCount) or its page footer shows fields, the run is made
// twice: the first pass lays the pages out without drawing, to count them
// and to get the page footer's values; the second draws. Neither pass keeps
// more than the section instance being placed, so memory does not grow with
// the number of pages.
#pragma once

#include <functional>

#include "rpt/ReportModel.h"
#include "engine/ReportRun.h"
#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"

namespace velmora::pages {

// Streams one run of the report into a sink (engine::RunReport, or a test's own stream).
using RunFunction = std::function<void(engine::RunSink& sink)>;

struct PageRunResult {
  int pages = 0;
  int passes = 0;
};

// Whether laying out report needs the counting pass (see above).
bool NeedsCountingPass(const rpt::Report& report);

// Lays out the run(s) and hands every page to target. Throws PagesError
// (no room on the page, the target cannot be written) and whatever run throws.
PageRunResult RenderPages(const rpt::Report& report, const PageGeometry& geometry,
                          const RunFunction& run, PageTarget& target);

// Keeps freed memory in the process instead of handing it back to the
// system after every page: the PDF writer allocates and frees two 10 MiB
// compression buffers per page, and mapping and returning them costs more
// than drawing the page.
// Call once before writing many pages.
void KeepFreedMemory();

// The engine's run with fixed options, so that two passes see the same
// clock: options.now, or when it is unset the engine's clock read once here.
// Warnings go to warn from the first pass only.
RunFunction EngineRun(const rpt::Report& report, engine::RunOptions options,
                      std::function<void(const engine::RunWarning&)> warn);

}  // namespace velmora::pages
