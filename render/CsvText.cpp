/*
 * Turns values and texts into the contents of CSV fields. RawValueText chooses a form by the
 * value's kind and hands numbers, currency and dates to helpers, while CsvField quotes a finished
 * UTF-8 text only where a reader would need it. The two do not call each other, and neither writes
 * separators or line ends between fields, so the caller does the joining.
 */
#include "render/CsvText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/DateSerial.h"

namespace velmora::render {

using engine::Value;
using engine::ValueKind;

std::string CsvField(const std::string& utf8, char separator) {
  bool quote = !utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ');
  for (char c : utf8)
    if (c == separator || c == '"' || c == '\r' || c == '\n') quote = true;
  if (!quote) return utf8;
  std::string out = "\"";
  for (char c : utf8) {
    // A quote inside is doubled, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

namespace {

std::string numberText(double d) {
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
  if (d == 0) return "0";  // also -0
  char buffer[64];
  // to_chars writes no terminating zero, so result.ptr is what marks the end of the text.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, result.ptr);
}

std::string currencyText(std::int64_t tenThousandths) {
  const bool negative = tenThousandths < 0;
  // The magnitude as unsigned, so the smallest int64 does not overflow.
  const std::uint64_t magnitude =
      negative ? std::uint64_t(0) - std::uint64_t(tenThousandths) : std::uint64_t(tenThousandths);
  std::string out = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  std::uint64_t fraction = magnitude % 10000;
  if (fraction == 0) return out;
  char digits[8];
  // Padding to four digits keeps the leading zeros: 10500 leaves the fraction 500, padded to 0500
  // and trimmed to 05, which gives 1.05. A zero fraction has returned above, so the trimming
  // always meets a digit to stop at.
  std::snprintf(digits, sizeof digits, "%04u", unsigned(fraction));
  std::string decimals = digits;
  while (decimals.back() == '0') decimals.pop_back();
  return out + "." + decimals;
}

std::string dateText(double serial) {
  // A serial outside the date range is written as a plain number.
  if (!engine::InDateRange(serial)) return numberText(serial);
  const engine::CivilDateTime when = engine::FromSerial(serial);
  char buffer[48];
  if (when.hour == 0 && when.minute == 0 && when.second == 0)
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", when.year, when.month, when.day);
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
  return buffer;
}

}  // namespace

std::string RawValueText(const Value& value) {
  switch (value.kind) {
    case ValueKind::Null: return "";
    case ValueKind::Boolean: return value.boolean ? "true" : "false";
    case ValueKind::Number: return numberText(value.number);
    case ValueKind::Currency: return currencyText(value.currency);
    case ValueKind::String: return toUtf8(value.text);
    case ValueKind::Date: return dateText(value.number);
    case ValueKind::Error: return "#Error";
  }
  return "";
}

}  // namespace velmora::render
