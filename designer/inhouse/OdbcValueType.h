// Mapping of ODBC column types to the designer's value-type numbering.
#pragma once

#include "base/Text.h"

namespace velmora::designer::inhouse {

// The designer value type (value_type::...) of a column whose catalogue
// reports ODBC SQL type sqlType and driver type name typeName. Currency
// types ("MONEY", "SMALLMONEY", "CURRENCY") are told apart by their type
// name; every other decision is made on the SQL type alone.
int ValueTypeOfOdbcType(int sqlType, TextView typeName);

}  // namespace velmora::designer::inhouse
