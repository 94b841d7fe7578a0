// Argument checks shared by the in-house designer: each throws
// DesignerError kInvalidArgument with a description naming the argument.
#pragma once

#include <cstdint>
#include <string>

#include "designer/DesignerError.h"

namespace velmora::designer::inhouse {

inline Text numberText(long long value) { return fromUtf8(std::to_string(value)); }

// Refuses an empty name or one made of spaces only.
inline void requireName(const Text& name, TextView what) {
  if (trimSpaces(name).empty())
    throw DesignerError(designer_errnum::kInvalidArgument, Text(what) + u" needs a name");
}

// Refuses a text with a NUL character: file systems and ODBC would cut it
// there and so read another name than the one given.
inline void requireNoNul(const Text& text, TextView what) {
  if (text.find(u'\0') != Text::npos)
    throw DesignerError(designer_errnum::kInvalidArgument, Text(what) + u" contains a NUL character");
}

inline void requireNonNegative(long long value, TextView what) {
  if (value < 0)
    throw DesignerError(designer_errnum::kInvalidArgument,
                        Text(what) + u" cannot be negative (" + numberText(value) + u")");
}

inline void requireRange(long long value, long long low, long long high, TextView what) {
  if (value < low || value > high)
    throw DesignerError(designer_errnum::kInvalidArgument,
                        Text(what) + u" must be from " + numberText(low) + u" to " + numberText(high) +
                            u" (" + numberText(value) + u")");
}

inline void requireIndex(std::size_t index, std::size_t count, TextView what) {
  if (index >= count)
    throw DesignerError(designer_errnum::kInvalidArgument,
                        Text(what) + u" index " + numberText(static_cast<long long>(index)) +
                            u" out of range (count " + numberText(static_cast<long long>(count)) + u")");
}

}  // namespace velmora::designer::inhouse
