// The ODBC SQL data types grouped into the families callers tell apart, so
// that they need no ODBC header to read a catalogue's or a result's types.
#pragma once

namespace velmora::odbc {

enum class SqlTypeFamily {
  Bit,
  TinyInteger,
  SmallInteger,
  Integer,
  BigInteger,
  Decimal,        // DECIMAL, NUMERIC
  Floating,       // REAL, FLOAT, DOUBLE
  Date,           // DATE (ODBC 3 and 2 codes)
  Time,           // TIME (ODBC 3 and 2 codes)
  Timestamp,      // TIMESTAMP (ODBC 3 and 2 codes)
  Character,      // CHAR, VARCHAR and their wide forms
  LongCharacter,  // LONGVARCHAR, WLONGVARCHAR
  Guid,
  Binary,         // BINARY, VARBINARY, LONGVARBINARY
  Other,
};

// The family of an ODBC SQL data type code (SQL_INTEGER, SQL_TYPE_DATE, ...).
SqlTypeFamily FamilyOfSqlType(int sqlType);

}  // namespace velmora::odbc
