// Reading of report definition files (.lyt): a header line, then "Begin" /
// "End" blocks of "Name = Value" property lines. Nesting is not tracked:
// every block start opens a block of its own, and property lines that follow
// a nested block's end belong to no block.
#include <cstdint>
#include <optional>

#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/FileAccess.h"
#include "sql/TextScan.h"

namespace velmora {

namespace {

constexpr TextView kBlanks = u"";      // NextToken: every code of 32 or less

bool isBlockBoundary(TextView token) {
  return equalsIgnoreCase(token, u"Begin") || equalsIgnoreCase(token, u"End");
}

bool endsWithContinuation(TextView line) {
  return line.size() >= 2 && line[line.size() - 2] == u' ' && line.back() == u'_';
}

// trimSpaces without the copy.
TextView trimmed(TextView text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  return text.substr(b, e - b);
}

bool isPlainNameCode(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Splits "Name = value" when the name is plain letters, digits and
// underscores followed by " = ", as on nearly every line, giving what the
// general token scan gives for it. Returns false for any other line.
bool splitPlainProperty(TextView line, TextView& name, TextView& value) {
  if (line.size() > kMaxScanLength) return false;  // the scan refuses it
  std::size_t end = 0;
  while (end < line.size() && isPlainNameCode(line[end])) ++end;
  if (end == 0 || line.size() < end + 3 || line.compare(end, 3, u" = ") != 0) return false;
  if (isBlockBoundary(line.substr(0, end))) return false;  // Begin or End, never a property
  name = line.substr(0, end);
  value = line.substr(end + 3);
  return true;
}

// True when the line's first token, as the general token scan finds it, is
// Begin or End, seen without that scan when the token is plain letters
// followed by a blank or the end. False says nothing: the scan decides.
bool startsWithPlainBoundary(TextView line) {
  if (line.size() > kMaxScanLength) return false;  // the scan refuses it
  std::size_t end = 0;
  while (end < line.size() && isPlainNameCode(line[end])) ++end;
  if (end == 0 || (end < line.size() && line[end] > 32)) return false;
  return isBlockBoundary(line.substr(0, end));
}

}  // namespace

PropertySet ReadPropertyBlock(LineReader& file, Text& currentLine) {
  PropertySet properties;
  Text joined;  // a line with its continuation
  // The latest line read, copied to currentLine only on the way out: a view
  // of the file's text, or of joined.
  std::optional<TextView> latest;
  while (!file.AtEnd()) {
    const TextView raw = file.NextLine();
    TextView line = trimmed(raw);
    if (line.empty()) {
      latest = raw;
      continue;
    }
    if (endsWithContinuation(line)) {
      // The underscore goes, the blank before it stays, and the next line is
      // joined exactly as read.
      joined.assign(line);
      joined.pop_back();
      joined.append(file.NextLine());
      line = joined;
    }
    latest = line;

    TextView name, value;
    if (!splitPlainProperty(line, name, value)) {
      if (startsWithPlainBoundary(line)) break;
      std::int16_t position = 1;
      name = NextTokenView(line, position, kBlanks);
      if (isBlockBoundary(name)) break;
      NextTokenView(line, position, kBlanks);  // the separator, never examined
      // The value runs to the end of the line (a line holds no line end).
      value = position > 0 && static_cast<std::size_t>(position) <= line.size()
                  ? line.substr(static_cast<std::size_t>(position) - 1)
                  : TextView();
    }
    properties.addIfAbsent(name, Unquote(value));  // the first of equal names wins
  }
  if (latest) currentLine.assign(*latest);
  return properties;
}

ParsedLayout ParseLayout(Text content) {
  ParsedLayout layout;
  try {
    LineReader file(std::move(content));
    file.ReadLine();  // the header, whatever it holds

    Text line;
    bool pending = false;
    while (!file.AtEnd()) {
      if (!pending) line.assign(file.NextLine());
      pending = false;

      const TextView start = trimmed(line);
      if (start.empty()) continue;
      std::int16_t position = 1;
      if (!equalsIgnoreCase(NextTokenView(start, position, kBlanks), u"Begin")) continue;
      ParsedLayout::Block block;
      block.kind = position > 0 ? NextToken(start, position, kBlanks) : Text();
      block.name = position > 0 ? NextToken(start, position, kBlanks) : Text();
      block.properties = ReadPropertyBlock(file, line);
      pending = true;
      layout.blocks.push_back(std::move(block));
    }
  } catch (...) {
    layout.failure = std::current_exception();
  }
  return layout;
}

void ConvertLytReport(ConversionContext& ctx, const Text& path) {
  Text content;
  try {
    content = ReadInputFile(path);
  } catch (const OperationError& e) {
    LogError(ctx, u"Unable of open report file: " + path + u" -- " + e.description());
    return;
  }
  ConvertParsedLayout(ctx, ParseLayout(std::move(content)));
}

void ConvertParsedLayout(ConversionContext& ctx, ParsedLayout layout) {
  ctx.currentSection = Text(u"D");
  for (ParsedLayout::Block& block : layout.blocks) {
    CreateCrObject(ctx, block.kind, block.name, std::move(block.properties));
  }
  if (layout.failure) std::rethrow_exception(layout.failure);

  CreateQueuedControls(ctx);
  if (ctx.handlers.applySelectionAndSort) ctx.handlers.applySelectionAndSort(ctx);
  if (ctx.handlers.saveReport) ctx.handlers.saveReport(ctx);
}

}  // namespace velmora
