// A custom text section compiled once: @ (a character, else a blank) and &
// (a character, else nothing) filled from the right, or from the left after
// !; < and > for lower and upper case; literal text.
#pragma once

#include <vector>

#include "engine/format/FormatPieces.h"

namespace velmora::engine::format {

class TextPattern {
 public:
  explicit TextPattern(const Section& section);

  Text Show(TextView text) const;

  // Whether a section reads as text: it has @, &, < or >.
  static bool IsTextSection(const Section& section);

 private:
  struct Item {
    enum class Kind { Literal, Required, Optional };
    Kind kind;
    Text text = {};
  };
  std::vector<Item> items_;
  int placeholders_ = 0;
  bool lower_ = false, upper_ = false, fromLeft_ = false;
};

}  // namespace velmora::engine::format
