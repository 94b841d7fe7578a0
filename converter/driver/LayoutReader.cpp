// Reading of report definition files (.lyt) into blocks of property sets:
// the text is cut into blocks by the layout reader of access/, and each
// block's properties become a set here.
#include <memory>
#include <optional>

#include "access/LayoutTextReader.h"
#include "access/Sections.h"
#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/FileAccess.h"

namespace velmora {

namespace {

// The properties of a scanned block as a set; the first of equal names wins.
PropertySet buildProperties(const access::ScannedLayout& scanned, std::size_t first, std::size_t count) {
  PropertySet properties;
  for (std::size_t i = first; i < first + count; ++i)
    properties.addIfAbsent(scanned.properties[i].name, Text(scanned.properties[i].value));
  return properties;
}

}  // namespace

PropertySet ReadPropertyBlock(access::LineReader& file, Text& currentLine) {
  access::ScannedLayout scanned;
  const std::optional<TextView> latest = access::ScanPropertyBlock(file, scanned);
  if (latest) currentLine.assign(*latest);
  return buildProperties(scanned, 0, scanned.properties.size());
}

ParsedLayout BuildLayout(access::ScannedLayout scanned) {
  ParsedLayout layout;
  try {
    layout.blocks.reserve(scanned.blocks.size());
    for (const access::ScannedLayout::Block& b : scanned.blocks)
      layout.blocks.push_back({Text(b.kind), Text(b.name), buildProperties(scanned, b.first, b.count)});
    layout.failure = scanned.failure;
  } catch (...) {
    layout.failure = std::current_exception();
  }
  return layout;
}

ParsedLayout ParseLayout(Text content) { return BuildLayout(access::ScanLayout(std::move(content))); }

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
  ctx.currentSection = access::DesignerSectionName(access::FactOf(access::SectionKind::Detail), 0);
  for (ParsedLayout::Block& block : layout.blocks) {
    CreateCrObject(ctx, block.kind, block.name, std::move(block.properties));
  }
  if (layout.failure) std::rethrow_exception(layout.failure);

  CreateQueuedControls(ctx);
  if (ctx.handlers.applySelectionAndSort) ctx.handlers.applySelectionAndSort(ctx);
  if (ctx.handlers.saveReport) ctx.handlers.saveReport(ctx);
}

}  // namespace velmora
