// ConversionContext: the process-wide state of one conversion run, shared by
// the conversion driver and the report builder.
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

struct ConversionContext {
  // Build variant: designer generation and the designer's ODBC driver name.
  designer::Generation generation = designer::Generation::V11;
  Text odbcDriverDll = u"crdb_odbc.dll";

  // Platform (status window, message boxes, login form, pause); not owned.
  PlatformServices* platform = nullptr;

  std::unique_ptr<designer::DesignerApplication> designerApplication;
  std::unique_ptr<designer::DesignerReport> currentReport;
  Text reportName;                              // from the report block's Begin line
  std::optional<PropertySet> reportProperties;  // cleared by ApplySelectionAndSort
  Text currentSection = u"D";                   // short name of the latest section block
  Text currentTable;                            // table named in messages
  Text outputFolder;                            // folder of the report list, with separator

  ConversionLog log;
  // While set, LogStatus keeps its messages here instead of writing them;
  // the run writes them out later, in order.
  std::optional<std::vector<Text>> heldMessages;

  // Whether the run saves each layout's report on a second thread while the
  // next layout is converted (the designer's reports must allow it).
  bool saveInBackground = false;
  // The queue the end-of-file save hands reports to while a run saves in
  // the background; null otherwise. Owned by the run.
  SaveQueue* saveQueue = nullptr;

  // ODBC credentials entered on the login form; the password is never
  // written to the log, shown or saved.
  Text odbcUserId;
  Text odbcPassword;
  bool loginShown = false;

  PropertySet defaultProperties;
  ControlQueue controlQueue;
  KeyedList<Text> columnMap;
  KeyedList<Text> formulaMap;
  std::int16_t formulaCounter = 1;
  // The control whose creator is running (null between controls); messages
  // of the operations it calls name it.
  const PropertySet* currentControl = nullptr;

  HandlerTable handlers;

  RunTally tally;
  // The signal that asked the run to stop (SIGINT, SIGTERM), or 0; checked
  // between layouts. None: never interrupted.
  std::function<int()> interruption;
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
