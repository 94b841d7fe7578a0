// The pieces of a CSV file: a field quoted as RFC 4180 has it, and a value
// written raw (not as the report formats it).
#pragma once

#include <string>

#include "engine/Value.h"

namespace velmora::render {

// utf8 as one CSV field: quoted when it holds the separator, a double quote,
// a carriage return or a line feed (or starts or ends with a space, which
// some readers would trim), a double quote doubled inside.
std::string CsvField(const std::string& utf8, char separator);

// value in a form every program reads the same, whatever the locale:
// numbers with '.' and no grouping (the shortest text that reads back as the
// same double; Currency with up to four decimals), dates ISO yyyy-mm-dd, with
// " hh:mm:ss" when the time is not midnight, Yes/No as true/false, Null as
// "", #Error as "#Error", text as it is. UTF-8.
std::string RawValueText(const engine::Value& value);

}  // namespace velmora::render
