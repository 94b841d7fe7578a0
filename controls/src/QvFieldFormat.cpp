#include "QvMultiColumn/QvFieldFormat.h"

#include "QvFieldCell.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace velmora {

namespace {

// The locale's short format with a four-digit year.
QString fullYearDateFormat(const QLocale& locale) {
  QString f = locale.dateFormat(QLocale::ShortFormat);
  if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return f;
}

// The locale's short time format with seconds.
QString timeWithSecondsFormat(const QLocale& locale) {
  QString f = locale.timeFormat(QLocale::ShortFormat);
  if (!f.contains(u's')) f.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
  return f;
}

struct ParseFormats {
  QStringList isoDates;     // read with the C locale
  QStringList localeDates;  // read with the locale (month names, two-digit years)
  QStringList times;        // read with the locale (AM/PM)
};

// Everything derived from one locale, worked out once per thread and locale
// (a fill formats every cell, so the format texts must not be rebuilt each
// time).
// A date format of days, months, years and separators (d, dd, M, MM, MMM,
// MMMM, yy, yyyy and literal characters), taken apart once with the locale's
// month names so dates can be written without the general formatter. Formats
// with day names or quoted text are left to the locale.
struct NumericDateFormat {
  enum Kind { Literal, Day, Day2, Month, Month2, MonthShort, MonthLong, Year2, Year4 };
  struct Part {
    Kind kind;
    QChar literal;
  };
  std::vector<Part> parts;
  QStringList shortMonths, longMonths;
  bool usable = false;

  static NumericDateFormat of(const QString& format, const QLocale& locale) {
    NumericDateFormat f;
    for (int m = 1; m <= 12; ++m) {
      f.shortMonths << locale.monthName(m, QLocale::ShortFormat);
      f.longMonths << locale.monthName(m, QLocale::LongFormat);
    }
    for (qsizetype i = 0; i < format.size();) {
      const QChar c = format[i];
      qsizetype run = 1;
      while (i + run < format.size() && format[i + run] == c) ++run;
      if (c == u'd' && run <= 2) f.parts.push_back({run == 1 ? Day : Day2, {}});
      else if (c == u'M' && run <= 4)
        f.parts.push_back({run == 1 ? Month : run == 2 ? Month2 : run == 3 ? MonthShort : MonthLong, {}});
      else if (c == u'y' && (run == 2 || run == 4)) f.parts.push_back({run == 2 ? Year2 : Year4, {}});
      else if (c.isLetter() || c == u'\'') return NumericDateFormat{};
      else
        for (qsizetype k = 0; k < run; ++k) f.parts.push_back({Literal, c});
      i += run;
    }
    f.usable = true;
    return f;
  }

  QString write(QDate d) const {
    QString out;
    out.reserve(12);
    auto number = [&out](int v, int width) {
      char digits[8];
      int n = 0;
      do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
      } while (v > 0 && n < 8);
      while (n < width) digits[n++] = '0';
      while (n > 0) out += QLatin1Char(digits[--n]);
    };
    for (const Part& p : parts) {
      switch (p.kind) {
        case Literal: out += p.literal; break;
        case Day: number(d.day(), 1); break;
        case Day2: number(d.day(), 2); break;
        case Month: number(d.month(), 1); break;
        case Month2: number(d.month(), 2); break;
        case MonthShort: out += shortMonths[d.month() - 1]; break;
        case MonthLong: out += longMonths[d.month() - 1]; break;
        case Year2: number(d.year() % 100, 2); break;
        case Year4: number(d.year(), 4); break;
      }
    }
    return out;
  }
};

struct LocaleFormats {
  bool ready = false;
  QLocale locale;
  NumericDateFormat numericDate;
  QString date;  // short date, four-digit year
  QString time;  // short time with seconds
  ParseFormats parse;
};

const LocaleFormats& formatsOf(const QLocale& locale) {
  static thread_local LocaleFormats cached;
  if (cached.ready && cached.locale == locale) return cached;
  cached = LocaleFormats{};
  cached.locale = locale;
  cached.date = fullYearDateFormat(locale);
  cached.numericDate = NumericDateFormat::of(cached.date, locale);
  cached.time = timeWithSecondsFormat(locale);
  ParseFormats& p = cached.parse;
  p.isoDates = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd")};
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  p.localeDates << shortDate;
  if (cached.date != shortDate) p.localeDates << cached.date;
  p.times = {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"), QStringLiteral("H:mm"),
             QStringLiteral("HH:mm:ss.zzz")};
  for (const QString& f : {locale.timeFormat(QLocale::ShortFormat), cached.time, locale.timeFormat(QLocale::LongFormat)})
    if (!p.times.contains(f)) p.times << f;
  cached.ready = true;
  return cached;
}

const ParseFormats& formatsFor(const QLocale& locale) { return formatsOf(locale).parse; }

// "yyyy-mm-dd" read directly: the common form of dates that databases
// return as text, so it is recognised without the general parser.
std::optional<QDate> readIsoDate(QStringView t) {
  if (t.size() != 10 || t[4] != u'-' || t[7] != u'-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < lengths[k]; ++i) {
      const QChar c = t[starts[k] + i];
      if (c < u'0' || c > u'9') return std::nullopt;
      parts[k] = parts[k] * 10 + (c.unicode() - u'0');
    }
  }
  const QDate d(parts[0], parts[1], parts[2]);
  if (!d.isValid()) return std::nullopt;
  return d;
}

// Two-digit years: 30..99 are 1930..1999, 00..29 are 2000..2029.
QDate windowTwoDigitYear(QDate d, const QString& format) {
  if (d.isValid() && !format.contains(QLatin1String("yyyy")) && format.contains(QLatin1String("yy")) &&
      d.year() < 1930)
    return d.addYears(100);
  return d;
}

