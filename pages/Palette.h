// Colour numbers as reports store them.
//
// An Access colour number is R + 256 G + 65536 B. A number with the top bit
// set (0x80000000 | index) names a system colour; the page layout maps the
// 31 system colour indexes to a fixed light palette (docs/render.md), so a
// report prints the same on every machine.
#pragma once

#include <cstdint>
#include <optional>

#include "pages/DisplayList.h"

namespace velmora::pages {

// The colour of number. Unknown system colour indexes give black.
Colour ColourFromNumber(std::int32_t number);

// The colour of an optional number; fallback when it is unset.
Colour ColourOr(const std::optional<std::int32_t>& number, Colour fallback);

}  // namespace velmora::pages
