// Cell text of a data-source value: what a list shows for each field.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

// A date and/or time read from a value or a text.
struct QvDateValue {
  std::optional<QDate> date;  // none: a time of day alone
  QTime time;                 // midnight when the value has no time
};

// The date or time a text stands for in the locale: ISO dates
// ("2005-05-16", with an optional time), the locale's short date (with a two-
// or four-digit year; two-digit years fall in 1930-2029), either followed by a
// time, or a time of day alone. Surrounding blanks are ignored. None for
// anything else.
QVMULTICOLUMN_EXPORT std::optional<QvDateValue> ReadDateText(const QString& text, const QLocale& locale = QLocale());

// The locale's general date form: the short date (four-digit year), followed
// by the time (with seconds) only when it is not midnight; a time alone is
// written as the time.
QVMULTICOLUMN_EXPORT QString FormatDateValue(const QvDateValue& value, const QLocale& locale = QLocale());

// The cell text of a field value: Null gives empty text; a date, date-time or
// time value, and a text that reads as a date (ReadDateText), are written by
// FormatDateValue; anything else is turned into text ("True"/"False" for
// truth values) with its trailing spaces removed (leading ones stay).
QVMULTICOLUMN_EXPORT QString FormatFieldValue(const QVariant& value, const QLocale& locale = QLocale());

}  // namespace velmora
