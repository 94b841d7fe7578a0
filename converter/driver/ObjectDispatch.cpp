// Dispatch of the blocks of a report definition file: report, section and
// group blocks are handled at once; every other block is a control, queued
// until the whole file is read and then created in its section.
#include <exception>

#include "access/LayoutSyntax.h"
#include "converter/core/FailureSteps.h"
#include "converter/driver/ConvertLytReports.h"

namespace velmora {

namespace {

bool isHandledAtOnce(const Text& kind) {
  using namespace access::layout_syntax;
  return access::EqualsIgnoreCase(kind, kReportBlock) || access::EqualsIgnoreCase(kind, kSectionBlock) ||
         access::EqualsIgnoreCase(kind, kGroupBlock) || access::EqualsIgnoreCase(kind, kSortBlock);
}

Text mapSection(const ConversionContext& ctx, const Text& name) {
  return ctx.handlers.mapSectionName ? ctx.handlers.mapSectionName(name) : name;
}

}  // namespace

void CreateCrObject(ConversionContext& ctx, const Text& kind, const Text& name,
                    PropertySet properties) {
  try {
    if (isHandledAtOnce(kind)) {
      if (const BlockHandler* handler = ctx.handlers.blockHandlers.find(kind); handler && *handler)
        (*handler)(ctx, name, properties);
      return;
    }
    properties.add(u"Name", name);
    properties.add(u"Type", kind);
    properties.add(u"Section", ctx.currentSection);
    ctx.controlQueue.add(name, std::move(properties));
  } catch (const OperationError& e) {
    LogReportObjectError(ctx, e.description(), u"CreateCrObject", name);
  } catch (const std::exception& e) {
    LogReportObjectError(ctx, FailureDescription(e), u"CreateCrObject", name);
  }
}

void CreateQueuedControls(ConversionContext& ctx) {
  // By position: a creator may look controls up in the queue meanwhile.
  // Creators only read the queue (it grows and empties while the file is
  // read, never while controls are created), so the entry is not copied.
  for (std::size_t i = 0; i < ctx.controlQueue.size(); ++i) {
    const PropertySet& properties = ctx.controlQueue.entry(i).value;
    const Text* kind = properties.find(u"Type");
    const Text* section = properties.find(u"Section");
    if (kind == nullptr || section == nullptr) continue;
    CreateCrControl(ctx, *kind, *section, properties);
  }
}

void CreateCrControl(ConversionContext& ctx, const Text& kind, const Text& sectionName,
                     const PropertySet& properties) {
  designer::DesignerReport* report = ctx.currentReport.get();
  designer::DesignerSection* section = nullptr;
  if (report != nullptr) {
    if (!RunSkippingFailure([&] { section = &report->Sections().Item(mapSection(ctx, sectionName)); }))
      section = nullptr;
    if (section == nullptr && !RunSkippingFailure([&] { section = report->Sections().Find(ctx.currentSection); }))
      section = nullptr;
  }

  const ControlCreator* creator = ctx.handlers.controlCreators.find(kind);
  if (creator == nullptr || !*creator) return;
  // The creators log their own failures; this control is ended.
  RunSkippingFailure([&] { (*creator)(ctx, properties, report, section); });
}

}  // namespace velmora
