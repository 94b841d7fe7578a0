#include "sqlgate/AccessDate.h"

#include <cstdio>
#include <vector>

namespace velmora::sqlgate {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isSeparator(char16_t c) { return c == u'/' || c == u'-' || c == u'.' || c == u',' || c == u' ' || c == u'\t'; }

// One piece of a literal: a number, a word, or a colon (which only times
// hold); separators are dropped.
struct Piece {
  enum Kind { Number, Word, Colon } kind;
  Text text;
};

// The pieces of literal, or nullopt when it holds a character no date has.
std::optional<std::vector<Piece>> piecesOf(TextView literal) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (i < literal.size()) {
    const char16_t c = literal[i];
    if (isDigit(c) || isLetter(c)) {
      const bool digits = isDigit(c);
      std::size_t j = i;
      while (j < literal.size() && (digits ? isDigit(literal[j]) : isLetter(literal[j]))) ++j;
      pieces.push_back({digits ? Piece::Number : Piece::Word, Text(literal.substr(i, j - i))});
      i = j;
    } else if (c == u':') {
      pieces.push_back({Piece::Colon, Text()});
      ++i;
    } else if (isSeparator(c)) {
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return pieces;
}

// The value of a number of at most four digits, else -1.
int numberOf(const Piece& p) {
  if (p.kind != Piece::Number || p.text.size() > 4) return -1;
  int v = 0;
  for (char16_t c : p.text) v = v * 10 + (c - u'0');
  return v;
}

// A year as written: two digits are 2000-2029 or 1930-1999.
int yearOf(const Piece& p) {
  const int y = numberOf(p);
  if (y >= 0 && p.text.size() <= 2) return y < 30 ? 2000 + y : 1900 + y;
  return y;
}

const char16_t* const kMonths[] = {u"january", u"february", u"march",     u"april",   u"may",      u"june",
                                   u"july",    u"august",   u"september", u"october", u"november", u"december"};

// 1-12 for a month's name or its first three letters, else 0.
int monthOf(const Piece& p) {
  if (p.kind != Piece::Word || p.text.size() < 3) return 0;
  const Text w = foldCase(p.text);
  for (int m = 0; m < 12; ++m) {
    const TextView full = kMonths[m];
    if (w == full || (w.size() == 3 && full.substr(0, 3) == w)) return m + 1;
  }
  return 0;
}

bool validDate(int y, int m, int d) {
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d > days[m - 1]) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return !(m == 2 && d == 29 && !leap);
}

bool isHalfDay(const Piece& p) {
  return p.kind == Piece::Word && (equalsIgnoreCase(p.text, u"am") || equalsIgnoreCase(p.text, u"pm"));
}

// Where the time starts: the number before the first colon, or the number
// before a closing AM or PM; pieces.size() when there is no time.
std::size_t timeStart(const std::vector<Piece>& pieces) {
  for (std::size_t i = 1; i < pieces.size(); ++i)
    if (pieces[i].kind == Piece::Colon) return pieces[i - 1].kind == Piece::Number ? i - 1 : i;
  const std::size_t n = pieces.size();
  if (n >= 2 && isHalfDay(pieces[n - 1]) && pieces[n - 2].kind == Piece::Number) return n - 2;
  return n;
}

bool readDate(const std::vector<Piece>& p, AccessDate& date) {
  if (p.size() != 3) return false;
  int y = -1, m = 0, d = -1;
  const bool n0 = p[0].kind == Piece::Number, n1 = p[1].kind == Piece::Number, n2 = p[2].kind == Piece::Number;
  if (n0 && n1 && n2) {
    if (p[0].text.size() == 4) {  // 2014-11-01
      y = numberOf(p[0]), m = numberOf(p[1]), d = numberOf(p[2]);
    } else {  // 11/1/2014: month first, whatever the locale
      m = numberOf(p[0]), d = numberOf(p[1]), y = yearOf(p[2]);
    }
  } else if (n0 && !n1 && n2) {  // 01-Nov-14, 1 Nov 2014
    d = numberOf(p[0]), m = monthOf(p[1]), y = yearOf(p[2]);
  } else if (!n0 && n1 && n2) {  // November 1, 2014
    m = monthOf(p[0]), d = numberOf(p[1]), y = yearOf(p[2]);
  }
  if (!validDate(y, m, d)) return false;
  date.year = y, date.month = m, date.day = d;
  return true;
}

// h:mm[:ss] [AM|PM], or h AM|PM.
bool readTime(const std::vector<Piece>& p, AccessDate& date) {
  std::size_t i = 0;
  int parts[3] = {0, 0, 0};
  int count = 0;
  while (i < p.size() && count < 3) {
    if (count > 0) {
      if (p[i].kind != Piece::Colon) break;
      ++i;
    }
    if (i >= p.size() || p[i].kind != Piece::Number || p[i].text.size() > 2) return false;
    parts[count++] = numberOf(p[i++]);
  }
  int hour = parts[0];
  const bool half = i < p.size() && isHalfDay(p[i]);
  if (half) {
    if (hour < 1 || hour > 12) return false;
    const bool pm = equalsIgnoreCase(p[i].text, u"pm");
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
    ++i;
  } else if (count < 2) {
    return false;  // a bare number is no time
  }
  if (i != p.size() || hour > 23 || parts[1] > 59 || parts[2] > 59) return false;
  date.hour = hour, date.minute = parts[1], date.second = parts[2];
  date.hasTime = true;
  return true;
}

}  // namespace

std::optional<AccessDate> ReadAccessDate(TextView literal) {
  const auto pieces = piecesOf(literal);
  if (!pieces) return std::nullopt;
  const std::size_t split = timeStart(*pieces);
  const std::vector<Piece> datePieces(pieces->begin(), pieces->begin() + static_cast<std::ptrdiff_t>(split));
  const std::vector<Piece> timePieces(pieces->begin() + static_cast<std::ptrdiff_t>(split), pieces->end());
  AccessDate date;
  if (datePieces.empty() && timePieces.empty()) return std::nullopt;
  if (!datePieces.empty() && !readDate(datePieces, date)) return std::nullopt;
  if (!timePieces.empty() && !readTime(timePieces, date)) return std::nullopt;
  return date;
}

Text IsoText(const AccessDate& date) {
  char out[40];
  if (date.hasTime)
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
  else
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", date.year, date.month, date.day);
  return fromUtf8(out);
}

}  // namespace velmora::sqlgate
