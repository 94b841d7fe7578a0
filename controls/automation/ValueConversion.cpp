/*
 * Sorts variants into value kinds, converts them between kinds and compares them. Both convertTo
 * and sameValue start from kindOf, because the stored Qt type alone decides the kind. Numbers of
 * different kinds meet as double, which holds every 32-bit integer exactly, so each target needs
 * only its own range check. A source with no reading as the target throws a type mismatch, and a
 * number outside the target's range throws an overflow.
 */
#include "QvMultiColumn/automation/ValueConversion.h"

#include <QFont>
#include <cmath>
#include <limits>

#include "QvMultiColumn/automation/AutomationError.h"
#include "FontText.h"

namespace velmora {

using namespace automation_errnum;

// The marker has a type of its own, so a left-out argument stays distinct from an invalid variant,
// which counts as Empty.
QVariant missingArgument() { return QVariant::fromValue(MissingArgument{}); }

bool isMissing(const QVariant& v) { return v.metaType() == QMetaType::fromType<MissingArgument>(); }

// Gives nothing for built-in Qt types outside the list, such as a 64-bit integer or a string list.
std::optional<ValueKind> kindOf(const QVariant& v) {
  if (!v.isValid()) return ValueKind::Empty;
  const QMetaType type = v.metaType();
  switch (type.id()) {
    case QMetaType::QString: return ValueKind::Text;
    case QMetaType::Bool: return ValueKind::Boolean;
    case QMetaType::Short: return ValueKind::Int16;
    case QMetaType::Int: return ValueKind::Int32;
    case QMetaType::Float: return ValueKind::Single;
    case QMetaType::Double: return ValueKind::Double;
    // Only the unsigned type tells a colour from an Int32, so a plain number must not be stored as
    // uint.
    case QMetaType::UInt: return ValueKind::Color;
    case QMetaType::QFont: return ValueKind::Font;
    case QMetaType::QObjectStar: return ValueKind::Object;
    case QMetaType::Nullptr: return ValueKind::Empty;
    default: break;
  }
  // Must come before the User test below, which would otherwise report the marker, a custom type
  // too, as an Object.
  if (type == QMetaType::fromType<MissingArgument>()) return ValueKind::Missing;
  if (type.flags() & QMetaType::PointerToQObject) return ValueKind::Object;
  if (type.id() >= QMetaType::User) return ValueKind::Object;
  return std::nullopt;
}

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Empty: return "empty";
    case ValueKind::Text: return "text";
    case ValueKind::Boolean: return "boolean";
    case ValueKind::Int16: return "int16";
    case ValueKind::Int32: return "int32";
    case ValueKind::Single: return "single";
    case ValueKind::Double: return "double";
    case ValueKind::Color: return "color";
    case ValueKind::Font: return "font";
    case ValueKind::Object: return "object";
    case ValueKind::Missing: return "missing";
  }
  return "?";
}

// Reverses kindName for the kinds listed, so renaming one there changes what is accepted here.
// Case counts, and "empty", "object" and "missing" give nothing.
std::optional<ValueKind> kindFromName(const QString& name) {
  for (ValueKind k : {ValueKind::Text, ValueKind::Boolean, ValueKind::Int16, ValueKind::Int32,
                      ValueKind::Single, ValueKind::Double, ValueKind::Color, ValueKind::Font}) {
    if (name == QLatin1String(kindName(k))) return k;
  }
  return std::nullopt;
}

namespace {

[[noreturn]] void typeMismatch() { throw AutomationError(kTypeMismatch, QStringLiteral("Type mismatch")); }
[[noreturn]] void overflow() { throw AutomationError(kOverflow, QStringLiteral("Overflow")); }

// A text read as a number: decimal (with an optional fraction and exponent)
// or hexadecimal written &H... or 0x...; spaces around are ignored.
std::optional<double> parseNumber(const QString& raw) {
  const QString s = raw.trimmed();
  if (s.isEmpty()) return std::nullopt;
  bool ok = false;
  if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
      s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const qulonglong bits = s.mid(2).toULongLong(&ok, 16);
    // Anything wider than 32 bits is refused, so &H100000000 gives nothing, while &HFFFFFFFF
    // becomes -1.
    if (!ok || bits > 0xFFFFFFFFull) return std::nullopt;
    // Hexadecimal literals are 32-bit patterns, as &H80000005 is negative.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
  }
  const double d = s.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The words are tried first, then any number: "0" is false, "-1" and "2" are true, and "yes" gives
// nothing.
std::optional<bool> parseBoolean(const QString& raw) {
  const QString s = raw.trimmed();
  if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (const auto n = parseNumber(s)) return *n != 0.0;
  return std::nullopt;
}

// The numeric value of a scalar kind; nothing for texts, fonts and objects.
std::optional<double> numericValue(const QVariant& v, ValueKind kind) {
  switch (kind) {
    case ValueKind::Empty: return 0.0;
    // True counts as -1, as in Basic, so True converted to Int32 is -1.
    case ValueKind::Boolean: return v.toBool() ? -1.0 : 0.0;
    case ValueKind::Int16: return static_cast<double>(v.value<short>());
    case ValueKind::Int32: return static_cast<double>(v.toInt());
    case ValueKind::Single: return static_cast<double>(v.toFloat());
    case ValueKind::Double: return v.toDouble();
    // Rereads the pattern as signed, so colour 0x80000005 becomes -2147483643, the same number its
    // hexadecimal text gives, and it fits an Int32.
    case ValueKind::Color: return static_cast<double>(static_cast<std::int32_t>(v.toUInt()));
    default: return std::nullopt;
  }
}

double toIntegral(double d, double lo, double hi) {
  const double r = std::nearbyint(d);  // the default rounding mode: half to even
  if (!(r >= lo && r <= hi)) overflow();
  return r;
}

// Seven digits hide the float's widening noise, so a Single of 0.1 prints as "0.1". Colours print
// unsigned: 0x80000005 gives "2147483653", which converts back to a Color but overflows as an
// Int32.
QString numberText(const QVariant& v, ValueKind kind) {
  switch (kind) {
    case ValueKind::Single: return QString::number(static_cast<double>(v.toFloat()), 'g', 7);
    case ValueKind::Double: return QString::number(v.toDouble(), 'g', 15);
    case ValueKind::Color: return QString::number(v.toUInt());
    case ValueKind::Int16: return QString::number(v.value<short>());
    default: return QString::number(v.toInt());
  }
}

}  // namespace

