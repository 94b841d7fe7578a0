#include "designer/inhouse/OdbcValueType.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "designer/ReportDesigner.h"

namespace velmora::designer::inhouse {

int ValueTypeOfOdbcType(int sqlType, TextView typeName) {
  if (equalsIgnoreCase(typeName, u"money") || equalsIgnoreCase(typeName, u"smallmoney") ||
      equalsIgnoreCase(typeName, u"currency"))
    return value_type::kCurrency;
  switch (sqlType) {
    case SQL_BIT:
      return value_type::kBoolean;
    case SQL_TINYINT:
      return value_type::kInt8u;
    case SQL_SMALLINT:
      return value_type::kInt16s;
    case SQL_INTEGER:
      return value_type::kInt32s;
    case SQL_BIGINT:  // does not fit 32 bits: read as a number
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return value_type::kNumber;
    case SQL_TYPE_DATE:
    case SQL_DATE:  // ODBC 2 code, equal to SQL_DATETIME
      return value_type::kDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
      return value_type::kTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
      return value_type::kDateTime;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_GUID:
      return value_type::kString;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
      return value_type::kMemo;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return value_type::kBlob;
    default:
      return value_type::kUnknown;
  }
}

}  // namespace velmora::designer::inhouse
