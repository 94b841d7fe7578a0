// Reading property texts as numbers and truth values, the way Basic's
// conversions read them: surrounding blanks ignored, an optional sign,
// digits with an optional decimal point and exponent, or "&H" / "&O"
// hexadecimal and octal forms. Each reader returns nullopt when the text
// does not convert or the value does not fit.
#pragma once

#include <cstdint>
#include <optional>

#include "Text.h"

namespace velmora {

// Rounds to the nearest whole number, a half to the even neighbour.
double RoundHalfEven(double value);

// The number a text stands for, or nullopt.
std::optional<double> ParseNumber(TextView text);

// The text as a 32-bit signed whole number (fractions rounded half to even).
std::optional<std::int32_t> ToWholeNumber(TextView text);

// The text as a 16-bit signed whole number (fractions rounded half to even).
std::optional<std::int16_t> ToShortNumber(TextView text);

// The text as a single-precision number.
std::optional<float> ToSingle(TextView text);

// "True"/"False" in any case, or a number: 0 is false, anything else true.
std::optional<bool> ToTruthValue(TextView text);

// Code test: the text compared as a number with a whole-number constant.
// A text that is not a number never equals the constant.
bool CodeEquals(TextView text, std::int32_t code);

}  // namespace velmora