std::optional<QTime> readTime(const QString& t, const QLocale& locale, const ParseFormats& formats) {
  for (const QString& f : formats.times) {
    QTime time = locale.toTime(t, f);
    if (!time.isValid()) time = QTime::fromString(t, f);
    if (time.isValid()) return time;
  }
  return std::nullopt;
}

std::optional<QDate> readDate(const QString& t, const QLocale& locale, const ParseFormats& formats) {
  if (auto d = readIsoDate(t)) return d;
  for (const QString& f : formats.isoDates) {
    const QDate d = QDate::fromString(t, f);
    if (d.isValid()) return d;
  }
  for (const QString& f : formats.localeDates) {
    const QDate d = windowTwoDigitYear(locale.toDate(t, f), f);
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

// Cheap test that rules out texts that cannot be dates, so ordinary cells
// never pay for the parsing.
bool mayBeDateText(QStringView t) {
  if (t.size() < 3 || t.size() > 40 || !t[0].isDigit()) return false;
  for (QChar c : t)
    if (c == u'-' || c == u'/' || c == u'.' || c == u':') return true;
  return false;
}

QStringView withoutTrailingSpaces(QStringView s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return s.left(n);
}

QString withoutTrailingSpaces(QString s) {
  s.truncate(withoutTrailingSpaces(QStringView(s)).size());
  return s;
}

void appendDateCell(QvRowBuilder& row, const QvDateValue& value) {
  if (!value.date) row.addTime(value.time);
  else if (value.time == QTime(0, 0)) row.addDate(*value.date);
  else row.addDateTime(*value.date, value.time);
}

}  // namespace

std::optional<QvDateValue> ReadDateText(const QString& text, const QLocale& locale) {
  // Looked at in place first: most texts are ruled out, and ISO dates read,
  // without copying the text or looking up the locale's formats.
  const QStringView trimmed = QStringView(text).trimmed();
  if (!mayBeDateText(trimmed)) return std::nullopt;
  if (auto date = readIsoDate(trimmed)) return QvDateValue{date, QTime(0, 0)};
  const QString t = trimmed.toString();
  const ParseFormats& formats = formatsFor(locale);

  if (auto date = readDate(t, locale, formats)) return QvDateValue{date, QTime(0, 0)};
  // A date followed by a time: split at the first blank or 'T'.
  qsizetype cut = t.indexOf(u' ');
  if (cut < 0 && t.size() > 10 && t[10] == u'T') cut = 10;
  if (cut > 0) {
    const QString datePart = t.left(cut);
    const QString timePart = t.mid(cut + 1).trimmed();
    if (auto date = readDate(datePart, locale, formats))
      if (auto time = readTime(timePart, locale, formats)) return QvDateValue{date, *time};
  }
  if (auto time = readTime(t, locale, formats)) return QvDateValue{std::nullopt, *time};
  return std::nullopt;
}

QString FormatDateValue(const QvDateValue& value, const QLocale& locale) {
  const LocaleFormats& formats = formatsOf(locale);
  if (!value.date) return locale.toString(value.time, formats.time);
  const QDate date = *value.date;
  // Years outside 1..9999 and other calendars are left to the locale.
  QString text = formats.numericDate.usable && date.year() >= 1 && date.year() <= 9999 &&
                         locale.zeroDigit() == u'0'
                     ? formats.numericDate.write(date)
                     : locale.toString(date, formats.date);
  if (value.time.isValid() && value.time != QTime(0, 0)) text += u' ' + locale.toString(value.time, formats.time);
  return text;
}

QString FormatFieldValue(const QVariant& value, const QLocale& locale) {
  if (!value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::QDate:
      return FormatDateValue(QvDateValue{value.toDate(), QTime(0, 0)}, locale);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return FormatDateValue(QvDateValue{dt.date(), dt.time()}, locale);
    }
    case QMetaType::QTime:
      return FormatDateValue(QvDateValue{std::nullopt, value.toTime()}, locale);
    case QMetaType::Int:
      return QString::number(value.toInt());
    case QMetaType::LongLong:
      return QString::number(value.toLongLong());
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString: {
      const QString s = value.toString();
      if (auto date = ReadDateText(s, locale)) return FormatDateValue(*date, locale);
      return withoutTrailingSpaces(s);
    }
    default:
      return withoutTrailingSpaces(value.toString());
  }
}

void AppendFieldCell(QvRowBuilder& row, const QVariant& value, const QLocale& locale) {
  // The same cases as FormatFieldValue; values kept as values are those it
  // writes through FormatDateValue or QString::number, with nothing lost in
  // keeping them (valid dates and times, whole numbers, doubles).
  if (!value.isValid() || value.isNull()) return row.addText({});
  switch (value.typeId()) {
    case QMetaType::QDate: {
      const QDate d = value.toDate();
      if (d.isValid()) return row.addDate(d);
      break;
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      const QDate d = dt.date();
      const QTime t = dt.time();
      if (d.isValid() && t.isValid()) return appendDateCell(row, QvDateValue{d, t});
      break;
    }
    case QMetaType::QTime: {
      const QTime t = value.toTime();
      if (t.isValid()) return row.addTime(t);
      break;
    }
    // Read in place: the type is known, no conversion needed.
    case QMetaType::Int:
      return row.addInteger(*static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
      return row.addInteger(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Double:
      return row.addNumber(*static_cast<const double*>(value.constData()));
    case QMetaType::QString: {
      const QString& s = *static_cast<const QString*>(value.constData());
      if (auto date = ReadDateText(s, locale)) return appendDateCell(row, *date);
      return row.addText(withoutTrailingSpaces(QStringView(s)));
    }
    default:
      break;
  }
  row.addText(FormatFieldValue(value, locale));
}

}  // namespace velmora
