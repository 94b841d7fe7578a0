// velmora-render: runs a report file against its data and writes the
// outputs chosen on the command line (see docs/render.md).
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "engine/DateSerial.h"
#include "engine/EngineError.h"
#include "engine/LocaleInfo.h"
#include "render/OutputRuns.h"
#include "render/ParameterInput.h"
#include "render/PasswordInput.h"
#include "render/ProcessLocale.h"
#include "render/RenderOutput.h"

using namespace velmora;
using namespace velmora::engine;
using namespace velmora::render;

namespace {

// Builds the help from the same tables main searches for options, so an output or setting added to
// RenderOutputs or RenderSettings is listed here without a change.
void printUsage(std::ostream& out) {
  out << "Usage: velmora-render [OPTIONS] OUTPUT... REPORT.rpt\n"
         "Runs a report file against its ODBC data and writes the outputs chosen.\n\n"
         "Outputs:\n";
  for (const auto& output : RenderOutputs()) {
    std::string flag = output.option + (output.argumentName.empty() ? "" : " " + output.argumentName);
    // Help texts start 22 characters after the flag begins: --text has 6 characters and gets 16
    // spaces. A flag of 22 or more gets one space, as the unsigned subtraction would wrap around
    // for a longer one.
    out << "  " << flag << std::string(flag.size() < 22 ? 22 - flag.size() : 1, ' ') << output.help << '\n';
  }
  out << "\nOptions:\n";
  for (const auto& setting : RenderSettings()) {
    std::string flag = setting.option + (setting.argumentName.empty() ? "" : " " + setting.argumentName);
    out << "  " << flag << std::string(flag.size() < 22 ? 22 - flag.size() : 1, ' ') << setting.help << '\n';
  }
  out <<
         "  --password-file FILE  read the ODBC password from the first line of FILE\n"
         "                        (else $" << kPasswordVariable << ", else a prompt on the terminal)\n"
         "  --now DATE            run as if the clock showed DATE (yyyy-mm-dd[ hh:mm:ss]),\n"
         "                        for listings that do not change from day to day\n"
         "  --param NAME=VALUE    answer the report's parameter NAME (repeatable); a\n"
         "                        parameter not given is asked for on the terminal\n"
         "  --locale NAME         show values in the locale NAME (for instance de_DE.UTF-8):\n"
         "                        decimal signs, currency, dates; else LC_ALL, LC_NUMERIC,\n"
         "                        LC_TIME, LC_MONETARY, LANG\n"
         "  --per-record-selection  evaluate the selection formula on every record\n"
         "                        instead of passing it to the database\n"
         "  -h, --help            show this help\n"
         "  --version             show the version\n";
}

int usageError(const std::string& message) {
  std::cerr << "velmora-render: " << message << "\nTry 'velmora-render --help'.\n";
  return kExitUsage;
}

}  // namespace

