/*
 * Estimates wrapped height by counting characters into lines of equal capacity, with no regard for
 * word boundaries.
 */
#include "pages/TextMeasure.h"

#include <algorithm>

namespace velmora::pages {

std::int64_t EstimatedTextMeasure::WrappedHeight(const TextRun& run) {
  if (run.text.empty()) return 0;
  const double size = std::max(1.0, run.font.points) * 20.0;  // twips
  const double charWidth = size / 2;
  // At 10 points size is 200 twips and charWidth 100, so a box 1440 wide holds 14 characters; at
  // least one, however narrow.
  const std::int64_t perLine = std::max<std::int64_t>(1, std::int64_t(double(run.box.Width()) / charWidth));
  std::int64_t lines = 0, column = 0;
  for (char16_t c : run.text) {
    if (c == u'\n') {
      ++lines;
      column = 0;
      continue;
    }
    if (c == u'\r') continue;
    // Wraps only when another character arrives, so an exactly full line adds no empty one.
    if (column == perLine) {
      ++lines;
      column = 0;
    }
    ++column;
  }
  ++lines;
  return std::int64_t(double(lines) * size * 1.2 + 0.5);
}

}  // namespace velmora::pages
