#include "migrate/AccessValues.h"

#include <cmath>
#include <cstdio>

namespace velmora::migrate {

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& year, unsigned& month, unsigned& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

constexpr std::int64_t kAccessEpochFromUnix = -25569;  // 1899-12-30

}  // namespace

std::string AccessDateText(double days) {
  if (!std::isfinite(days) || days < -657435.0 || days > 2958466.0) return "";
  double whole = std::trunc(days);
  double fraction = std::fabs(days - whole);
  auto seconds = static_cast<std::int64_t>(std::llround(fraction * 86400.0));
  auto dayNumber = static_cast<std::int64_t>(whole);
  if (seconds >= 86400) {
    // Rounds up into the next day (later in time for either sign).
    seconds -= 86400;
    dayNumber += 1;
  }
  int year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(dayNumber + kAccessEpochFromUnix, year, month, day);
  if (year < 100 || year > 9999) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", year, month, day,
                static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
  return text;
}

std::string CurrencyText(std::int64_t tenThousandths) {
  const bool negative = tenThousandths < 0;
  // The magnitude of INT64_MIN does not fit an int64; it does an unsigned one.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                     : static_cast<std::uint64_t>(tenThousandths);
  char text[40];
  std::snprintf(text, sizeof text, "%s%llu.%04llu", negative ? "-" : "",
                static_cast<unsigned long long>(magnitude / 10000),
                static_cast<unsigned long long>(magnitude % 10000));
  return text;
}

std::string DecimalText(const unsigned char* stored, int scale) {
  unsigned __int128 magnitude = 0;
  for (int word = 0; word < 4; ++word) {
    const unsigned char* w = stored + 1 + 4 * word;
    std::uint32_t value = static_cast<std::uint32_t>(w[0]) | static_cast<std::uint32_t>(w[1]) << 8 |
                          static_cast<std::uint32_t>(w[2]) << 16 | static_cast<std::uint32_t>(w[3]) << 24;
    magnitude = (magnitude << 32) | value;
  }
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (scale < 0) scale = 0;
  if (scale > 38) scale = 38;
  while (static_cast<int>(digits.size()) <= scale) digits.insert(digits.begin(), '0');
  if (scale > 0) digits.insert(digits.end() - scale, '.');
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  if ((stored[0] & 0x80) != 0 && !zero) digits.insert(digits.begin(), '-');
  return digits;
}

std::string GuidText(const unsigned char* g) {
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                g[3], g[2], g[1], g[0], g[5], g[4], g[7], g[6], g[8], g[9], g[10], g[11], g[12],
                g[13], g[14], g[15]);
  return text;
}

}  // namespace velmora::migrate
