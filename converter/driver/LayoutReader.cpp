// Reading of report definition files (.lyt): a header line, then "Begin" /
// "End" blocks of "Name = Value" property lines. Nesting is not tracked:
// every block start opens a block of its own, and property lines that follow
// a nested block's end belong to no block.
#include <cstdint>
#include <memory>
#include <optional>

#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/FileAccess.h"
#include "base/TextScan.h"

namespace velmora {

namespace {

constexpr TextView kBlanks = u"";      // NextToken: every code of 32 or less

constexpr TextView kBegin = u"Begin";
constexpr TextView kEnd = u"End";

bool isBlockBoundary(TextView token) { return equalsIgnoreCase(token, kBegin) || equalsIgnoreCase(token, kEnd); }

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

// Length of the plain name (letters, digits, underscores) the line starts
// with; 0 also for a line over the general scan's limit, which refuses it.
std::size_t plainNameLength(TextView line) {
  if (line.size() > kMaxScanLength) return 0;
  std::size_t end = 0;
  while (end < line.size() && isPlainNameCode(line[end])) ++end;
  return end;
}

// Splits "Name = value" when the name is plain letters, digits and
// underscores followed by " = ", as on nearly every line, giving what the
// general token scan gives for it. Returns false for any other line.
bool splitPlainProperty(TextView line, TextView& name, TextView& value) {
  const std::size_t end = plainNameLength(line);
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
  const std::size_t end = plainNameLength(line);
  if (end == 0 || (end < line.size() && line[end] > 32)) return false;
  return isBlockBoundary(line.substr(0, end));
}

// Scans the property lines that follow a block start into scanned.properties
// (views, the value unquoted) and returns the line that ended the block, a
// view of the file's text or of a joined line kept in scanned; nullopt when
// the file ended before any line was read.
std::optional<TextView> scanPropertyBlock(LineReader& file, ScannedLayout& scanned) {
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
      Text joined(line);
      joined.pop_back();
      joined.append(file.NextLine());
      line = scanned.joined.emplace_back(std::move(joined));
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
    scanned.properties.push_back({name, UnquotedView(value)});
  }
  return latest;
}

// The properties of a scanned block as a set; the first of equal names wins.
PropertySet buildProperties(const ScannedLayout& scanned, std::size_t first, std::size_t count) {
  PropertySet properties;
  for (std::size_t i = first; i < first + count; ++i)
    properties.addIfAbsent(scanned.properties[i].name, Text(scanned.properties[i].value));
  return properties;
}

}  // namespace

PropertySet ReadPropertyBlock(LineReader& file, Text& currentLine) {
  ScannedLayout scanned;
  const std::optional<TextView> latest = scanPropertyBlock(file, scanned);
  if (latest) currentLine.assign(*latest);
  return buildProperties(scanned, 0, scanned.properties.size());
}

ScannedLayout ScanLayout(Text content) {
  ScannedLayout scanned;
  try {
    scanned.file = std::make_unique<LineReader>(std::move(content));
    LineReader& file = *scanned.file;
    file.NextLine();  // the header, whatever it holds

    TextView line;
    bool pending = false;
    while (!file.AtEnd()) {
      if (!pending) line = file.NextLine();
      pending = false;

      const TextView start = trimmed(line);
      if (start.empty()) continue;
      std::int16_t position = 1;
      if (!equalsIgnoreCase(NextTokenView(start, position, kBlanks), kBegin)) continue;
      ScannedLayout::Block block;
      block.kind = position > 0 ? NextTokenView(start, position, kBlanks) : TextView();
      block.name = position > 0 ? NextTokenView(start, position, kBlanks) : TextView();
      block.first = scanned.properties.size();
      if (const std::optional<TextView> latest = scanPropertyBlock(file, scanned)) line = *latest;
      block.count = scanned.properties.size() - block.first;
      pending = true;
      scanned.blocks.push_back(block);
    }
  } catch (...) {
    scanned.failure = std::current_exception();
  }
  return scanned;
}

ParsedLayout BuildLayout(ScannedLayout scanned) {
  ParsedLayout layout;
  try {
    layout.blocks.reserve(scanned.blocks.size());
    for (const ScannedLayout::Block& b : scanned.blocks)
      layout.blocks.push_back({Text(b.kind), Text(b.name), buildProperties(scanned, b.first, b.count)});
    layout.failure = scanned.failure;
  } catch (...) {
    layout.failure = std::current_exception();
  }
  return layout;
}

ParsedLayout ParseLayout(Text content) { return BuildLayout(ScanLayout(std::move(content))); }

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
