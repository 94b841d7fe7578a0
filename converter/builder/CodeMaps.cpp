#include "converter/builder/CodeMaps.h"

#include <cmath>
#include <optional>

#include "base/NumberText.h"

namespace velmora {

namespace {

// The code as a whole number when the text is a number with no fraction.
std::optional<int> wholeCode(TextView code) {
  const auto v = ParseNumber(code);
  if (!v || *v != std::floor(*v) || std::fabs(*v) > 1000.0) return std::nullopt;
  return static_cast<int>(*v);
}

}  // namespace

std::int16_t MapTextAlign(TextView code) {
  const auto c = wholeCode(code);
  if (c && *c >= 1 && *c <= 3) return static_cast<std::int16_t>(*c);
  return 0;
}

std::int16_t MapLineStyle(TextView code) {
  const auto c = wholeCode(code);
  if (!c) return 0;
  switch (*c) {
    case 1:
      return 1;
    case 2:
    case 3:
    case 6:
    case 7:
      return 3;
    case 4:
    case 5:
      return 4;
    case 8:
      return 2;
    default:
      return 0;
  }
}

}  // namespace velmora
