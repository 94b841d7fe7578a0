// The kind-to-handler tables of block dispatch. The reader hands each block
// to its handler by kind; controls are queued and later handed to the
// creator of their kind. Each module declares its own Register* function
// (converter/report/RegisterReportCreation.h, builder/RegisterBuilder.h) and
// fills the table there, so adding one never touches the dispatcher;
// converter/handlers/StandardHandlers.h puts every module into one table.
#pragma once

#include <functional>

#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

struct ConversionContext;
namespace designer {
class DesignerReport;
class DesignerSection;
}  // namespace designer

// A "Report", "Section" or "Group" block, handled as soon as it is read.
using BlockHandler =
    std::function<void(ConversionContext& ctx, const Text& blockName, PropertySet& properties)>;

// A control creator: the queued control's properties, the current report
// and the section the control belongs to (either may be null).
using ControlCreator =
    std::function<void(ConversionContext& ctx, const PropertySet& properties,
                       designer::DesignerReport* report, designer::DesignerSection* section)>;

// A step run at the end of each file (selection and sorting, saving).
using FileStep = std::function<void(ConversionContext& ctx)>;

struct HandlerTable {
  // Kind ("Report", "Section", "Group") -> handler, kinds ignoring case.
  KeyedList<BlockHandler> blockHandlers;
  // Kind ("TextBox", "Label", ...) -> creator, kinds ignoring case. A kind
  // with no entry is queued and then skipped without a message.
  KeyedList<ControlCreator> controlCreators;
  FileStep applySelectionAndSort;
  FileStep saveReport;
  // Maps an Access section name to the designer's short name; identity
  // until the builder registers its mapping.
  std::function<Text(const Text&)> mapSectionName;
};

}  // namespace velmora
