// One conversion run over a report list: settings, log, defaults, every
// listed file in turn, deletion of the inputs, completion.
#include <exception>

#include "converter/core/FailureSteps.h"
#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/DocumentOpener.h"
#include "converter/platform/FileAccess.h"
#include "converter/platform/IniSettings.h"

namespace velmora {

namespace {

constexpr const char16_t* kLogFileName = u"ReportConversion.txt";

// Logs a failure that escaped the conversion of one file, so a file that
// was not converted (and may be deleted next) is never passed over in
// silence.
void logEscapedFailure(ConversionContext& ctx, const Text& path, const Text& description) {
  LogError(ctx, u"Unable to read report file: " + path + u" -- " + description);
}

void convertOneFile(ConversionContext& ctx, const Text& path) {
  try {
    ConvertLytReport(ctx, path);
  } catch (const OperationError& e) {
    logEscapedFailure(ctx, path, e.description());
  } catch (const std::exception& e) {
    logEscapedFailure(ctx, path, FailureDescription(e));
  }
}

void deleteQuietly(const Text& path) {
  try {
    DeleteInputFile(path);
  } catch (const std::exception&) {
    // A file already gone, a folder or a protected file stays as it is.
  }
}

}  // namespace

Text SignalName(int signal) {
  switch (signal) {
    case 2:
      return u"SIGINT";
    case 15:
      return u"SIGTERM";
    default:
      return u"signal " + NumberText(signal);
  }
}

Text OutputFolderOf(const Text& listPath) {
  const std::size_t last = listPath.find_last_of(u"\\/");
  return last == Text::npos ? Text() : listPath.substr(0, last + 1);
}

void LoadDefaultProperties(ConversionContext& ctx) {
  static const char16_t* const kDefaults[][2] = {
      {u"Visible", u"True"},        {u"FontName", u"Arial"},       {u"FontSize", u"8"},
      {u"FontWeight", u"400"},      {u"FontBold", u"0"},           {u"FontItalic", u"0"},
      {u"FontUnderline", u"0"},     {u"BackStyle", u"0"},          {u"BackColor", u"16777215"},
      {u"ForeColor", u"0"},         {u"SpecialEffect", u"0"},      {u"BorderStyle", u"0"},
      {u"BorderColor", u"0"},       {u"BorderWidth", u"0"},        {u"BorderLineStyle", u"0"},
      {u"TextFontCharSet", u"0"},   {u"TextAlign", u"0"},          {u"LeftMargin", u"0"},
      {u"TopMargin", u"0"},         {u"RightMargin", u"0"},        {u"BottomMargin", u"0"},
      {u"LineSpacing", u"0"},
  };
  PropertySet defaults;
  for (const auto& entry : kDefaults) defaults.add(entry[0], entry[1]);
  ctx.defaultProperties = std::move(defaults);
}

RunResult ConvertLytReportList(ConversionContext& ctx, const Text& listPath) {
  const bool deleteInputs = !equalsIgnoreCase(GetIniSetting(u"Calverin", u"LeaveLyt", u""), u"yes");
  ctx.outputFolder = OutputFolderOf(listPath);

  const Text logPath = ctx.outputFolder + kLogFileName;
  try {
    ctx.log.Open(logPath);
  } catch (const OperationError& e) {
    if (ctx.platform != nullptr) {
      ctx.platform->ShowMessageBox(u"Unable to create the conversion log: " + logPath + u" -- " +
                                       e.description() + u"\r\nNo report was converted.",
                                   u"Unable to create conversion log");
    }
    return RunResult::LogNotCreated;
  }

  LogStatus(ctx, u"Creating Crystal Report files...\r\nReport list: " + listPath);
  LoadDefaultProperties(ctx);

  Text listContent;
  try {
    listContent = ReadInputFile(listPath);
  } catch (const OperationError& e) {
    LogStatus(ctx, u"Unable of open report list: " + listPath + u" -- " + e.description());
    return RunResult::ListNotOpened;
  }

  int total = 0;
  for (LineReader counter(listContent); !counter.AtEnd(); counter.ReadLine()) ++total;

  LineReader list(std::move(listContent));
  while (!list.AtEnd()) {
    if (const int signal = ctx.interruption ? ctx.interruption() : 0) {
      // Stopped between two layouts: the one before was saved or abandoned,
      // and nothing not yet converted is deleted, the list included.
      LogStatus(ctx, u"Report conversion interrupted by " + SignalName(signal) + u" after " +
                         NumberText(ctx.tally.layoutsHandled) + u" of " + NumberText(total) +
                         u" report files; the rest were not converted and nothing more was deleted.");
      ctx.log.Close();
      return RunResult::Interrupted;
    }
    const Text path = list.ReadLine();
    if (ctx.platform != nullptr) ctx.platform->ShowProgress(ctx.tally.layoutsHandled + 1, total);
    const RunTally before = ctx.tally;
    convertOneFile(ctx, path);
    ++ctx.tally.layoutsHandled;
    const bool loggedErrors = ctx.tally.errorsLogged != before.errorsLogged;
    if (loggedErrors) ++ctx.tally.layoutsWithErrors;
    if (loggedErrors || ctx.tally.reportsSaved == before.reportsSaved) ++ctx.tally.layoutsFailed;
    if (deleteInputs) deleteQuietly(path);
  }
  if (deleteInputs) deleteQuietly(listPath);

  LogStatus(ctx, u"Report Conversion Completed.");
  ctx.log.Close();
  if (ctx.platform != nullptr) OpenDocument(*ctx.platform, logPath, u"");
  return RunResult::Completed;
}

}  // namespace velmora
