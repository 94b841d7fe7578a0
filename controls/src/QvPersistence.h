// Helpers for the controls' property-bag persistence: typed reads and
// writes with defaults, and loading steps that pass over their own failure.
#pragma once

#include <QFont>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <exception>

#include "QvMultiColumn/automation/PropertyBag.h"
#include "QvMultiColumn/automation/ValueConversion.h"

namespace velmora::persist {

// The system colours a new control starts with (window background, window
// text), as OLE colours.
constexpr std::uint32_t kDefaultBackColor = 0x80000005u;
constexpr std::uint32_t kDefaultForeColor = 0x80000008u;

// Runs one loading step; a failure of any kind leaves the property as it was
// and loading goes on with the next step.
template <class Step>
void passOver(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

inline short readShort(const PropertyBag& bag, const char* name, short def) {
  return bag.ReadProperty(QLatin1String(name), QVariant::fromValue<short>(def)).value<short>();
}
inline int readLong(const PropertyBag& bag, const char* name, int def) {
  return bag.ReadProperty(QLatin1String(name), QVariant::fromValue<int>(def)).toInt();
}
inline bool readBool(const PropertyBag& bag, const char* name, bool def) {
  return bag.ReadProperty(QLatin1String(name), QVariant(def)).toBool();
}
inline uint readColor(const PropertyBag& bag, const char* name, std::uint32_t def) {
  return bag.ReadProperty(QLatin1String(name), QVariant::fromValue<uint>(def)).value<uint>();
}
inline QString readText(const PropertyBag& bag, const char* name, const QString& def) {
  return bag.ReadProperty(QLatin1String(name), QVariant(def)).toString();
}
inline QFont readFont(const PropertyBag& bag, const char* name, const QFont& def) {
  return bag.ReadProperty(QLatin1String(name), QVariant(def)).value<QFont>();
}
// A text saved without a default: throws when the bag lacks it.
inline QString readRequiredText(const PropertyBag& bag, const char* name) {
  return convertTo(bag.ReadProperty(QLatin1String(name)), ValueKind::Text).toString();
}

inline void writeShort(PropertyBag& bag, const char* name, short value, short def) {
  bag.WriteProperty(QLatin1String(name), QVariant::fromValue<short>(value), QVariant::fromValue<short>(def));
}
inline void writeLong(PropertyBag& bag, const char* name, int value, int def) {
  bag.WriteProperty(QLatin1String(name), QVariant::fromValue<int>(value), QVariant::fromValue<int>(def));
}
inline void writeBool(PropertyBag& bag, const char* name, bool value, bool def) {
  bag.WriteProperty(QLatin1String(name), QVariant(value), QVariant(def));
}
inline void writeColor(PropertyBag& bag, const char* name, uint value, std::uint32_t def) {
  bag.WriteProperty(QLatin1String(name), QVariant::fromValue<uint>(value), QVariant::fromValue<uint>(def));
}
inline void writeText(PropertyBag& bag, const char* name, const QString& value, const QString& def) {
  bag.WriteProperty(QLatin1String(name), QVariant(value), QVariant(def));
}

}  // namespace velmora::persist
