/*
 * Turns a column's ODBC type into a designer value type in two steps: a short list of type names
 * decides first, then the family that odbc::FamilyOfSqlType gives the SQL type.
 */
#include "designer/inhouse/OdbcValueType.h"

#include "designer/ReportDesigner.h"
#include "odbc/SqlTypeFamily.h"

namespace velmora::designer::inhouse {

int ValueTypeOfOdbcType(int sqlType, TextView typeName) {
  // Must come before the switch: a column named "money" whose SQL type falls in the Decimal family
  // would otherwise come out as kNumber instead of kCurrency.
  if (equalsIgnoreCase(typeName, u"money") || equalsIgnoreCase(typeName, u"smallmoney") ||
      equalsIgnoreCase(typeName, u"currency"))
    return value_type::kCurrency;
  using odbc::SqlTypeFamily;
  switch (odbc::FamilyOfSqlType(sqlType)) {
    case SqlTypeFamily::Bit: return value_type::kBoolean;
    case SqlTypeFamily::TinyInteger: return value_type::kInt8u;
    case SqlTypeFamily::SmallInteger: return value_type::kInt16s;
    case SqlTypeFamily::Integer: return value_type::kInt32s;
    case SqlTypeFamily::BigInteger:  // does not fit 32 bits: read as a number
    case SqlTypeFamily::Decimal:
    case SqlTypeFamily::Floating: return value_type::kNumber;
    case SqlTypeFamily::Date: return value_type::kDate;
    case SqlTypeFamily::Time: return value_type::kTime;
    case SqlTypeFamily::Timestamp: return value_type::kDateTime;
    case SqlTypeFamily::Character:
    case SqlTypeFamily::Guid: return value_type::kString;
    case SqlTypeFamily::LongCharacter: return value_type::kMemo;
    case SqlTypeFamily::Binary: return value_type::kBlob;
    // Leaves the switch for the kUnknown below, so an unmapped type is reported to the caller, not
    // thrown.
    case SqlTypeFamily::Other: break;
  }
  return value_type::kUnknown;
}

}  // namespace velmora::designer::inhouse
