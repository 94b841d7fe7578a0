#include "engine/TextListing.h"

namespace velmora::engine {

namespace {

// Text as one listing line: line breaks and backslashes escaped.
std::string oneLine(const Text& text) {
  std::string out;
  for (char c : toUtf8(text)) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out.push_back(c);
  }
  return out;
}

const char* kindWord(rpt::ObjectKind kind) {
  using rpt::ObjectKind;
  switch (kind) {
    case ObjectKind::Line: return "line";
    case ObjectKind::Box: return "box";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::Subreport: return "subreport";
    default: return "";
  }
}

}  // namespace

void TextListing::indent(int depth) {
  for (int i = 0; i < depth; ++i) out_ << "    ";
}

void TextListing::BeginReport(const ReportStart& start) {
  depth_ = start.depth;
  indent(depth_);
  out_ << "report " << oneLine(start.name) << '\n';
}

void TextListing::BeginSection(const SectionInstance& section) {
  depth_ = section.depth;
  indent(depth_);
  out_ << toUtf8(section.name);
  if (section.kind == SectionKind::Details || section.kind == SectionKind::GroupHeader ||
      section.kind == SectionKind::GroupFooter)
    out_ << " #" << section.recordNumber;
  if (section.suppressed) out_ << " (suppressed)";
  out_ << '\n';
  using rpt::ObjectKind;
  for (const auto& object : section.objects) {
    const auto kind = object.definition->kind;
    indent(depth_);
    out_ << "  " << oneLine(object.definition->common.name);
    if (kind == ObjectKind::Field || kind == ObjectKind::Text) {
      out_ << " = " << oneLine(object.text) << '\n';
    } else if (kind != ObjectKind::Subreport) {
      out_ << " (" << kindWord(kind) << ")\n";
    } else {
      out_ << " (subreport)\n";
    }
  }
}

void TextListing::EndReport(const ReportEnd& end) {
  indent(end.depth);
  out_ << "end: " << end.recordCount << (end.recordCount == 1 ? " record" : " records") << '\n';
}

}  // namespace velmora::engine
