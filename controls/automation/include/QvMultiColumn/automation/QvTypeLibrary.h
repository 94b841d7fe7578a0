// The QvMultiColumn type library: "Quorvel MultiColumn Controls" 2.0, its
// two control classes, their dual interfaces and event interfaces, and its
// two enumerations. The identifiers are fixed for good: containers and saved
// forms refer to them.
#pragma once

#include "TypeLibrary.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

// {9FEFC72E-576E-46D2-BDAD-EC262AEBDA2A} the library
inline constexpr Guid kLibId{0x9FEFC72E, 0x576E, 0x46D2, {0xBD, 0xAD, 0xEC, 0x26, 0x2A, 0xEB, 0xDA, 0x2A}};
// {EC5AD31E-5680-45C6-83D9-11EA0BC57967} _QvComboBox
inline constexpr Guid kIidQvComboBox{0xEC5AD31E, 0x5680, 0x45C6, {0x83, 0xD9, 0x11, 0xEA, 0x0B, 0xC5, 0x79, 0x67}};
// {EA24031F-8418-433B-83C0-00AB0769A109} QvComboBox
inline constexpr Guid kClsidQvComboBox{0xEA24031F, 0x8418, 0x433B, {0x83, 0xC0, 0x00, 0xAB, 0x07, 0x69, 0xA1, 0x09}};
// {09084157-A805-4127-8ED6-35F4E8D261BC} _QvListBox
inline constexpr Guid kIidQvListBox{0x09084157, 0xA805, 0x4127, {0x8E, 0xD6, 0x35, 0xF4, 0xE8, 0xD2, 0x61, 0xBC}};
// {BB73B9F1-7635-4806-B129-2C742C3AE968} QvListBox
inline constexpr Guid kClsidQvListBox{0xBB73B9F1, 0x7635, 0x4806, {0xB1, 0x29, 0x2C, 0x74, 0x2C, 0x3A, 0xE9, 0x68}};
// {C451FA60-D705-46A5-A4C7-482DAAEC3D93} __QvComboBox
inline constexpr Guid kDiidQvComboBoxEvents{0xC451FA60, 0xD705, 0x46A5, {0xA4, 0xC7, 0x48, 0x2D, 0xAA, 0xEC, 0x3D, 0x93}};
// {03E54E2E-68BD-4E77-97DB-B1A69BE143AD} __QvListBox
inline constexpr Guid kDiidQvListBoxEvents{0x03E54E2E, 0x68BD, 0x4E77, {0x97, 0xDB, 0xB1, 0xA6, 0x9B, 0xE1, 0x43, 0xAD}};
// {46F95569-14CC-4969-8E2D-6479CE6FF2FF} QvAppearanceConstants
inline constexpr Guid kGuidQvAppearanceConstants{0x46F95569, 0x14CC, 0x4969, {0x8E, 0x2D, 0x64, 0x79, 0xCE, 0x6F, 0xF2, 0xFF}};
// {BDDF6DB8-CDEC-4FC1-92EF-8DBAFE3C412A} QvBorderStyleConstants
inline constexpr Guid kGuidQvBorderStyleConstants{0xBDDF6DB8, 0xCDEC, 0x4FC1, {0x92, 0xEF, 0x8D, 0xBA, 0xFE, 0x3C, 0x41, 0x2A}};

// The library, built once on first use.
QVMULTICOLUMN_EXPORT const typelib::TypeLibrary& qvTypeLibrary();

// Shortcuts to the two default interfaces.
QVMULTICOLUMN_EXPORT const typelib::Interface& qvComboBoxInterface();
QVMULTICOLUMN_EXPORT const typelib::Interface& qvListBoxInterface();

// Resource numbers of the toolbox pictures.
constexpr int kListBoxToolboxBitmap = 30000;
constexpr int kComboBoxToolboxBitmap = 30001;

}  // namespace velmora
