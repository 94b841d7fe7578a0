#include "QvMultiColumn/QvFieldFormat.h"

#include <QDateTime>
#include <QStringList>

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

const ParseFormats& formatsFor(const QLocale& locale) {
  static thread_local QString cachedName;
  static thread_local ParseFormats cached;
  if (cachedName != locale.name() || cached.isoDates.isEmpty()) {
    cachedName = locale.name();
    cached = ParseFormats{};
    cached.isoDates = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd")};
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    cached.localeDates << shortDate;
    if (fullYearDateFormat(locale) != shortDate) cached.localeDates << fullYearDateFormat(locale);
    cached.times = {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"),
                    QStringLiteral("H:mm"), QStringLiteral("HH:mm:ss.zzz")};
    for (const QString& f : {locale.timeFormat(QLocale::ShortFormat), timeWithSecondsFormat(locale),
                             locale.timeFormat(QLocale::LongFormat)})
      if (!cached.times.contains(f)) cached.times << f;
  }
  return cached;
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
bool mayBeDateText(const QString& t) {
  if (t.size() < 3 || t.size() > 40 || !t[0].isDigit()) return false;
  for (QChar c : t)
    if (c == u'-' || c == u'/' || c == u'.' || c == u':') return true;
  return false;
}

QString withoutTrailingSpaces(QString s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  s.truncate(n);
  return s;
}

}  // namespace

std::optional<QvDateValue> ReadDateText(const QString& text, const QLocale& locale) {
  const QString t = text.trimmed();
  if (!mayBeDateText(t)) return std::nullopt;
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
  const QString time = locale.toString(value.time, timeWithSecondsFormat(locale));
  if (!value.date) return time;
  QString text = locale.toString(*value.date, fullYearDateFormat(locale));
  if (value.time.isValid() && value.time != QTime(0, 0)) text += u' ' + time;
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

}  // namespace velmora
