// The shape of a type library as data: the library, its interfaces with
// their members (kind, arguments, type, dispatch identifier, flags, help
// string), its event interfaces, its classes and its enumerations, with
// look-ups by name (without regard to case) and by identifier.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

#include "Guid.h"
#include "ValueConversion.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora::typelib {

using DispId = std::int32_t;

// Standard dispatch identifiers of the stock properties.
namespace stock_dispid {
constexpr DispId kValue = 0;
constexpr DispId kBackColor = -501;
constexpr DispId kBorderStyle = -504;
constexpr DispId kFont = -512;
constexpr DispId kForeColor = -513;
constexpr DispId kEnabled = -514;
constexpr DispId kText = -517;
constexpr DispId kAppearance = -520;
}  // namespace stock_dispid

// Type flags (TYPEFLAG_*).
namespace type_flag {
constexpr std::uint32_t kCanCreate = 0x2;
constexpr std::uint32_t kHidden = 0x10;
constexpr std::uint32_t kControl = 0x20;
constexpr std::uint32_t kDual = 0x40;
constexpr std::uint32_t kNonExtensible = 0x80;
constexpr std::uint32_t kOleAutomation = 0x100;
}  // namespace type_flag

// Member flags (FUNCFLAG_*).
namespace member_flag {
constexpr std::uint32_t kBindable = 0x4;
constexpr std::uint32_t kRequestEdit = 0x8;
constexpr std::uint32_t kDisplayBind = 0x10;
constexpr std::uint32_t kDefaultBind = 0x20;
constexpr std::uint32_t kHidden = 0x40;
constexpr std::uint32_t kUiDefault = 0x200;
constexpr std::uint32_t kNonBrowsable = 0x400;
constexpr std::uint32_t kImmediateBind = 0x1000;
}  // namespace member_flag

// The types members take and return.
enum class DataType {
  Void,
  Boolean,      // VARIANT_BOOL
  Int16,        // short
  Int32,        // long
  Single,       // float
  Text,         // BSTR
  Variant,      // VARIANT
  Color,        // stdole OLE_COLOR
  Font,         // stdole Font (IFontDisp)
  DataSource,   // MSDATASRC DataSource
  SortOrder,    // MSCOMCTL ListSortOrderConstants
  Alignment,    // the runtime's AlignmentConstants
  Appearance,   // QvAppearanceConstants
  BorderStyle,  // QvBorderStyleConstants
};

// The type's name as a type library shows it ("VARIANT_BOOL", "BSTR", ...).
QVMULTICOLUMN_EXPORT const char* dataTypeName(DataType type);

// The value kind a late-bound call converts to for the type; nothing for
// Void and Variant, which pass values through unchanged.
QVMULTICOLUMN_EXPORT std::optional<ValueKind> valueKindOf(DataType type);

// Identifier of a type taken from another library (Color, Font,
// DataSource, SortOrder, Alignment); nothing for the others.
QVMULTICOLUMN_EXPORT std::optional<Guid> externalTypeGuid(DataType type);

struct Parameter {
  QString name;
  DataType type;
  bool byRef = false;
  bool optional = false;
  QVariant defaultValue;  // invalid when the optional argument has none
};

enum class MemberKind { Method, Property };

// How a property may be reached: read only, read and assigned, or read and
// assigned by reference (an object: Font, RowSource).
enum class PropertyAccess { None, Get, GetPut, GetPutRef };

struct Member {
  QString name;
  MemberKind kind;
  PropertyAccess access;            // None for methods
  std::vector<Parameter> params;    // index arguments of a property
  DataType type;                    // result of a method or property type
  DispId dispid;
  std::uint32_t flags;              // member_flag bits
  QString help;                     // empty: no help string
};

struct Event {
  QString name;
  DispId dispid;
  std::vector<Parameter> params;    // all by reference
  QString help;
};

enum class InterfaceKind { Dual, EventDispatch };

struct QVMULTICOLUMN_EXPORT Interface {
  QString name;
  Guid iid;
  InterfaceKind kind;
  std::uint32_t flags;              // type_flag bits
  std::vector<Member> members;      // Dual
  std::vector<Event> events;        // EventDispatch

  // Member by identifier or by name (without regard to case); nullptr when
  // the interface has none.
  const Member* FindMember(DispId dispid) const;
  const Member* FindMember(const QString& name) const;
  const Event* FindEvent(DispId dispid) const;
  const Event* FindEvent(const QString& name) const;
};

struct CoClass {
  QString name;
  Guid clsid;
  std::uint32_t flags;              // type_flag bits
  QString defaultInterface;
  QString defaultEventSource;
  QString progId;
  int toolboxBitmap;                // resource number of its toolbox picture
};

struct EnumValue {
  QString name;
  std::int32_t value;
};

struct Enumeration {
  QString name;
  Guid guid;
  std::vector<EnumValue> values;
};

enum class TypeKind { Interface, CoClass, Enumeration };

struct TypeEntry {
  TypeKind kind;
  QString name;
};

struct QVMULTICOLUMN_EXPORT TypeLibrary {
  QString name;
  QString description;
  Guid libid;
  std::uint16_t majorVersion;
  std::uint16_t minorVersion;
  std::uint32_t lcid;
  std::vector<TypeEntry> order;     // the library's types in their order
  std::vector<Interface> interfaces;
  std::vector<CoClass> classes;
  std::vector<Enumeration> enumerations;

  const Interface* FindInterface(const QString& name) const;
  const Interface* FindInterface(const Guid& iid) const;
  const CoClass* FindClass(const QString& name) const;
  const CoClass* FindClass(const Guid& clsid) const;
  const Enumeration* FindEnumeration(const QString& name) const;
};

}  // namespace velmora::typelib