// A value already of the target kind is returned untouched, so even Object and Missing pass when
// asked for themselves.
QVariant convertTo(const QVariant& v, ValueKind target) {
  const auto source = kindOf(v);
  if (!source) typeMismatch();
  if (*source == target) return v;
  if (target == ValueKind::Object) {
    // Stands for "no object"; the result still has kind Empty.
    if (*source == ValueKind::Empty) return v;
    typeMismatch();
  }
  if (*source == ValueKind::Object || *source == ValueKind::Missing) typeMismatch();

  switch (target) {
    case ValueKind::Text:
      // A null QString still makes a variant of kind Text, not Empty.
      if (*source == ValueKind::Empty) return QString();
      if (*source == ValueKind::Boolean) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      if (*source == ValueKind::Font) return fontToText(v.value<QFont>());
      return numberText(v, *source);
    case ValueKind::Boolean:
      if (*source == ValueKind::Text) {
        if (const auto b = parseBoolean(v.toString())) return *b;
        typeMismatch();
      }
      if (const auto n = numericValue(v, *source)) return *n != 0.0;
      // typeMismatch() never returns, so control cannot fall into the next case.
      typeMismatch();
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Color: {
      // An Empty source counts as 0 here, but an empty text has no number and is a mismatch.
      std::optional<double> n;
      if (*source == ValueKind::Text) {
        n = parseNumber(v.toString());
      } else {
        n = numericValue(v, *source);
      }
      if (!n) typeMismatch();
      // The exact C++ type must go into the variant, or kindOf would report another kind for the
      // result.
      if (target == ValueKind::Int16) return QVariant::fromValue(static_cast<short>(toIntegral(*n, -32768, 32767)));
      if (target == ValueKind::Int32) return static_cast<int>(toIntegral(*n, -2147483648.0, 2147483647.0));
      if (target == ValueKind::Color) {
        // A colour is a 32-bit pattern: negative numbers are system colours.
        const double r = toIntegral(*n, -2147483648.0, 4294967295.0);
        // Negative numbers pass through int32 because casting a negative double straight to
        // unsigned is undefined. Larger ones, up to 4294967295, would not fit int32 and are cast
        // directly.
        return static_cast<uint>(r < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(r))
                                       : static_cast<std::uint32_t>(r));
      }
      if (target == ValueKind::Single) {
        // Checked before the cast, since converting a double beyond float's range is undefined.
        if (std::fabs(*n) > std::numeric_limits<float>::max()) overflow();
        return static_cast<float>(*n);
      }
      return *n;
    }
    case ValueKind::Font:
      if (*source == ValueKind::Text) return fontFromText(v.toString());
      typeMismatch();
    case ValueKind::Empty:
      return QVariant();
    default:
      typeMismatch();
  }
}

// Never throws; a value without a kind equals nothing, not even itself. Texts match only texts, so
// "1" and 1 differ.
bool sameValue(const QVariant& a, const QVariant& b) {
  const auto ka = kindOf(a);
  const auto kb = kindOf(b);
  if (!ka || !kb) return false;
  if (*ka == ValueKind::Text || *kb == ValueKind::Text) {
    return *ka == *kb && a.toString() == b.toString();
  }
  if (*ka == ValueKind::Font || *kb == ValueKind::Font) {
    // Fonts are equal when their text forms are, so a difference that the text does not carry is
    // ignored.
    return *ka == *kb && fontToText(a.value<QFont>()) == fontToText(b.value<QFont>());
  }
  if (*ka == ValueKind::Empty && *kb == ValueKind::Empty) return true;
  const auto na = numericValue(a, *ka);
  const auto nb = numericValue(b, *kb);
  // Kinds may differ here: True equals -1, and Empty equals both 0 and False.
  if (na && nb) return *na == *nb;
  return a == b;
}

}  // namespace velmora
