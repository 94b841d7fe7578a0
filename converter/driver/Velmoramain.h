// Module Velmoramain: startup of the converter program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "converter/core/ConversionContext.h"
#include "designer/ReportDesigner.h"

namespace velmora {

// The ProgID the designer application is created from.
constexpr const char16_t* kDesignerProgId = u"CrystalRunTime.Application";

// What differs between the program variants, and what tests replace.
struct StartupOptions {
  designer::Generation generation = designer::Generation::V11;
  Text odbcDriverDll = u"crdb_odbc.dll";
  // Creates the designer application; an empty factory means the designer
  // is not installed.
  designer::DesignerFactory designerFactory;
  HandlerTable handlers;
  // The signal that asked the run to stop, or 0 (see ConversionContext).
  std::function<int()> interruption;
  // Save each report on a second thread while the next layout is converted
  // (see ConversionContext::saveInBackground).
  bool saveInBackground = false;
};

// Exit statuses. 0: every report of the list was saved and no error was
// logged (an attachment failure cleared by the login retry does not count).
constexpr int kExitSuccess = 0;
// A report was not saved or logged an error, or the designer is missing.
constexpr int kExitReportsFailed = 1;
// The conversion log could not be created (nothing was converted and no
// input was touched).
constexpr int kExitLogNotCreated = 2;
// The argument names no list, or the list could not be opened.
constexpr int kExitInvalidArgument = 3;
// Interrupted by a signal: 128 + the signal's number (130 SIGINT, 143
// SIGTERM), as a shell reports a program the signal ended.
constexpr int kExitSignalBase = 128;

// The program's argument text: its arguments joined by single spaces.
Text ArgumentText(const std::vector<std::string>& arguments);

// Creates the designer application from kDesignerProgId through factory and
// keeps it in ctx. False (never an exception) when none was obtained.
bool IsDesignerInstalled(ConversionContext& ctx, const designer::DesignerFactory& factory);

// The startup procedure: designer check ("Setup Issue" box), argument check
// ("Invalid command-line argument" box), status window (the window platform
// pauses there so that it can be seen; the console does not), the run over
// the list, then the summary line. Returns the exit status (the constants
// above) once the platform's FinishRun returns.
int Velmoramain(PlatformServices& platform, const Text& argumentText, StartupOptions options);

}  // namespace velmora
