// The gridlines of a label or text box in a control layout: lines along the
// sides of its cell (its frame), each side in its own style and width, in
// the layout's gridline colour.
#pragma once

#include <vector>

#include "pages/Block.h"
#include "rpt/ReportModel.h"

namespace velmora::pages {

// Appends the line items of object's gridlines (none when it has none) with
// that frame, clipped to clip.
void AddGridlineItems(const rpt::Object& object, const Rect64& frame, const Rect64& clip, std::vector<Item>& items);

// The line style of an Access gridline or border line style code: 0
// transparent (None), 1 solid, 2, 3, 6, 7 dashes (Dashed), 4, 5 dots
// (Dotted), 8 double solid.
LineStyle GridlineStyleOf(int code);

}  // namespace velmora::pages
