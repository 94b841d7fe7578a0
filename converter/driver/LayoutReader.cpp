// Reading of report definition files (.lyt): a header line, then "Begin" /
// "End" blocks of "Name = Value" property lines. Nesting is not tracked:
// every block start opens a block of its own, and property lines that follow
// a nested block's end belong to no block.
#include <cstdint>

#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/FileAccess.h"
#include "sql/TextScan.h"

namespace velmora {

namespace {

constexpr TextView kBlanks = u"";      // NextToken: every code of 32 or less
constexpr TextView kLineEnd = u"\r";   // NextToken: the value runs to the end

bool isBlockBoundary(const Text& token) {
  return equalsIgnoreCase(token, u"Begin") || equalsIgnoreCase(token, u"End");
}

bool endsWithContinuation(const Text& line) {
  return line.size() >= 2 && line[line.size() - 2] == u' ' && line.back() == u'_';
}

}  // namespace

PropertySet ReadPropertyBlock(LineReader& file, Text& currentLine) {
  PropertySet properties;
  while (!file.AtEnd()) {
    currentLine = file.ReadLine();
    Text line = trimSpaces(currentLine);
    if (line.empty()) continue;
    if (endsWithContinuation(line)) {
      // The underscore goes, the blank before it stays, and the next line is
      // joined exactly as read.
      line.pop_back();
      line += file.ReadLine();
    }
    currentLine = line;

    std::int16_t position = 1;
    const Text name = NextToken(line, position, kBlanks);
    if (isBlockBoundary(name)) return properties;
    NextToken(line, position, kBlanks);  // the separator, never examined
    const Text value = position > 0 ? NextToken(line, position, kLineEnd) : Text();
    const Text unquoted = Unquote(value);
    if (!properties.contains(name)) properties.add(name, unquoted);
  }
  return properties;
}

void ConvertLytReport(ConversionContext& ctx, const Text& path) {
  Text content;
  try {
    content = ReadInputFile(path);
  } catch (const OperationError& e) {
    LogError(ctx, u"Unable of open report file: " + path + u" -- " + e.description());
    return;
  }

  ctx.currentSection = Text(u"D");
  LineReader file(std::move(content));
  file.ReadLine();  // the header, whatever it holds

  Text line;
  bool pending = false;
  while (!file.AtEnd()) {
    if (!pending) line = file.ReadLine();
    pending = false;

    const Text trimmed = trimSpaces(line);
    if (trimmed.empty()) continue;
    std::int16_t position = 1;
    if (!equalsIgnoreCase(NextToken(trimmed, position, kBlanks), u"Begin")) continue;
    const Text kind = position > 0 ? NextToken(trimmed, position, kBlanks) : Text();
    const Text name = position > 0 ? NextToken(trimmed, position, kBlanks) : Text();

    PropertySet properties = ReadPropertyBlock(file, line);
    pending = true;
    CreateCrObject(ctx, kind, name, std::move(properties));
  }

  CreateQueuedControls(ctx);
  if (ctx.handlers.applySelectionAndSort) ctx.handlers.applySelectionAndSort(ctx);
  if (ctx.handlers.saveReport) ctx.handlers.saveReport(ctx);
}

}  // namespace velmora
