// Module ConvertLytReports: one conversion run over a report list, the
// reading of report definition files (.lyt, cut into blocks by
// access/LayoutTextReader.h) into property sets and the dispatch of their
// blocks.
#pragma once

#include <exception>
#include <vector>

#include "access/LayoutTextReader.h"
#include "access/LineReader.h"
#include "converter/core/ConversionContext.h"

namespace velmora {

// How a run over a report list ended.
enum class RunResult {
  Completed,       // every line handled, "Report Conversion Completed." logged
  ListNotOpened,   // the list could not be opened (logged)
  LogNotCreated,   // the conversion log could not be created; nothing done
  Interrupted,     // a signal stopped the run between two layouts (logged)
};

// "SIGINT", "SIGTERM", or "signal <n>".
Text SignalName(int signal);

// The folder of the list path, up to and including its last "\" or "/";
// empty when there is none.
Text OutputFolderOf(const Text& listPath);

// Replaces ctx.defaultProperties with the converter's defaults of missing
// properties (access/Properties.h), in the order the table lists them.
void LoadDefaultProperties(ConversionContext& ctx);

// One conversion run: reads the LeaveLyt setting, opens the log
// ReportConversion.txt in the list's folder, converts every file the list
// names and deletes the inputs unless LeaveLyt is "yes" (any case), then
// logs the completion and shows the log. When the log cannot be created a
// message box says so and nothing else happens. Before each layout the
// progress is shown and ctx.interruption asked: when it names a signal the
// run stops there, logs so as its last line and deletes nothing more (the
// list included). ctx.tally counts what was saved and what failed.
RunResult ConvertLytReportList(ConversionContext& ctx, const Text& listPath);

// Converts one report definition file: reads its blocks and dispatches
// them, then creates the queued controls, applies selection and sorting and
// saves the report. A file that cannot be opened is logged. A failure of
// the reader itself (a continuation marker on the last line, a value of a
// single double quote) is thrown to the caller, and the remaining steps of
// the file are skipped.
void ConvertLytReport(ConversionContext& ctx, const Text& path);

// A layout file cut into its blocks, in file order.
struct ParsedLayout {
  struct Block {
    Text kind;  // "Report", "Section", "TextBox", ...
    Text name;  // from the Begin line
    PropertySet properties;
  };
  std::vector<Block> blocks;
  // A failure of the reader after the blocks (a continuation marker on the
  // last line, a value of a single double quote); null when there is none.
  std::exception_ptr failure;
};

// Builds the blocks' property sets from a layout cut into blocks of views
// (access::ScanLayout): the two halves can run on different threads, so
// that the sets' many small allocations are made on the thread that uses
// and frees them. A failure of the reading is kept in failure.
// ParseLayout(content) is BuildLayout(access::ScanLayout(content)).
ParsedLayout ParseLayout(Text content);
ParsedLayout BuildLayout(access::ScannedLayout scanned);

// ConvertLytReport for a layout already read and cut into blocks: dispatches
// the blocks, then rethrows the reader's failure if there is one, else
// creates the queued controls, applies selection and sorting and saves.
void ConvertParsedLayout(ConversionContext& ctx, ParsedLayout layout);

// Reads the property lines that follow a block start into a PropertySet.
// On return currentLine holds the block start or block end that stopped
// the block, or the last line read when the file ended.
PropertySet ReadPropertyBlock(access::LineReader& file, Text& currentLine);

// Hands one block on: "Report", "Section" and "Group" to their handlers at
// once; any other kind is stamped with "Name", "Type" and "Section" and
// queued. A failure is logged as a "CreateCrObject" report-object error and
// the block is dropped.
void CreateCrObject(ConversionContext& ctx, const Text& kind, const Text& name,
                    PropertySet properties);

// Creates the queued controls in file order.
void CreateQueuedControls(ConversionContext& ctx);

// Finds the control's section in the current report (its own section, else
// CurrentSection) and calls the creator registered for kind. Failures are
// passed over without a message.
void CreateCrControl(ConversionContext& ctx, const Text& kind, const Text& sectionName,
                     const PropertySet& properties);

}  // namespace velmora
