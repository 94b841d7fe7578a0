// The text form of a font in a property bag:
//
//   name=MS Sans Serif;size=8.25;weight=400;italic=0;underline=0;strikethrough=0
//
// Keys are separated by ";" and compared without regard to case; "%", ";"
// and "=" inside the name are written %25, %3B and %3D. size is in points,
// kept to four decimals (as the standard font keeps it); weight is 1 to 1000
// (400 normal, 700 bold; bold means a weight above 550); the three flags are
// 0 or 1. name and size are required; a missing weight or flag reads as
// 400 or 0, and unknown keys are ignored. A text is refused when it would
// not save back as the same font: a "%" not followed by two hexadecimal
// digits, a name QFont does not keep as given (it reads commas and quotes
// as a list of families), a size that rounds to 0.
#pragma once

#include <QFont>
#include <QString>

namespace velmora {

QString fontToText(const QFont& font);

// Throws AutomationError 380 (invalid property value) for a text that is not
// a font in the form above.
QFont fontFromText(const QString& text);

// The point size of a font rounded to four decimals; pixel-sized fonts are
// converted at 96 pixels per inch.
double fontPointSize(const QFont& font);

}  // namespace velmora
