#include "engine/DateSerial.h"

#include <cmath>
#include <ctime>
#include <string>

namespace velmora::engine {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr long long kSerialEpoch = -25569;  // 1899-12-30 in days since 1970-01-01

}  // namespace

double ToSerial(const CivilDateTime& w) {
  long long y = w.year;
  long long m = w.month - 1;
  y += m >= 0 ? m / 12 : (m - 11) / 12;
  m = ((m % 12) + 12) % 12;
  const long long days = daysFromCivil(y, static_cast<unsigned>(m + 1), 1) + (w.day - 1) - kSerialEpoch;
  const double seconds = w.hour * 3600.0 + w.minute * 60.0 + w.second;
  // Access keeps the time as a positive fraction also before 1899-12-30.
  const double whole = static_cast<double>(days) + std::floor(seconds / 86400.0);
  const double frac = std::fmod(seconds, 86400.0);
  const double f = (frac < 0 ? frac + 86400.0 : frac) / 86400.0;
  return whole >= 0 ? whole + f : whole - f;
}

namespace {
double clampToDateRange(double serial) {
  if (std::isnan(serial)) return 0;
  return serial < kFirstDateSerial ? kFirstDateSerial : serial > kLastDateSerial ? kLastDateSerial : serial;
}
}  // namespace

long long SerialDay(double serial) {
  serial = clampToDateRange(serial);
  return static_cast<long long>(std::trunc(serial + (serial >= 0 ? 1e-9 : -1e-9)));
}

int SerialSeconds(double serial) {
  serial = clampToDateRange(serial);
  const double frac = std::fabs(serial - std::trunc(serial));
  long long s = std::llround(frac * 86400.0);
  if (s >= 86400) s = 86399;
  return static_cast<int>(s);
}

CivilDateTime FromSerial(double serial) {
  serial = clampToDateRange(serial);
  CivilDateTime c;
  long long day = SerialDay(serial);
  long long secs = std::llround(std::fabs(serial - static_cast<double>(day)) * 86400.0);
  if (secs >= 86400) {
    secs -= 86400;
    day += serial >= 0 ? 1 : -1;
  }
  civilFromDays(day + kSerialEpoch, c.year, c.month, c.day);
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  return c;
}

int WeekdayOf(double serial) {
  // 1899-12-30 was a Saturday (7).
  const long long d = SerialDay(serial);
  return static_cast<int>(((d % 7) + 7 + 6) % 7) + 1;
}

double NowSerial() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return ToSerial({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec});
}

std::optional<double> ParseDateText(const char* p, const char* end) {
  auto number = [&](int maxDigits, int& out) {
    int n = 0, digits = 0;
    while (p < end && *p >= '0' && *p <= '9' && digits < maxDigits) {
      n = n * 10 + (*p - '0');
      ++p;
      ++digits;
    }
    out = n;
    return digits > 0;
  };
  while (p < end && *p == ' ') ++p;
  while (end > p && end[-1] == ' ') --end;
  CivilDateTime c;
  const char* start = p;
  int a = 0, b = 0, d = 0;
  bool haveDate = false;
  if (number(4, a) && p < end && (*p == '-' || *p == '/')) {
    const char sep = *p++;
    if (!number(2, b) || p >= end || *p != sep) return std::nullopt;
    ++p;
    if (!number(4, d)) return std::nullopt;
    if (sep == '-') {
      c.year = a, c.month = b, c.day = d;
    } else {
      c.month = a, c.day = b, c.year = d;
    }
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31) return std::nullopt;
    haveDate = true;
    if (p < end && (*p == ' ' || *p == 'T')) ++p;
  } else {
    p = start;
  }
  if (p < end) {
    int h = 0, m = 0, s = 0;
    if (!number(2, h) || p >= end || *p != ':') return std::nullopt;
    ++p;
    if (!number(2, m)) return std::nullopt;
    if (p < end && *p == ':') {
      ++p;
      if (!number(2, s)) return std::nullopt;
      if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9') ++p;
      }
    }
    while (p < end && *p == ' ') ++p;
    if (p + 2 <= end && (std::string(p, p + 2) == "PM" || std::string(p, p + 2) == "pm")) {
      if (h < 12) h += 12;
      p += 2;
    } else if (p + 2 <= end && (std::string(p, p + 2) == "AM" || std::string(p, p + 2) == "am")) {
      if (h == 12) h = 0;
      p += 2;
    }
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    c.hour = h, c.minute = m, c.second = s;
  } else if (!haveDate) {
    return std::nullopt;
  }
  if (p != end) return std::nullopt;
  return ToSerial(c);
}

}  // namespace velmora::engine
