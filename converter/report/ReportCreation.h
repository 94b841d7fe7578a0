// Starting a new report from a report block: the report in progress is saved,
// a new one is made and set up from the block's properties, and its tables
// are attached and linked.
#pragma once

#include "converter/core/ConversionContext.h"
#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// Handles a "Report" block. Saves the report in progress, makes a new report
// current (name and properties stored in ctx), reads its record source,
// orientation, margins and data source, resets the per-report state (column
// map, formula map and counter, control queue), sets the title and formula
// syntax 1, then attaches and links the tables. Each step that fails is
// passed over; nothing is raised.
void CreateCrReport(ConversionContext& ctx, const Text& reportName, const PropertySet& properties);

// Paper orientation for a "PaperOrientation" value: 1 "Portrait", 2
// "Landscape" (any letter case), otherwise 0.
int PaperOrientationCode(TextView value);

}  // namespace velmora
