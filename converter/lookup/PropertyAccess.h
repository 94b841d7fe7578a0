// Reading a block's properties: the block first, the DefaultProperties of
// the run second, the value trimmed; and the readings of a property text as
// a number, a code, a truth value or a fixed text.
#pragma once

#include <cstdint>

#include "converter/core/ConversionContext.h"
#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// The value of property name: the block's entry (names ignoring case), or,
// when that is missing or empty, the DefaultProperties entry; spaces removed
// at both ends. A value of spaces only yields "" without falling through.
Text GetProperty(const ConversionContext& ctx, const PropertySet& properties, TextView name);
// The same value as a view into the block or the DefaultProperties, for
// readers that only look at it.
TextView GetPropertyView(const ConversionContext& ctx, const PropertySet& properties, TextView name);

// Placement of a block in twips.
struct Position {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Position&) const = default;
};

// Reads Top, Left, Width and Height, each on its own as a whole number
// (halves to even); a value that is missing or no number gives 0.
Position GetPosition(const ConversionContext& ctx, const PropertySet& properties);

// Designer object name for an Access control name: keeps "0"-"9", "A"-"Z"
// and every character of code 97 and above (small letters, "{|}~" and all
// non-ASCII characters); drops spaces, "_", "-", "#" and the other marks.
// The result may be empty.
Text CleanObjectName(TextView name);

// The block's "Name" entry exactly as held (no default, not trimmed); "" when
// the block has none. This is the object name of log lines.
Text RawObjectName(const PropertySet& properties);

// The readings below throw BuilderError (type mismatch or overflow) when the
// property text does not fit; a setting that needs the value is then skipped.

// The text as a 32-bit signed number, fractions rounded half to even.
std::int32_t ReadWholeNumber(const ConversionContext& ctx, const PropertySet& properties,
                             TextView name);
// The text as a single-precision number.
float ReadSingleNumber(const ConversionContext& ctx, const PropertySet& properties, TextView name);
// "True"/"False" in any case, or a number (0 false, anything else true).
bool ReadTruthValue(const ConversionContext& ctx, const PropertySet& properties, TextView name);
// Whether the object is suppressed: Visible read as a truth value is false.
bool ReadSuppression(const ConversionContext& ctx, const PropertySet& properties);

// Code tests: the text compared as a number with a whole-number constant.
// A text that is no number passes neither test, so the step that the test
// guards does not run.
bool CodeIs(const ConversionContext& ctx, const PropertySet& properties, TextView name,
            std::int32_t code);
bool CodeIsNot(const ConversionContext& ctx, const PropertySet& properties, TextView name,
               std::int32_t code);

// Text test: the value equals fixed, ignoring case.
bool TextIs(const ConversionContext& ctx, const PropertySet& properties, TextView name,
            TextView fixed);

}  // namespace velmora
