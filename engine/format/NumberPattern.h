// A custom number section compiled once: digit placeholders 0 and # before
// and after the decimal sign, the thousands separator (grouping between
// placeholders, dividing by 1000 right of the last whole placeholder), %
// (times 100), E+ E- e+ e- (scientific form) and literal text anywhere.
#pragma once

#include <optional>
#include <vector>

#include "engine/LocaleInfo.h"
#include "engine/format/FormatPieces.h"

namespace velmora::engine::format {

class NumberPattern {
 public:
  explicit NumberPattern(const Section& section);

  struct Shown {
    Text text;
    bool zero = true;  // every digit shown is 0 (a negative value shows no minus then)
  };
  // The magnitude (not negative) in this section's form; nullopt when a
  // percent sign makes it too large for a number.
  std::optional<Shown> Show(double magnitude, const LocaleInfo& locale) const;

 private:
  struct Item {
    enum class Kind { Literal, Whole, Point, Decimal, Exponent };
    Kind kind;
    Text text = {};     // Literal: the text; Exponent: "E" or "e" as written
    bool zero = false;  // Whole, Decimal: a 0 (always a digit) rather than a #
    bool plus = false;  // Exponent: E+ (a sign always) rather than E-
  };
  std::vector<Item> items_;
  int wholePlaces_ = 0, wholeAtLeast_ = 0;  // placeholders; digits always shown
  int decimals_ = 0, decimalsAtLeast_ = 0;
  int exponentAtLeast_ = 0;
  int percents_ = 0, thousandths_ = 0;
  bool group_ = false, scientific_ = false, hasDigits_ = false;
};

}  // namespace velmora::engine::format
