#include "importer/LayoutWriter.h"

namespace velmora::importer {
namespace {

void WriteBlock(const LayoutBlock& block, int depth, std::string& out) {
  const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
  out += indent + "Begin " + block.kind;
  if (!block.name.empty()) out += " " + block.name;
  out += "\r\n";
  for (const LayoutProperty& p : block.properties) {
    out += indent + "    " + p.name + " = ";
    if (p.quoted) {
      out += '"' + p.value + '"';
    } else {
      out += p.value;
    }
    out += "\r\n";
  }
  for (const LayoutBlock& child : block.children) WriteBlock(child, depth + 1, out);
  out += indent + "End\r\n";
}

}  // namespace

std::string WriteLayout(const ImportedReport& report) {
  std::string out = "Version = 20\r\n";
  WriteBlock(report.report, 0, out);
  return out;
}

}  // namespace velmora::importer
