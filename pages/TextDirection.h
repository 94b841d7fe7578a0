// The direction a text reads in and the shape of its digits, as Access
// prints a label or text box with ReadingOrder and NumeralShapes.
#pragma once

#include "base/Text.h"

namespace velmora::pages {

// Whether the first character of text with a direction of its own (a letter)
// belongs to a right-to-left script (Hebrew, Arabic, Syriac, Thaana, N'Ko);
// false for text without letters.
bool StartsRightToLeft(const Text& text);

// The paragraph direction of a text with Access's ReadingOrder: 1 left to
// right, 2 right to left, anything else (0, context) from its first letter.
bool ReadsRightToLeft(const Text& text, int readingOrder);

// text with its digits 0-9 shaped as Access's NumeralShapes says: 2
// (national) Arabic-Indic digits, Persian ones (U+06F0...) in text holding a
// letter only Persian writes; 1 (context) the same for digits that follow an
// Arabic-script letter; 0 (system) and 3 (Arabic, that is 0-9) unchanged.
Text ShapeNumerals(const Text& text, int numeralShapes);

}  // namespace velmora::pages
