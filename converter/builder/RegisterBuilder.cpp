#include "converter/builder/RegisterBuilder.h"

#include "converter/builder/ControlCreators.h"
#include "converter/builder/SectionsAndGroups.h"
#include "converter/core/HandlerTable.h"

namespace velmora {

namespace {

// Runs creator with ctx.currentControl naming the control being created.
ControlCreator Named(ControlCreator creator) {
  return [creator = std::move(creator)](ConversionContext& ctx, const PropertySet& properties,
                                        designer::DesignerReport* report, designer::DesignerSection* section) {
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

void RegisterReportBuilder(HandlerTable& table) {
  table.blockHandlers.add(u"Section", [](ConversionContext& ctx, const Text& blockName,
                                         PropertySet& properties) {
    ProcessCrSection(ctx, blockName, properties, ctx.currentReport.get());
  });
  table.blockHandlers.add(u"Group", [](ConversionContext& ctx, const Text& blockName,
                                       PropertySet& properties) {
    CreateCrGroup(ctx, blockName, properties, ctx.currentReport.get());
  });
  table.controlCreators.add(u"TextBox", Named(CreateCrTextBox));
  table.controlCreators.add(u"Label", Named(CreateCrLabel));
  table.controlCreators.add(u"Image", Named(CreateCrImage));
  table.controlCreators.add(u"Line", Named(CreateCrLine));
  table.controlCreators.add(u"Rectangle", Named(CreateCrRect));
  table.controlCreators.add(u"SubReport", Named(CreateCrSubReport));
  table.controlCreators.add(u"PageBreak", Named(CreateCrPageBreak));
  table.mapSectionName = MapSectionName;
}

}  // namespace velmora
