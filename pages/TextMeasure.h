// How tall a text is once wrapped: what a growing or shrinking text object
// needs. The Qt targets measure with the fonts they print with
// (DisplayListPainter); without them, EstimatedTextMeasure stands in.
#pragma once

#include <cstdint>

#include "pages/DisplayList.h"

namespace velmora::pages {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The height in twips that run.text takes in run.font, its words wrapped
  // in the width of run.box (lines broken where the text breaks them); 0
  // for an empty text.
  virtual std::int64_t WrappedHeight(const TextRun& run) = 0;
};

// A measure without font metrics: every character half the font's size
// wide, lines 1.2 times its size apart. Used where the target measures
// nothing (a target that is not drawn, a layout without Qt).
class EstimatedTextMeasure final : public TextMeasure {
 public:
  std::int64_t WrappedHeight(const TextRun& run) override;
};

}  // namespace velmora::pages
