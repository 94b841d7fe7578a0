// Access display formats as Excel number formats, so that a spreadsheet cell
// holding the value shows it as the report does.
//
// The result is an Excel format code as the file stores it: '.' is the
// decimal point and ',' the thousands separator whatever the locale (Excel
// shows them in the reader's locale), literal text is quoted, and the
// locale's currency symbol and date order are written into the code.
#pragma once

#include <optional>
#include <string>

#include "engine/LocaleInfo.h"

namespace velmora::render {

// The Excel number format of an Access Format property (a named format:
// "General Number", "Currency", "Euro", "Fixed", "Standard", "Percent",
// "Scientific", "General Date", "Long Date", "Medium Date", "Short Date",
// "Long Time", "Medium Time", "Short Time", "Yes/No", "True/False",
// "On/Off"; or a custom format of up to four sections) with its
// DecimalPlaces (nullopt: Auto). "" means Excel's General. nullopt when the
// format has no Excel equivalent (text formats with @ and &, week and
// quarter numbers): the caller then chooses by the value's type.
std::optional<std::string> ExcelNumberFormat(const std::string& accessFormat, std::optional<int> decimalPlaces,
                                             const engine::LocaleInfo& locale);

// The locale's short date (with the long time when withTime) as an Excel format.
std::string ExcelDateFormat(const engine::LocaleInfo& locale, bool withTime);
// The locale's long time as an Excel format.
std::string ExcelTimeFormat(const engine::LocaleInfo& locale);
// The locale's currency with decimals places; without a currency symbol, a
// grouped number.
std::string ExcelCurrencyFormat(const engine::LocaleInfo& locale, int decimals = 2);

}  // namespace velmora::render
