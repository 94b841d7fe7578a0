// The toolbox pictures of the two controls: 16 x 15 pixels in the standard
// 16-colour palette. Resource 30000 (QvListBox) is a column list with a
// heading row and a scroll bar; 30001 (QvComboBox) is the same with a
// drop-down arrow at its top right.
#pragma once

#include <QByteArray>
#include <QImage>

namespace velmora {

constexpr int kToolboxBitmapWidth = 16;
constexpr int kToolboxBitmapHeight = 15;

// The picture as an indexed image with a 16-entry colour table; a null
// image for any other resource number.
QImage toolboxBitmap(int resourceId);

// The picture as the bytes of a 4-bit-per-pixel BMP file (what a Windows
// resource holds after its file header); empty for any other resource number.
QByteArray toolboxBitmapBmp(int resourceId);

}  // namespace velmora
