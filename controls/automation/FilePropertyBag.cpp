/*
 * Stores a property bag as indented JSON and reads it back. The root object holds a format name, a
 * version and a list of entries, each with a name, a type and a value whose JSON form depends on
 * the type. Loading checks each level before going deeper and fills a temporary bag, so the target
 * changes only once the whole file has been accepted. Errors in the content name the file and the
 * reason.
 */
#include "QvMultiColumn/automation/FilePropertyBag.h"

#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>
#include <limits>

#include "QvMultiColumn/automation/AutomationError.h"
#include "FontText.h"
#include "QvMultiColumn/automation/ValueConversion.h"

namespace velmora {

namespace {

constexpr auto kFormatName = "QvMultiColumn property bag";
constexpr int kFormatVersion = 1;

// Pads to eight upper-case digits: 255 becomes 0x000000FF.
QString colorText(uint value) {
  return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(8, u'0');
}

QJsonValue jsonValue(const QVariant& value, ValueKind kind) {
  switch (kind) {
    case ValueKind::Text: return value.toString();
    case ValueKind::Boolean: return value.toBool();
    case ValueKind::Int16: return static_cast<int>(value.value<short>());
    case ValueKind::Int32: return value.toInt();
    // Widening a float to double is exact, so narrowing it again on load gives the same float.
    case ValueKind::Single: return static_cast<double>(value.toFloat());
    case ValueKind::Double: return value.toDouble();
    case ValueKind::Color: return colorText(value.toUInt());
    case ValueKind::Font: return fontToText(value.value<QFont>());
    default: return QJsonValue();
  }
}

[[noreturn]] void badFile(const QString& origin, const QString& why) {
  throw AutomationError(automation_errnum::kBadFileFormat,
                        QStringLiteral("\"%1\" is not a valid property bag file: %2").arg(origin, why));
}

// The range is tested before the cast, so the conversion to long long cannot overflow for the
// limits used here. 3.5 is cut to 3, no longer equals itself and is refused; 3.0 passes.
bool isWholeNumber(const QJsonValue& v, double lo, double hi) {
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  return d >= lo && d <= hi && d == static_cast<double>(static_cast<long long>(d));
}

QVariant variantFromJson(const QJsonValue& v, ValueKind kind, const QString& origin,
                         const QString& name) {
  // badFile does not return; the QVariant return type only lets the cases below write "return
  // wrong()".
  const auto wrong = [&]() -> QVariant {
    badFile(origin, QStringLiteral("the value of \"%1\" is not a valid %2")
                        .arg(name, QString::fromLatin1(kindName(kind))));
  };
  switch (kind) {
    case ValueKind::Text:
      if (!v.isString()) return wrong();
      return v.toString();
    case ValueKind::Boolean:
      if (!v.isBool()) return wrong();
      return v.toBool();
    case ValueKind::Int16:
      if (!isWholeNumber(v, -32768, 32767)) return wrong();
      return QVariant::fromValue(static_cast<short>(v.toDouble()));
    case ValueKind::Int32:
      if (!isWholeNumber(v, -2147483648.0, 2147483647.0)) return wrong();
      return static_cast<int>(v.toDouble());
    case ValueKind::Single:
      // Out of the range of a single the value would load as infinity,
      // which the file form cannot hold.
      if (!v.isDouble() || !(std::fabs(v.toDouble()) <= std::numeric_limits<float>::max())) return wrong();
      return static_cast<float>(v.toDouble());
    case ValueKind::Double:
      // An integer-looking JSON number is accepted too, as JSON has a single number type.
      if (!v.isDouble() || !std::isfinite(v.toDouble())) return wrong();
      return v.toDouble();
    case ValueKind::Color: {
      if (!v.isString()) return wrong();
      const QString s = v.toString();
      bool ok = false;
      // Without the "0x" prefix ok stays false and the text is refused. The size limit of 10 is
      // the prefix plus eight digits; fewer digits are fine, so 0xFF reads as 255.
      const qulonglong bits = s.startsWith(QLatin1String("0x")) ? s.mid(2).toULongLong(&ok, 16) : 0;
      if (!ok || s.size() > 10 || bits > 0xFFFFFFFFull) return wrong();
      return static_cast<uint>(bits);
    }
    case ValueKind::Font:
      if (!v.isString()) return wrong();
      try {
        return fontFromText(v.toString());
      } catch (const AutomationError&) {
        // Replaces the font error with a bad-file error that names the file and the property.
        return wrong();
      }
    default:
      return wrong();
  }
}

}  // namespace

QByteArray serializePropertyBag(const PropertyBag& bag) {
  QJsonArray properties;
  for (const QString& name : bag.Names()) {
    const QVariant value = bag.ReadProperty(name);
    const auto kind = kindOf(value);
    QJsonObject entry;
    entry.insert(QStringLiteral("name"), name);
    entry.insert(QStringLiteral("type"), QString::fromLatin1(kindName(*kind)));
    entry.insert(QStringLiteral("value"), jsonValue(value, *kind));
    properties.append(entry);
  }
  QJsonObject root;
  root.insert(QStringLiteral("format"), QString::fromLatin1(kFormatName));
  root.insert(QStringLiteral("version"), kFormatVersion);
  root.insert(QStringLiteral("properties"), properties);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Throws on the first problem found and leaves the target as it was.
void parsePropertyBag(const QByteArray& bytes, const QString& origin, MemoryPropertyBag& into) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    badFile(origin, QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
  }
  if (!doc.isObject()) badFile(origin, QStringLiteral("the top level is not an object"));
  const QJsonObject root = doc.object();
  // A missing or non-string format turns into an empty string here, so it fails the same
  // comparison as a wrong one.
  if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)) {
    badFile(origin, QStringLiteral("the format name is missing or wrong"));
  }
  const QJsonValue version = root.value(QStringLiteral("version"));
  // The type is tested as well, so a version written as the string "1" is refused.
  if (!version.isDouble() || version.toDouble() != kFormatVersion) {
    badFile(origin, QStringLiteral("unsupported version"));
  }
  const QJsonValue list = root.value(QStringLiteral("properties"));
  if (!list.isArray()) badFile(origin, QStringLiteral("\"properties\" is missing or not a list"));

  MemoryPropertyBag loaded;
  for (const QJsonValue& item : list.toArray()) {
    if (!item.isObject()) badFile(origin, QStringLiteral("a property is not an object"));
    const QJsonObject entry = item.toObject();
    const QString name = entry.value(QStringLiteral("name")).toString();
    if (name.isEmpty()) badFile(origin, QStringLiteral("a property has no name"));
    // Without this check a repeated name would reach WriteProperty a second time instead of being
    // reported.
    if (loaded.Contains(name)) badFile(origin, QStringLiteral("\"%1\" appears twice").arg(name));
    const auto kind = kindFromName(entry.value(QStringLiteral("type")).toString());
    if (!kind) badFile(origin, QStringLiteral("\"%1\" has an unknown type").arg(name));
    // Tells an absent value from a null one; null goes on to variantFromJson, where it fails the
    // type checks.
    if (!entry.contains(QStringLiteral("value"))) {
      badFile(origin, QStringLiteral("\"%1\" has no value").arg(name));
    }
    loaded.WriteProperty(name, variantFromJson(entry.value(QStringLiteral("value")), *kind, origin, name));
  }
  // Reached only when every entry was valid.
  into = std::move(loaded);
}

