/*
 * Fills the handler table through which a layout's blocks and controls reach the report builder.
 * Block handlers pass on the report that is current when they are called, not when they are
 * registered. Control creators are chosen by kind in CreatorOf and wrapped by Named, so that the
 * context knows which control is being made while a creator runs.
 */
#include "converter/builder/RegisterBuilder.h"

#include <stdexcept>
#include <string>

#include "access/ControlKinds.h"
#include "access/LayoutSyntax.h"
#include "converter/builder/ControlCreators.h"
#include "converter/builder/SectionsAndGroups.h"
#include "converter/core/HandlerTable.h"

namespace velmora {

namespace {

// Runs creator with ctx.currentControl naming the control being created.
ControlCreator Named(ControlCreator creator) {
  // The wrapper owns the creator it was given, since it lives on in the table after registration
  // has ended.
  return [creator = std::move(creator)](ConversionContext& ctx, const PropertySet& properties,
                                        designer::DesignerReport* report, designer::DesignerSection* section) {
    // The destructor puts the previous control back on return and also when the creator throws;
    // otherwise ctx would keep a pointer to properties that may be gone.
    struct Restore {
      ConversionContext& ctx;
      const PropertySet* before;
      ~Restore() { ctx.currentControl = before; }
    } restore{ctx, ctx.currentControl};
    ctx.currentControl = &properties;
    creator(ctx, properties, report, section);
  };
}

}  // namespace

ControlCreator CreatorOf(access::ControlKind kind) {
  using access::ControlKind;
  switch (kind) {
    case ControlKind::TextBox:
      return CreateCrTextBox;
    case ControlKind::Label:
      return CreateCrLabel;
    case ControlKind::Image:
      return CreateCrImage;
    case ControlKind::Line:
      return CreateCrLine;
    // Option groups, charts and object frames have no creator of their own and are drawn as a
    // plain box.
    case ControlKind::Rectangle:
    case ControlKind::OptionGroup:
    case ControlKind::Chart:
    case ControlKind::UnboundObjectFrame:
    case ControlKind::BoundObjectFrame:
      return CreateCrRect;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ToggleButton:
      return CreateCrOnOffControl;
    case ControlKind::SubReport:
      return CreateCrSubReport;
    case ControlKind::PageBreak:
      return CreateCrPageBreak;
    // Gives an empty creator, which RegisterReportBuilder tests for.
    default:
      return nullptr;
  }
}

void RegisterReportBuilder(HandlerTable& table) {
  using namespace access::layout_syntax;
  table.blockHandlers.add(Text(kSectionBlock.Utf16()), [](ConversionContext& ctx, const Text& blockName,
                                                          PropertySet& properties) {
    ProcessCrSection(ctx, blockName, properties, ctx.currentReport.get());
  });
  table.blockHandlers.add(Text(kGroupBlock.Utf16()), [](ConversionContext& ctx, const Text& blockName,
                                                        PropertySet& properties) {
    CreateCrGroup(ctx, blockName, properties, ctx.currentReport.get());
  });
  table.blockHandlers.add(Text(kSortBlock.Utf16()), [](ConversionContext& ctx, const Text& blockName,
                                                       PropertySet& properties) {
    CreateCrSort(ctx, blockName, properties, ctx.currentReport.get());
  });
  for (const access::ControlKindFact& kind : access::ControlKinds()) {
    if (!kind.converted) continue;
    ControlCreator creator = CreatorOf(kind.kind);
    // The kinds table and the switch in CreatorOf are separate lists, so a kind newly marked
    // converted needs a case there too. The test has to come before Named, whose wrapper is never
    // empty, even around an empty creator.
    if (!creator) throw std::logic_error("no creator for the converted kind " + std::string(kind.name.Utf8()));
    table.controlCreators.add(Text(kind.name.Utf16()), Named(std::move(creator)));
  }
  table.mapSectionName = MapSectionName;
}

}  // namespace velmora
