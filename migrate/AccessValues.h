// Decoding of Access's stored forms into exact text: dates, Currency,
// Decimal and GUIDs. Pure functions, without libmdb.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::migrate {

// An Access Date/Time (days since 1899-12-30; for days before it the whole
// part counts back while the fraction still runs forward, so -1.25 is
// 1899-12-29 06:00) as "YYYY-MM-DD HH:MM:SS", rounded to the second.
// Values outside the years 100..9999 Access allows give "".
std::string AccessDateText(double days);

// A Currency (a count of ten-thousandths) as a decimal with four places:
// 123456 -> "12.3456", -5 -> "-0.0005".
std::string CurrencyText(std::int64_t tenThousandths);

// A Decimal's 17 stored bytes (a sign byte, 0x80 when negative, then the
// 96..128-bit magnitude as four little-endian 32-bit words, most significant
// word first) with scale places after the point: exact text.
std::string DecimalText(const unsigned char* stored, int scale);

// A stored GUID (16 bytes, the first three groups little-endian) as
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string GuidText(const unsigned char* stored);

}  // namespace velmora::migrate
