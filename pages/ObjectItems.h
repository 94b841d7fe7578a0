// The display item of one object of a section instance: what drawing needs
// of the report's object (font, colours, borders, line, box, picture) copied
// into plain data, so that nothing after the block is built reads the
// report's objects again.
#pragma once

#include "designer/DesignerFont.h"
#include "engine/ReportRun.h"
#include "pages/Block.h"

namespace velmora::pages {

// The item of shown (whose definition is set) with that frame, clipped to clip.
Item ObjectItem(const engine::ShownObject& shown, const Rect64& frame, const Rect64& clip);

// A section's back colour filling its band.
Item SectionFillItem(const Rect64& band, Colour colour);

// The font as the report names it: weight 0 (the font's default) is 400.
FontSpec FontSpecOf(const designer::DesignerFont& font);

}  // namespace velmora::pages
