#include "FontText.h"

#include <QStringList>
#include <cmath>

#include "QvMultiColumn/automation/AutomationError.h"

namespace velmora {

namespace {

QString escapeName(const QString& name) {
  QString out;
  for (QChar c : name) {
    if (c == u'%') out += QLatin1String("%25");
    else if (c == u';') out += QLatin1String("%3B");
    else if (c == u'=') out += QLatin1String("%3D");
    else out += c;
  }
  return out;
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// "%" followed by two hexadecimal digits is one escaped character. Any
// other "%" was never written by fontToText (which escapes every "%"):
// the name is refused (false).
bool unescapeName(const QString& text, QString& out) {
  out.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      out += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out += QChar(static_cast<char16_t>(high * 16 + low));
    i += 2;
  }
  return true;
}

// Four decimals at most, without trailing zeros: 8.25, 10, 7.1234.
QString sizeText(double points) {
  QString s = QString::number(points, 'f', 4);
  while (s.endsWith(u'0')) s.chop(1);
  if (s.endsWith(u'.')) s.chop(1);
  return s;
}

[[noreturn]] void badFont(const QString& text) {
  throw AutomationError(automation_errnum::kInvalidPropertyValue,
                        QStringLiteral("Invalid font: \"%1\"").arg(text));
}

bool readFlag(const QString& value, const QString& whole) {
  if (value == QLatin1String("0")) return false;
  if (value == QLatin1String("1")) return true;
  badFont(whole);
}

}  // namespace

double fontPointSize(const QFont& font) {
  double points = font.pointSizeF();
  if (points <= 0 && font.pixelSize() > 0) points = font.pixelSize() * 72.0 / 96.0;
  if (points <= 0) points = 0;
  return std::round(points * 10000.0) / 10000.0;
}

QString fontToText(const QFont& font) {
  // Built by concatenation: the escaped name may hold "%3" and the like,
  // which QString::arg would take for its own markers.
  return QStringLiteral("name=") + escapeName(font.family()) + QStringLiteral(";size=") +
         sizeText(fontPointSize(font)) + QStringLiteral(";weight=") + QString::number(font.weight()) +
         QStringLiteral(";italic=") + QString::number(font.italic() ? 1 : 0) +
         QStringLiteral(";underline=") + QString::number(font.underline() ? 1 : 0) +
         QStringLiteral(";strikethrough=") + QString::number(font.strikeOut() ? 1 : 0);
}

QFont fontFromText(const QString& text) {
  QString name;
  bool haveName = false;
  double size = 0;
  bool haveSize = false;
  int weight = 400;
  bool italic = false, underline = false, strike = false;
  for (const QString& part : text.split(u';')) {
    const qsizetype eq = part.indexOf(u'=');
    if (eq < 0) {
      if (part.trimmed().isEmpty()) continue;
      badFont(text);
    }
    const QString key = part.left(eq).trimmed().toLower();
    const QString value = part.mid(eq + 1);
    if (key == QLatin1String("name")) {
      if (!unescapeName(value, name)) badFont(text);
      haveName = !name.isEmpty();
    } else if (key == QLatin1String("size")) {
      bool ok = false;
      size = value.trimmed().toDouble(&ok);
      if (!ok || !(size > 0) || size > 32767) badFont(text);
      haveSize = true;
    } else if (key == QLatin1String("weight")) {
      bool ok = false;
      weight = value.trimmed().toInt(&ok);
      if (!ok || weight < 0 || weight > 1000) badFont(text);
      if (weight == 0) weight = 400;  // "any weight" reads as normal
    } else if (key == QLatin1String("italic")) {
      italic = readFlag(value.trimmed(), text);
    } else if (key == QLatin1String("underline")) {
      underline = readFlag(value.trimmed(), text);
    } else if (key == QLatin1String("strikethrough")) {
      strike = readFlag(value.trimmed(), text);
    }
  }
  if (!haveName || !haveSize) badFont(text);
  const double points = std::round(size * 10000.0) / 10000.0;
  if (!(points > 0)) badFont(text);
  QFont font(name);
  font.setPointSizeF(points);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strike);
  // What is loaded must save as the same text: QFont reads a name with
  // commas or quotes as a list of families and keeps a changed family.
  if (font.family() != name || fontPointSize(font) != points || font.weight() != weight) badFont(text);
  return font;
}

}  // namespace velmora
