// Copying a block's font properties onto a designer font object.
#pragma once

#include "converter/core/ConversionContext.h"
#include "designer/DesignerFont.h"

namespace velmora {

// Sets, each on its own (a failing one is skipped silently): Bold from
// FontBold, Charset from TextFontCharSet, Italic, Name, Underline, Weight from
// FontWeight (after Bold, so the weight decides), then Size from FontSize
// read as a single number s. When the font reports back a size other than s,
// Size is set once more to s - 0.25. Returns font.
designer::DesignerFont& SetFont(const ConversionContext& ctx, const PropertySet& properties,
                                designer::DesignerFont& font);

}  // namespace velmora
