// Reading a text as a number the way Basic's conversions read it:
// surrounding blanks ignored, an optional sign, digits with an optional
// decimal point and exponent, or the "&H" / "&O" hexadecimal and octal forms
// (read as signed 16- or 32-bit values). Each reader returns nullopt when the
// text does not convert or the value does not fit.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace velmora::qvnumber {

// The number a text stands for, or nullopt.
std::optional<double> parseNumber(const QString& text);

// The text as a 32-bit signed whole number (fractions rounded half to even).
std::optional<std::int32_t> toWholeNumber(const QString& text);

}  // namespace velmora::qvnumber
