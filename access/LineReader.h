// Sequential reading of a decoded text file line by line. A line ends at CR,
// CR LF or a lone LF (files written on Linux); the line end is not part of
// the line.
#pragma once

#include "base/Text.h"

namespace velmora::access {

class LineReader {
 public:
  explicit LineReader(Text content) : content_(std::move(content)) {}

  // True when every character has been read.
  bool AtEnd() const { return position_ >= content_.size(); }

  // The next line. Throws LayoutError kInputPastEnd ("Input past end of
  // file") when AtEnd().
  Text ReadLine();
  // The same line as a view into the content, valid while the reader lives.
  TextView NextLine();

 private:
  Text content_;
  std::size_t position_ = 0;
};

}  // namespace velmora::access
