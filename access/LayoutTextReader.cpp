// The layout reader runs over every line of every layout of a run (on the
// save queue's thread, ahead of the conversion): lines are looked at in
// place, the plain "Name = value" form of nearly every property line is cut
// without the general token scan, and nothing is copied.
#include "access/LayoutTextReader.h"

#include <cstdint>

#include "access/LayoutSyntax.h"
#include "base/TextScan.h"

namespace velmora::access {

namespace {

constexpr TextView kBlanks = u"";  // NextToken: every code of 32 or less

constexpr TextView kBegin = layout_syntax::kBegin.Utf16();
constexpr TextView kEnd = layout_syntax::kEnd.Utf16();
constexpr TextView kSeparator = layout_syntax::kSeparator.Utf16();
constexpr TextView kContinuation = layout_syntax::kContinuation.Utf16();
static_assert(kContinuation.size() == 2);

bool isBlockBoundary(TextView token) { return equalsIgnoreCase(token, kBegin) || equalsIgnoreCase(token, kEnd); }

bool endsWithContinuation(TextView line) {
  return line.size() >= 2 && line[line.size() - 2] == kContinuation[0] && line.back() == kContinuation[1];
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
  if (end == 0 || line.size() < end + kSeparator.size() || line.compare(end, kSeparator.size(), kSeparator) != 0)
    return false;
  if (isBlockBoundary(line.substr(0, end))) return false;  // Begin or End, never a property
  name = line.substr(0, end);
  value = line.substr(end + kSeparator.size());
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

}  // namespace

std::optional<TextView> ScanPropertyBlock(LineReader& file, ScannedLayout& scanned) {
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
      if (const std::optional<TextView> latest = ScanPropertyBlock(file, scanned)) line = *latest;
      block.count = scanned.properties.size() - block.first;
      pending = true;
      scanned.blocks.push_back(block);
    }
  } catch (...) {
    scanned.failure = std::current_exception();
  }
  return scanned;
}

}  // namespace velmora::access
