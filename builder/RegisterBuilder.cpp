/*
 * Fills a HandlerTable with the functions that build report content: handlers for section and
 * group blocks, creators for controls, and the section name mapping.
 */
#include "builder/ControlCreators.h"
#include "builder/SectionsAndGroups.h"
#include "converter/core/HandlerTable.h"

namespace velmora {

void RegisterReportBuilder(HandlerTable& table) {
  // The lambda fits ProcessCrSection to the table's three-parameter handler form. It reads
  // ctx.currentReport when the block is handled, not at registration, so the report may be set
  // afterwards.
  table.blockHandlers.add(u"Section", [](ConversionContext& ctx, const Text& blockName,
                                         PropertySet& properties) {
    ProcessCrSection(ctx, blockName, properties, ctx.currentReport.get());
  });
  table.blockHandlers.add(u"Group", [](ConversionContext& ctx, const Text& blockName,
                                       PropertySet& properties) {
    CreateCrGroup(ctx, blockName, properties, ctx.currentReport.get());
  });
  table.controlCreators.add(u"TextBox", CreateCrTextBox);
  table.controlCreators.add(u"Label", CreateCrLabel);
  table.controlCreators.add(u"Image", CreateCrImage);
  table.controlCreators.add(u"Line", CreateCrLine);
  table.controlCreators.add(u"Rectangle", CreateCrRect);
  table.controlCreators.add(u"SubReport", CreateCrSubReport);
  table.controlCreators.add(u"PageBreak", CreateCrPageBreak);
  table.mapSectionName = MapSectionName;
}

}  // namespace velmora
