// Access appearance codes to the designer's codes. Both compare the code
// text as a number, so "3.0" matches 3; a text that is no number maps to 0.
#pragma once

#include <cstdint>

#include "base/Text.h"

namespace velmora {

// TextAlign -> horizontal alignment: 1 left, 2 centred, 3 right; 0 (general),
// 4 (distribute) and anything else give 0 (default).
std::int16_t MapTextAlign(TextView code);

// BorderStyle -> line style: 1 -> 1 (single); 2, 3, 6, 7 -> 3 (dashed);
// 4, 5 -> 4 (dotted); 8 -> 2 (double); 0 and anything else -> 0 (no line).
std::int16_t MapLineStyle(TextView code);

}  // namespace velmora
