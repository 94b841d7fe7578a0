/*
 * Answers look-ups on a type library's description. One group of functions maps a declared data
 * type to its printed name, its run-time value kind and its external identifier; the other finds
 * interfaces, members, events, classes and enumerations by name or identifier. The searches are
 * linear and return a pointer to the first match inside the library's own vectors, or null. Such a
 * pointer is valid only while its vector is neither changed nor destroyed.
 */
#include "QvMultiColumn/automation/TypeLibrary.h"

#include <algorithm>

namespace velmora::typelib {

// The results are string literals, so callers never free them. The question mark is reached only
// by a value that has no case above it.
const char* dataTypeName(DataType type) {
  switch (type) {
    case DataType::Void: return "void";
    case DataType::Boolean: return "VARIANT_BOOL";
    case DataType::Int16: return "short";
    case DataType::Int32: return "long";
    case DataType::Single: return "single";
    case DataType::Text: return "BSTR";
    case DataType::Variant: return "VARIANT";
    case DataType::Color: return "OLE_COLOR";
    case DataType::Font: return "Font";
    case DataType::DataSource: return "DataSource";
    case DataType::SortOrder: return "ListSortOrderConstants";
    case DataType::Alignment: return "AlignmentConstants";
    case DataType::Appearance: return "QvAppearanceConstants";
    case DataType::BorderStyle: return "QvBorderStyleConstants";
  }
  return "?";
}

// Void carries no value and Variant admits more than one kind, so neither maps to a single kind.
// An empty result therefore means there is no fixed kind to convert to, not that the look-up
// failed.
std::optional<ValueKind> valueKindOf(DataType type) {
  switch (type) {
    case DataType::Void:
    case DataType::Variant: return std::nullopt;
    case DataType::Boolean: return ValueKind::Boolean;
    case DataType::Int16: return ValueKind::Int16;
    case DataType::Single: return ValueKind::Single;
    case DataType::Text: return ValueKind::Text;
    case DataType::Color: return ValueKind::Color;
    case DataType::Font: return ValueKind::Font;
    case DataType::DataSource: return ValueKind::Object;
    // Enumerations are 32-bit integers.
    case DataType::Int32:
    case DataType::SortOrder:
    case DataType::Alignment:
    case DataType::Appearance:
    case DataType::BorderStyle: return ValueKind::Int32;
  }
  return std::nullopt;
}

// SortOrder and Alignment have an identifier here, but the enumerations Appearance and BorderStyle
// do not and give nothing, like the plain types.
std::optional<Guid> externalTypeGuid(DataType type) {
  switch (type) {
    case DataType::Color: return guidFromString(QStringLiteral("{66504301-BE0F-101A-8BBB-00AA00300CAB}"));
    case DataType::Font: return guidFromString(QStringLiteral("{BEF6E003-A874-101A-8BBA-00AA00300CAB}"));
    case DataType::DataSource: return guidFromString(QStringLiteral("{7C0FFAB3-CD84-11D0-949A-00A0C91110ED}"));
    case DataType::SortOrder: return guidFromString(QStringLiteral("{BDD1F044-858B-11D1-B16A-00C0F0283628}"));
    case DataType::Alignment: return guidFromString(QStringLiteral("{AD4EF4DE-FAC9-11CF-8425-00A0C9110056}"));
    // A newly added data type lands here silently until it gets its own case.
    default: return std::nullopt;
  }
}

namespace {

// Works for any item type with a QString name. Case is ignored, so "backcolor" finds "BackColor";
// of two names that differ only in case, the earlier one is returned.
template <typename T>
const T* byName(const std::vector<T>& items, const QString& name) {
  const auto it = std::find_if(items.begin(), items.end(), [&](const T& item) {
    return item.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  return it == items.end() ? nullptr : &*it;
}

// If an identifier occurs twice in the list, the earlier item hides the later one.
template <typename T>
const T* byDispId(const std::vector<T>& items, DispId dispid) {
  const auto it = std::find_if(items.begin(), items.end(),
                               [&](const T& item) { return item.dispid == dispid; });
  return it == items.end() ? nullptr : &*it;
}

}  // namespace

// Members and events are searched in separate lists, so the same identifier can occur in both
// without a clash.
const Member* Interface::FindMember(DispId dispid) const { return byDispId(members, dispid); }
const Member* Interface::FindMember(const QString& name) const { return byName(members, name); }
const Event* Interface::FindEvent(DispId dispid) const { return byDispId(events, dispid); }
const Event* Interface::FindEvent(const QString& name) const { return byName(events, name); }

const Interface* TypeLibrary::FindInterface(const QString& n) const { return byName(interfaces, n); }

// Identifiers must match as whole Guid values; only the name overload is lenient about case.
const Interface* TypeLibrary::FindInterface(const Guid& iid) const {
  for (const auto& i : interfaces) {
    if (i.iid == iid) return &i;
  }
  return nullptr;
}

const CoClass* TypeLibrary::FindClass(const QString& n) const { return byName(classes, n); }

const CoClass* TypeLibrary::FindClass(const Guid& clsid) const {
  for (const auto& c : classes) {
    if (c.clsid == clsid) return &c;
  }
  return nullptr;
}

const Enumeration* TypeLibrary::FindEnumeration(const QString& n) const {
  return byName(enumerations, n);
}

}  // namespace velmora::typelib
