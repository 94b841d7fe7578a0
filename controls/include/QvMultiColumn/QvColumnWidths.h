// Column widths as the ColumnWidths property writes them: a number with an
// optional unit ("cm", "in" or a double quote; twips otherwise).
#pragma once

#include <QStringView>

#include <cstdint>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

// The number at the start of text, read the way Basic's Val reads it: blanks
// anywhere are ignored, an optional sign, digits with an optional period and
// exponent, or a "&H" / "&O" hexadecimal or octal integer. 0 when the text
// does not begin with a number.
QVMULTICOLUMN_EXPORT double LeadingNumber(QStringView text);

// The width an entry stands for, in twips, rounded half to even. 'abc' gives
// 0, '1in' and '2.54cm' 1440, '1.5"' 2160, '720' 720. Throws the overflow
// error when the result does not fit in 32 bits.
QVMULTICOLUMN_EXPORT std::int32_t ParseWidthTwips(QStringView entry);

}  // namespace velmora
