// The values a report run works with: what a database column, a formula or
// a total yields, with Access's Null and #Error.
#pragma once

#include <cstdint>

#include "base/Text.h"

namespace velmora::engine {

enum class ValueKind {
  Null,      // no value (a NULL column, Null in a formula)
  Boolean,   // Yes/No
  Number,    // double
  Currency,  // fixed point, ten-thousandths (Access's Currency)
  String,    // text, UTF-16
  Date,      // date and/or time as an Access serial: days since 1899-12-30, time as the fraction
  Error,     // #Error: a formula that does not parse, an unknown function, a failing call
};

// One value. Plain data; cheap to copy apart from strings.
struct Value {
  ValueKind kind = ValueKind::Null;
  bool boolean = false;
  double number = 0;             // Number; Date serial
  std::int64_t currency = 0;     // Currency in ten-thousandths
  Text text;                     // String; for Error the fault, for the warning

  static Value Null() { return {}; }
  static Value Bool(bool b) { Value v; v.kind = ValueKind::Boolean; v.boolean = b; return v; }
  static Value Num(double d) { Value v; v.kind = ValueKind::Number; v.number = d; return v; }
  static Value Cur(std::int64_t tenThousandths) {
    Value v; v.kind = ValueKind::Currency; v.currency = tenThousandths; return v;
  }
  static Value Str(Text s) { Value v; v.kind = ValueKind::String; v.text = std::move(s); return v; }
  static Value DateSerial(double serial) { Value v; v.kind = ValueKind::Date; v.number = serial; return v; }
  static Value Err(Text fault) { Value v; v.kind = ValueKind::Error; v.text = std::move(fault); return v; }

  bool isNull() const { return kind == ValueKind::Null; }
  bool isError() const { return kind == ValueKind::Error; }
  bool isNumeric() const {
    return kind == ValueKind::Number || kind == ValueKind::Currency || kind == ValueKind::Boolean;
  }
};

}  // namespace velmora::engine
