// The converter program. Built three times (velmora85, velmora9, velmora11)
// from this file; the variants differ only in the designer generation and
// the name of the designer's ODBC driver, given as compile definitions.
#include <iostream>
#include <string>
#include <vector>

#include "converter/driver/Velmoramain.h"
#include <unistd.h>

#include "base/CommandLine.h"
#include "converter/handlers/StandardHandlers.h"
#include "converter/platform/ConsolePlatform.h"
#include "converter/platform/Interrupts.h"
#include "converter/platform/UiMode.h"
#include "designer/inhouse/Application.h"

#ifdef VELMORA_HAVE_QT
#include <QApplication>

#include "converter/platform/qt/QtPlatform.h"
#endif

#ifndef VELMORA_GENERATION
#define VELMORA_GENERATION V11
#endif
#ifndef VELMORA_ODBC_DRIVER_DLL
#define VELMORA_ODBC_DRIVER_DLL u"crdb_odbc.dll"
#endif
#ifndef VELMORA_PROGRAM_NAME
#define VELMORA_PROGRAM_NAME "velmora11"
#endif
namespace {

#ifdef VELMORA_HAVE_QT
constexpr bool kBuiltWithQt = true;
#else
constexpr bool kBuiltWithQt = false;
#endif

constexpr char kUsage[] =
    "Usage: " VELMORA_PROGRAM_NAME " REPORT-LIST-FILE\n"
    "Converts the Access report layouts (.lyt) named in REPORT-LIST-FILE, one path\n"
    "a line, into report files (.rpt) in the folder of the list, and writes the\n"
    "log ReportConversion.txt there. Every argument is joined by single spaces\n"
    "into the list's path.\n"
    "\n"
    "The inputs are deleted after the run unless Calverin.ini ($XDG_CONFIG_HOME,\n"
    "~/.config or /etc) holds LeaveLyt=yes in its [Calverin] section.\n"
    "VELMORA_UI=console runs without windows.\n"
    "\n"
    "Exit status: 0 every report saved and no error logged; 1 a report not saved\n"
    "or an error logged; 2 the log could not be created, or an unknown option;\n"
    "3 an invalid argument or a list that cannot be opened; 130/143 stopped by\n"
    "SIGINT/SIGTERM.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

const velmora::ProgramDescription kProgram{VELMORA_PROGRAM_NAME, kUsage};

velmora::StartupOptions programOptions() {
  velmora::StartupOptions options;
  options.generation = velmora::designer::Generation::VELMORA_GENERATION;
  options.odbcDriverDll = VELMORA_ODBC_DRIVER_DLL;
  options.designerFactory = velmora::designer::CreateInHouseDesigner;
  options.handlers = velmora::StandardHandlers();
  options.interruption = velmora::InterruptSignal;
  // The in-house designer's reports share nothing changeable once built, so
  // they can be written while the next one is made.
  options.saveInBackground = true;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Only a first argument is read as an option; the others are parts of the
  // list's path, as is a first one that starts with a single "-".
  if (!arguments.empty()) {
    if (auto status = velmora::AnswerStandardOption(kProgram, arguments[0], std::cout)) return *status;
    if (velmora::LooksLikeOption(arguments[0])) return velmora::RejectUnknownOption(kProgram, arguments[0], std::cerr);
  }
  const velmora::Text argumentText = velmora::ArgumentText(arguments);
  // SIGINT and SIGTERM stop the run between two reports (exit 130 / 143);
  // once the run is over they end the program as usual.
  velmora::DeferInterrupts();
  struct RestoreSignals {
    ~RestoreSignals() { velmora::EndDeferringInterrupts(); }
  } restore;

#ifdef VELMORA_HAVE_QT
  if (velmora::ChooseUiMode(kBuiltWithQt) == velmora::UiMode::Window) {
    QApplication application(argc, argv);
    velmora::QtPlatform platform;
    return velmora::Velmoramain(platform, argumentText, programOptions());
  }
#endif
  velmora::ConsolePlatform platform(std::cout, std::cerr, 0, ::isatty(2) == 1);
  return velmora::Velmoramain(platform, argumentText, programOptions());
}
