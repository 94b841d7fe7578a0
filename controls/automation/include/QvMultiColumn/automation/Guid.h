// A 128-bit class, interface or library identifier in the COM layout, with
// its registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include "QvMultiColumn/qvmulticolumn_export.h"

extern "C" {
// Standard layout so the C entry points can take it.
struct QvGuid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};
}

namespace velmora {

using Guid = QvGuid;

QVMULTICOLUMN_EXPORT bool operator==(const Guid& a, const Guid& b);

// Upper-case registry form with braces.
QVMULTICOLUMN_EXPORT QString guidToString(const Guid& guid);

// Reads the registry form, with or without braces, in either case; nothing
// for any other text.
QVMULTICOLUMN_EXPORT std::optional<Guid> guidFromString(const QString& text);

// Identifiers of the standard interfaces a class object hands out.
inline constexpr Guid kIidIUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidIClassFactory{0x00000001, 0x0000, 0x0000,
                                        {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidIDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace velmora
