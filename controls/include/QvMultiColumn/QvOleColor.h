// OLE colours: a 32-bit value that is either an RGB colour (0x00BBGGRR) or a
// system colour, 0x80000000 plus the system colour's index.
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

constexpr std::uint32_t kOleWindowBackground = 0x80000005u;  // system colour 5
constexpr std::uint32_t kOleWindowText = 0x80000008u;        // system colour 8

// The colour an OLE colour stands for, with system colours taken from the
// palette (5 window background -> Base, 8 window text -> Text, and the other
// standard indexes to their nearest palette roles). Fails with error 380 for
// a system colour index above 24 or bits set in the top byte of an RGB value.
QVMULTICOLUMN_EXPORT QColor OleColorToQColor(std::uint32_t ole, const QPalette& palette);

}  // namespace velmora
