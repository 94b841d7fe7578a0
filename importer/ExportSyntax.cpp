#include "importer/ExportSyntax.h"

#include <cctype>

#include "importer/ImportError.h"

namespace velmora::importer {

bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

const ExportProperty* ExportBlock::Find(std::string_view name) const {
  for (const ExportProperty& p : properties) {
    if (EqualsAsciiIgnoreCase(p.name, name)) return &p;
  }
  return nullptr;
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Shown(std::string_view line) {
  line = Trim(line);
  if (line.size() > 60) return std::string(line.substr(0, 57)) + "...";
  return std::string(line);
}

// Lines of the text, CR LF or LF, numbered from 1, with one line of look-back.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  bool Next(std::string_view& line) {
    if (pushedBack_) {
      pushedBack_ = false;
      line = current_;
      return true;
    }
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view l = text_.substr(pos_, end - pos_);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    current_ = l;
    line = l;
    return true;
  }
  void PushBack() { pushedBack_ = true; }
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t number_ = 0;
  std::string_view current_;
  bool pushedBack_ = false;
};

[[noreturn]] void Fail(std::int32_t number, std::size_t line, const std::string& what) {
  throw ImportError(number, "line " + std::to_string(line) + ": " + what);
}

void AppendCodePoint(std::string& out, unsigned c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Reads one quoted string starting at s[0] == '"', appends its text with the
// escapes undone, and checks that nothing but blanks follows it.
void ReadQuoted(std::string_view s, std::size_t line, std::string& out) {
  std::size_t i = 1;
  for (;;) {
    if (i >= s.size()) Fail(import_errnum::kBadSyntax, line, "unterminated string: " + Shown(s));
    const char c = s[i];
    if (c == '"') break;
    if (c == '\\' && i + 1 < s.size()) {
      const char e = s[i + 1];
      if (e == '"' || e == '\\') {
        out.push_back(e);
        i += 2;
        continue;
      }
      if (i + 3 < s.size() && e >= '0' && e <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' &&
          s[i + 3] <= '7') {
        AppendCodePoint(out, static_cast<unsigned>((e - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
        i += 4;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  if (!Trim(s.substr(i + 1)).empty()) {
    Fail(import_errnum::kBadSyntax, line, "text after the closing quote: " + Shown(s));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ReadHex(std::string_view s, std::size_t line, std::string& out) {
  s.remove_prefix(2);  // "0x"
  if (!s.empty() && s.back() == ',') s = Trim(s.substr(0, s.size() - 1));
  if (s.size() % 2 != 0) Fail(import_errnum::kBadSyntax, line, "hex data with an odd number of digits");
  for (std::size_t i = 0; i < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) Fail(import_errnum::kBadSyntax, line, "bad hex data: " + Shown(s));
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
}

bool IsBeginLine(std::string_view t, std::string_view& kind) {
  if (t.size() < 5 || !EqualsAsciiIgnoreCase(t.substr(0, 5), "Begin")) return false;
  if (t.size() > 5 && t[5] != ' ' && t[5] != '\t') return false;
  kind = Trim(t.substr(5));
  return true;
}

bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

// Reads the lines of a block up to and including its End. valueBody: the
// block is a "Name = Begin" value, where hex lines are data.
void ReadBody(Lines& lines, ExportBlock& block, bool valueBody, std::string& hex, int depth) {
  if (depth > 200) Fail(import_errnum::kBadSyntax, lines.number(), "blocks nested more than 200 deep");
  std::string_view raw;
  while (lines.Next(raw)) {
    const std::string_view t = Trim(raw);
    const std::size_t line = lines.number();
    if (t.empty()) continue;
    if (EqualsAsciiIgnoreCase(t, "End")) return;
    std::string_view kind;
    if (IsBeginLine(t, kind)) {
      ExportBlock child;
      child.kind = std::string(kind);
      child.line = line;
      std::string ignored;
      ReadBody(lines, child, false, ignored, depth + 1);
      block.children.push_back(std::move(child));
      continue;
    }
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
      if (!valueBody) Fail(import_errnum::kBadSyntax, line, "hex data outside a \"= Begin\" value");
      ReadHex(t, line, hex);
      continue;
    }
    const std::size_t eq = t.find('=');
    const std::string_view name = eq == std::string_view::npos ? t : Trim(t.substr(0, eq));
    if (eq == std::string_view::npos || !ValidName(name)) {
      Fail(import_errnum::kBadSyntax, line, "expected a property line, Begin or End, found: " + Shown(t));
    }
    ExportProperty property;
    property.name = std::string(name);
    property.line = line;
    const std::string_view rest = Trim(t.substr(eq + 1));
    ExportValue& value = property.value;
    if (EqualsAsciiIgnoreCase(rest, "NotDefault")) {
      value.kind = ExportValue::Kind::NotDefault;
    } else if (EqualsAsciiIgnoreCase(rest, "Begin")) {
      value.kind = ExportValue::Kind::Structure;
      value.nested = std::make_shared<ExportBlock>();
      value.nested->kind = property.name;
      value.nested->line = line;
      ReadBody(lines, *value.nested, true, value.bytes, depth + 1);
    } else if (!rest.empty() && rest.front() == '"') {
      value.kind = ExportValue::Kind::String;
      ReadQuoted(rest, line, value.text);
      // Long strings go on in further quoted chunks, one per line.
      std::string_view next;
      while (lines.Next(next)) {
        const std::string_view chunk = Trim(next);
        if (chunk.empty() || chunk.front() != '"') {
          lines.PushBack();
          break;
        }
        ReadQuoted(chunk, lines.number(), value.text);
      }
    } else {
      value.kind = ExportValue::Kind::Plain;
      value.text = std::string(rest);
    }
    block.properties.push_back(std::move(property));
  }
  Fail(import_errnum::kBadSyntax, lines.number(),
       "the file ends inside \"Begin " + block.kind + "\" opened at line " + std::to_string(block.line) +
           " (truncated export, or a missing End)");
}

std::string DescribeOtherExport(std::string_view kind) {
  if (EqualsAsciiIgnoreCase(kind, "Form")) return "a form export";
  if (EqualsAsciiIgnoreCase(kind, "DataAccessPage")) return "a data access page export";
  if (kind.empty()) return "a macro or other object (bare Begin)";
  if (kind.size() > 7 && EqualsAsciiIgnoreCase(kind.substr(0, 7), "Report ")) {
    return "a layout (\"Begin " + std::string(kind) + "\" names the report), not an Access export";
  }
  return "\"Begin " + std::string(kind) + "\"";
}

}  // namespace

ExportFile ParseExport(std::string_view text) {
  ExportFile file;
  Lines lines(text);
  std::string_view raw;
  bool found = false;
  while (lines.Next(raw)) {
    const std::string_view t = Trim(raw);
    const std::size_t line = lines.number();
    if (t.empty()) continue;
    std::string_view kind;
    if (IsBeginLine(t, kind)) {
      if (!EqualsAsciiIgnoreCase(kind, "Report")) {
        Fail(import_errnum::kNotAReport, line, "not a report export: " + DescribeOtherExport(kind));
      }
      file.report.kind = "Report";
      file.report.line = line;
      std::string ignored;
      ReadBody(lines, file.report, false, ignored, 0);
      found = true;
      break;
    }
    const std::size_t eq = t.find('=');
    const std::string_view name = eq == std::string_view::npos ? t : Trim(t.substr(0, eq));
    const bool header = eq != std::string_view::npos &&
                        (EqualsAsciiIgnoreCase(name, "Version") || EqualsAsciiIgnoreCase(name, "VersionRequired") ||
                         EqualsAsciiIgnoreCase(name, "PublishOption") || EqualsAsciiIgnoreCase(name, "Checksum"));
    if (!header) {
      std::string what = "expected the header (Version =...) and \"Begin Report\", found: " + Shown(t);
      if (t.rfind("Attribute VB_", 0) == 0 || t.rfind("Option ", 0) == 0) what = "not a report export: a VBA module";
      if (EqualsAsciiIgnoreCase(name, "Operation") || EqualsAsciiIgnoreCase(name, "dbMemo"))
        what = "not a report export: a query export";
      Fail(import_errnum::kNotAReport, line, what);
    }
    file.header.emplace_back(std::string(name), std::string(Trim(t.substr(eq + 1))));
  }
  if (!found) {
    Fail(import_errnum::kNotAReport, lines.number(), "no \"Begin Report\" block: not a report export");
  }
  // After the report: nothing, or CodeBehindForm and the module, or the
  // comment a version-control tool puts in its place.
  while (lines.Next(raw)) {
    const std::string_view t = Trim(raw);
    if (t.empty() || t.front() == '\'') continue;
    if (EqualsAsciiIgnoreCase(t, "CodeBehindForm")) break;
    Fail(import_errnum::kBadSyntax, lines.number(),
         "text after the end of the report block (an End too many?): " + Shown(t));
  }
  file.lineCount = lines.number();
  return file;
}

}  // namespace velmora::importer