// Reads the options into local variables first, then fills a RenderJob from them, loads the
// report, settles its parameters and hands the job to RunOutputs. Mistakes reported through
// usageError end with kExitUsage before the report is loaded; standard exceptions from the later
// steps end with kExitFailed.
int main(int argc, char** argv) {
  SetProcessLocale();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> localeName;
  std::vector<ChosenOutput> chosen;
  std::map<std::string, std::string> settings;
  std::string passwordFile, reportPath;
  bool passwordFileGiven = false, perRecord = false;
  std::optional<double> now;
  engine::ParameterValues parameters;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, even one starting with a dash, and moves i
    // past it. On the last argument it returns false and leaves into as it was. a still refers to
    // the option itself, since args does not change.
    auto needArgument = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    // Answered as soon as it is reached, so neither a report nor an output is needed, but a
    // mistake earlier on the line is reported first.
    if (IsStandardOption(a)) {
      std::ostringstream usage;
      printUsage(usage);
      return *AnswerStandardOption({"velmora-render", usage.str()}, a, std::cout);
    }
    if (a == "--password-file") {
      if (!needArgument(passwordFile)) return usageError("--password-file needs a file name");
      passwordFileGiven = true;
      continue;
    }
    if (a == "--now") {
      std::string when;
      if (!needArgument(when)) return usageError("--now needs a date");
      now = ParseDateText(when.data(), when.data() + when.size());
      if (!now) return usageError("--now: not a date: " + when);
      continue;
    }
    if (a == "--param") {
      std::string argument;
      if (!needArgument(argument) || !ReadParameterArgument(argument, parameters))
        return usageError("--param needs NAME=VALUE");
      continue;
    }
    if (a == "--locale") {
      std::string name;
      if (!needArgument(name)) return usageError("--locale needs a locale name (for instance de_DE.UTF-8)");
      if (!LocaleInfo::Exists(name)) return usageError("--locale: this system has no locale " + name + " (locale -a lists those it has)");
      localeName = name;
      continue;
    }
    if (a == "--per-record-selection") {
      perRecord = true;
      continue;
    }
    // rfind from position 0 tests for a prefix. The message leaves a out, so a password typed
    // after the equals sign is not repeated on standard error.
    if (a == "--password" || a.rfind("--password=", 0) == 0) {
      return usageError("the password is never taken from the command line; use --password-file or " +
                        std::string(kPasswordVariable));
    }
    const RenderSetting* setting = nullptr;
    // The pointers found here and for outputs below are used after their loops, and chosen keeps
    // the latter until the run, so they must refer to tables that last.
    for (const auto& s : RenderSettings())
      if (s.option == a) setting = &s;
    if (setting) {
      if (setting->argumentName.empty()) {
        settings[a] = "";
        continue;
      }
      if (!needArgument(settings[a])) return usageError(a + " needs " + setting->argumentName);
      continue;
    }
    const RenderOutput* match = nullptr;
    for (const auto& output : RenderOutputs())
      if (output.option == a) match = &output;
    if (match) {
      ChosenOutput c{match, ""};
      if (!match->argumentName.empty() && !needArgument(c.argument))
        return usageError(a + " needs " + match->argumentName);
      // Kept in the order given, and an output named twice is kept twice, whereas a repeated
      // setting overwrites its earlier value.
      chosen.push_back(std::move(c));
      continue;
    }
    // A lone dash is not an option and falls through to be taken as the report path.
    if (a.size() > 1 && a[0] == '-') return RejectUnknownOption({"velmora-render", ""}, a, std::cerr);
    if (!reportPath.empty()) return usageError("only one report file may be given");
    reportPath = a;
  }
  if (reportPath.empty()) return usageError("no report file given");
  if (chosen.empty()) return usageError("no output chosen (for instance --text)");

  try {
    RenderJob job;
    job.reportPath = reportPath;
    job.out = &std::cout;
    job.err = &std::cerr;
    job.settings = settings;
    job.options.pushDownSelection = !perRecord;
    job.options.now = now;
    // Static because the job keeps only its address: the object must outlive this block and
    // whatever uses that pointer during the run.
    static LocaleInfo chosenLocale;
    if (localeName) {
      chosenLocale = LocaleInfo::FromName(*localeName);
      job.options.locale = &chosenLocale;
    }
    // The file wins over the environment variable, which wins over the prompt. A variable that is
    // set but empty still counts as given, since getenv then returns a pointer to an empty string.
    // The prompt is only handed over as a function here, not called.
    if (passwordFileGiven) {
      job.options.password = ReadPasswordFile(passwordFile);
    } else if (const char* fromEnvironment = std::getenv(kPasswordVariable)) {
      job.options.password = fromUtf8(fromEnvironment);
    } else {
      job.options.askPassword = AskPasswordOnTerminal;
    }
    auto report = LoadReport(fromUtf8(reportPath));
    // report keeps ownership and has to live until RunOutputs returns.
    job.report = report.get();
    // Every parameter is answered before the run, as Access asks for them
    // when the report opens; without a terminal the run cannot ask.
    const std::vector<Text> missing =
        AnswerParameters(engine::ReportParameters(*report), parameters, AskParameterOnTerminal);
    if (!missing.empty()) {
      Text names;
      for (const Text& n : missing) names += (names.empty() ? u"" : u", ") + n;
      std::cerr << "velmora-render: " << reportPath << ": no value given for the parameter" << (missing.size() > 1 ? "s " : " ")
                << toUtf8(names) << "; give each with --param NAME=VALUE\n";
      return kExitUsage;
    }
    job.options.parameters = parameters;
    return RunOutputs(job, chosen);
  } catch (const OperationError& e) {
    // Flushed first so that output already buffered comes before the message when both streams go
    // to the same place.
    std::cout.flush();
    std::cerr << "velmora-render: " << reportPath << ": " << e.what() << '\n';
    return kExitFailed;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "velmora-render: " << reportPath << ": " << e.what() << '\n';
    return kExitFailed;
  }
}
