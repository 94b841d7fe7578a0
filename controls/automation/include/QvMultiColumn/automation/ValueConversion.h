// The kinds of value that cross the automation layer (property bags and
// late-bound calls) and the conversions between them, which follow the rules
// of automation variants: numbers narrow with an overflow check, fractions
// round half to even, True is -1 as a number, texts are read as numbers or
// as "True"/"False".
//
// In a QVariant the kinds are held as:
//   Text     QString              Boolean  bool
//   Int16    short (qint16)       Int32    int (qint32)
//   Single   float                Double   double
//   Color    uint (quint32): an OLE colour, RGB or 0x80000000 + system index
//   Font     QFont
//   Object   a QObject pointer or a user type (a data source), or nothing
//   Missing  MissingArgument: an optional argument the caller left out
#pragma once

#include <QMetaType>
#include <QVariant>
#include <optional>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

enum class ValueKind { Empty, Text, Boolean, Int16, Int32, Single, Double, Color, Font, Object, Missing };

// Marker of an optional argument the caller left out.
struct MissingArgument {
  bool operator==(const MissingArgument&) const { return true; }
};

QVMULTICOLUMN_EXPORT QVariant missingArgument();
QVMULTICOLUMN_EXPORT bool isMissing(const QVariant& v);

// The kind a variant holds; nothing for a type the layer does not carry
// (a QList, a QDateTime, ...). An invalid QVariant is Empty.
QVMULTICOLUMN_EXPORT std::optional<ValueKind> kindOf(const QVariant& v);

// Name of a kind as the property-bag file writes it ("text", "boolean",
// "int16", "int32", "single", "double", "color", "font").
QVMULTICOLUMN_EXPORT const char* kindName(ValueKind kind);
QVMULTICOLUMN_EXPORT std::optional<ValueKind> kindFromName(const QString& name);

// Converts v to the kind. Throws AutomationError 13 (type mismatch) when the
// value does not convert and 6 (overflow) when a number is out of range.
// Converting to Object passes objects and Empty through unchanged.
QVMULTICOLUMN_EXPORT QVariant convertTo(const QVariant& v, ValueKind kind);

// Whether two values are the same value for the "leave out the default"
// rule: numbers of any kind compare by value (a colour as the signed 32-bit
// number it is stored as), texts exactly, fonts by their stored form.
QVMULTICOLUMN_EXPORT bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace velmora

Q_DECLARE_METATYPE(velmora::MissingArgument)
