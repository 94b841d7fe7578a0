// Module Velmoramain: startup of the converter program.
#pragma once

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
};

// Exit status when the conversion log could not be created (nothing was
// converted and no input was touched).
constexpr int kExitLogNotCreated = 2;

// The program's argument text: its arguments joined by single spaces.
Text ArgumentText(const std::vector<std::string>& arguments);

// Creates the designer application from kDesignerProgId through factory and
// keeps it in ctx. False (never an exception) when none was obtained.
bool IsDesignerInstalled(ConversionContext& ctx, const designer::DesignerFactory& factory);

// The startup procedure: designer check ("Setup Issue" box), argument check
// ("Invalid command-line argument" box), status window (the window platform
// pauses there so that it can be seen; the console does not) and the run
// over the list. Returns the exit status: 0 after a message box or
// a run (once the platform's FinishRun returns), kExitLogNotCreated when the
// log could not be created.
int Velmoramain(PlatformServices& platform, const Text& argumentText, StartupOptions options);

}  // namespace velmora
