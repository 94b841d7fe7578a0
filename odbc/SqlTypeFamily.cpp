/*
 * Maps an ODBC type code to its family in a single switch, merging codes that differ only in
 * width, precision or ODBC generation.
 */
#include "odbc/SqlTypeFamily.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace velmora::odbc {

SqlTypeFamily FamilyOfSqlType(int sqlType) {
  switch (sqlType) {
    case SQL_BIT: return SqlTypeFamily::Bit;
    case SQL_TINYINT: return SqlTypeFamily::TinyInteger;
    case SQL_SMALLINT: return SqlTypeFamily::SmallInteger;
    case SQL_INTEGER: return SqlTypeFamily::Integer;
    case SQL_BIGINT: return SqlTypeFamily::BigInteger;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return SqlTypeFamily::Decimal;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return SqlTypeFamily::Floating;
    case SQL_TYPE_DATE:
    // The two generations have different values (SQL_DATE is 9, SQL_TYPE_DATE is 91), so both need
    // a label; adding SQL_DATETIME would be a duplicate case.
    case SQL_DATE:  // ODBC 2 code, equal to SQL_DATETIME
      return SqlTypeFamily::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return SqlTypeFamily::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return SqlTypeFamily::Timestamp;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR: return SqlTypeFamily::Character;
    // Long text has its own family, whereas long binary below shares one with the short forms.
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return SqlTypeFamily::LongCharacter;
    case SQL_GUID: return SqlTypeFamily::Guid;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return SqlTypeFamily::Binary;
    // Also takes 0, SQL_UNKNOWN_TYPE, the value ColumnSqlType starts from.
    default: return SqlTypeFamily::Other;
  }
}

}  // namespace velmora::odbc
