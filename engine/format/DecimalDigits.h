// A number's digits as Access shows them: read to fifteen significant
// digits (what a double holds reliably), then rounded half away from zero in
// decimal, so 2.675 shows as 2.68 and 0.125 as 0.13.
#pragma once

#include <string>

namespace velmora::engine::format {

struct DecimalDigits {
  std::string whole;     // the digits before the point, without leading zeros ("" for zero)
  std::string fraction;  // exactly the decimals asked for
  bool zero = true;      // every digit shown is 0
};

// The digits of magnitude (finite, not negative) with decimals places; an
// infinite or undefined magnitude gives zero digits (callers refuse it first).
DecimalDigits RoundDecimal(double magnitude, int decimals);

}  // namespace velmora::engine::format
