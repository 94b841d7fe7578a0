#include "importer/LayoutWriter.h"

#include "access/LayoutTextWriter.h"

namespace velmora::importer {
namespace {

void WriteBlock(const LayoutBlock& block, access::LayoutTextWriter& writer) {
  writer.Begin(block.kind, block.name);
  for (const LayoutProperty& p : block.properties) {
    if (p.quoted) {
      writer.Quoted(p.name, p.value);
    } else {
      writer.Bare(p.name, p.value);
    }
  }
  for (const LayoutBlock& child : block.children) WriteBlock(child, writer);
  writer.End();
}

}  // namespace

std::string WriteLayout(const ImportedReport& report) {
  access::LayoutTextWriter writer;
  WriteBlock(report.report, writer);
  return std::move(writer).Take();
}

}  // namespace velmora::importer
