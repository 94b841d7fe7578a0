// ConversionContext: the process-wide state of one conversion run, shared by
// the conversion driver and the report builder: its settings, the run's state
// and the state of the report being made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "converter/core/ControlQueue.h"
#include "converter/core/ConversionLog.h"
#include "converter/core/HandlerTable.h"
#include "converter/core/PlatformServices.h"
#include "converter/core/RunHints.h"
#include "designer/ReportDesigner.h"
#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// What a run has done so far, for its exit status and its summary line.
struct RunTally {
  int reportsSaved = 0;
  // Error messages logged. An attachment failure cleared by the login retry
  // is not one of them.
  int errorsLogged = 0;
  int layoutsHandled = 0;
  // Layouts that logged at least one error.
  int layoutsWithErrors = 0;
  // Layouts that saved no report or logged an error.
  int layoutsFailed = 0;
};

class SaveQueue;

// What the program and the start of the run fix: the same for every layout.
struct ConversionSettings {
  // Build variant: designer generation and the designer's ODBC driver name.
  designer::Generation generation = designer::Generation::V11;
  Text odbcDriverDll = u"crdb_odbc.dll";

  // Platform (status window, message boxes, login form, pause); not owned.
  PlatformServices* platform = nullptr;

  // Whether the run saves each layout's report on a second thread while the
  // next layout is converted (the designer's reports must allow it).
  bool saveInBackground = false;

  HandlerTable handlers;

  // The signal that asked the run to stop (SIGINT, SIGTERM), or 0; checked
  // between layouts. None: never interrupted.
  std::function<int()> interruption;

  Text outputFolder;              // folder of the report list, with separator
  PropertySet defaultProperties;  // what a control's missing property reads
};

// What the run carries from one layout to the next.
struct RunState {
  std::unique_ptr<designer::DesignerApplication> designerApplication;

  ConversionLog log;
  // While set, LogStatus keeps its messages here instead of writing them;
  // the run writes them out later, in order.
  std::optional<std::vector<Text>> heldMessages;

  // The queue the end-of-file save hands reports to while a run saves in
  // the background; null otherwise. Owned by the run.
  SaveQueue* saveQueue = nullptr;

  // ODBC credentials entered on the login form; the password is never
  // written to the log, shown or saved.
  Text odbcUserId;
  Text odbcPassword;
  bool loginShown = false;

  RunTally tally;
  // What the user can do about the failed reports, for the console.
  std::vector<ReportHint> hints;
};

// The layout being converted and the report made from it.
struct ReportState {
  std::unique_ptr<designer::DesignerReport> currentReport;
  Text reportName;                              // from the report block's Begin line
  std::optional<PropertySet> reportProperties;  // cleared by ApplySelectionAndSort
  Text currentSection = u"D";                   // short name of the latest section block
  Text currentTable;                            // table named in messages
  // The WHERE of a SELECT record source whose tables and select list are
  // attached: it joins the record selection (ApplySelectionAndSort).
  Text recordSourceWhere;
  Text dataSource;                              // the report's ODBC data source name

  ControlQueue controlQueue;
  KeyedList<Text> columnMap;
  KeyedList<Text> formulaMap;
  std::int16_t formulaCounter = 1;
  // The control whose creator is running (null between controls); messages
  // of the operations it calls name it.
  const PropertySet* currentControl = nullptr;
};

// The state of one conversion run, shared by the conversion driver and the
// report builder, in three parts: the settings, the run's state and the
// report's. Code names the part it reads (ctx.Settings().platform,
// ctx.Run().log, ctx.Report().currentReport); a function that needs one
// part only takes that part. The members are also reachable directly
// (ctx.currentReport) for code written before the parts.
struct ConversionContext : ConversionSettings, RunState, ReportState {
  ConversionSettings& Settings() { return *this; }
  const ConversionSettings& Settings() const { return *this; }
  RunState& Run() { return *this; }
  const RunState& Run() const { return *this; }
  ReportState& Report() { return *this; }
  const ReportState& Report() const { return *this; }
};

// Writes an error message with LogStatus and counts it in ctx.tally.
void LogError(ConversionContext& ctx, const Text& message);

// Writes one message to the log and the status label. On a failure the rest
// is skipped and, when the failure has a description, a message box shows
// "Error: " + number + " " + description titled "Error while logging message".
// While ctx.heldMessages is set the message is only kept there.
void LogStatus(ConversionContext& ctx, const Text& message);

// "  error: " + description + CR LF + "    " + operation +
// " for Report object: " + report name + ("." + objectName when not empty).
// Failures are ignored.
void LogReportObjectError(ConversionContext& ctx, const Text& description, const Text& operation,
                          const Text& objectName);

// Decimal text of a signed number, as messages show error numbers.
Text NumberText(std::int64_t value);

}  // namespace velmora