// A missing file and an unreadable one get different error numbers, so callers can treat "not
// there yet" separately.
void FilePropertyBag::Load() {
  QFile file(path_);
  if (!file.exists()) {
    throw AutomationError(automation_errnum::kFileNotFound,
                          QStringLiteral("Property bag file \"%1\" not found").arg(path_));
  }
  if (!file.open(QIODevice::ReadOnly)) {
    throw AutomationError(automation_errnum::kFileAccess,
                          QStringLiteral("Cannot read \"%1\": %2").arg(path_, file.errorString()));
  }
  const QByteArray bytes = file.readAll();
  MemoryPropertyBag loaded;
  parsePropertyBag(bytes, path_, loaded);
  // The cast limits the assignment to the stored properties, so path_ is kept for a later Save.
  static_cast<MemoryPropertyBag&>(*this) = std::move(loaded);
}

// QSaveFile writes to a temporary file and replaces the target in commit, so a failed save leaves
// the previous file in place.
void FilePropertyBag::Save() const {
  QSaveFile file(path_);
  const QByteArray bytes = serializePropertyBag(*this);
  // The order matters: commit runs only after the file opened and the full byte count was written.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw AutomationError(automation_errnum::kFileAccess,
                          QStringLiteral("Cannot write \"%1\": %2").arg(path_, file.errorString()));
  }
}

}  // namespace velmora
