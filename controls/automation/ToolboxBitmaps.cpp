#include "ToolboxBitmaps.h"

#include <array>
#include <cstdint>

#include "QvMultiColumn/automation/QvTypeLibrary.h"

namespace velmora {

namespace {

// The standard 16-colour palette, in its usual order.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// One hexadecimal digit per pixel: a palette index. 0 black, 4 navy (text),
// 7 silver (buttons, headings), 8 grey (dividers), C blue (selected row),
// F white (list background).
using Picture = std::array<const char*, kToolboxBitmapHeight>;

constexpr Picture kListBox = {
    "0000000000000000",  // frame
    "0777787770777770",  // heading row | scroll bar's up button
    "0888888880770770",
    "0FFFF8FFF0700070",
    "0F44F8F440777770",
    "0FFFF8FFF0FFFFF0",  // track
    "0CCCCCCCC0777770",  // selected row | thumb
    "0CFFCCFFC0777770",
    "0CCCCCCCC0888880",
    "0FFFF8FFF0FFFFF0",
    "0F44F8F440777770",  // down button
    "0FFFF8FFF0700070",
    "0F44F8F440770770",
    "0FFFF8FFF0777770",
    "0000000000000000",
};

constexpr Picture kComboBox = {
    "0000000000000000",
    "0FFFFFFFF0777770",  // text box | drop-down button
    "0F4444FFF0000000",
    "0FFFFFFFF0700070",
    "0000000000770770",
    "0FFFF8FFF0777770",
    "0CCCCCCCC0777770",
    "0CFFCCFFC0777770",
    "0CCCCCCCC0888880",
    "0FFFF8FFF0FFFFF0",
    "0F44F8F440777770",
    "0FFFF8FFF0700070",
    "0F44F8F440770770",
    "0FFFF8FFF0777770",
    "0000000000000000",
};

const Picture* pictureOf(int resourceId) {
  if (resourceId == kListBoxToolboxBitmap) return &kListBox;
  if (resourceId == kComboBoxToolboxBitmap) return &kComboBox;
  return nullptr;
}

int indexAt(const Picture& picture, int x, int y) {
  const char c = picture[static_cast<std::size_t>(y)][x];
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

void putLe16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>(v >> 8));
}

void putLe32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

QImage toolboxBitmap(int resourceId) {
  const Picture* picture = pictureOf(resourceId);
  if (picture == nullptr) return QImage();
  QImage image(kToolboxBitmapWidth, kToolboxBitmapHeight, QImage::Format_Indexed8);
  image.setColorTable(QList<QRgb>(kPalette.begin(), kPalette.end()));
  for (int y = 0; y < kToolboxBitmapHeight; ++y) {
    for (int x = 0; x < kToolboxBitmapWidth; ++x) image.setPixel(x, y, static_cast<uint>(indexAt(*picture, x, y)));
  }
  return image;
}

QByteArray toolboxBitmapBmp(int resourceId) {
  const Picture* picture = pictureOf(resourceId);
  if (picture == nullptr) return QByteArray();
  constexpr std::uint32_t kRowBytes = 8;  // 16 pixels at 4 bits, already a multiple of 4
  constexpr std::uint32_t kHeaderBytes = 14 + 40 + 16 * 4;
  constexpr std::uint32_t kPixelBytes = kRowBytes * kToolboxBitmapHeight;
  QByteArray out;
  out.reserve(kHeaderBytes + kPixelBytes);
  // BITMAPFILEHEADER
  out.append("BM", 2);
  putLe32(out, kHeaderBytes + kPixelBytes);
  putLe32(out, 0);
  putLe32(out, kHeaderBytes);
  // BITMAPINFOHEADER
  putLe32(out, 40);
  putLe32(out, kToolboxBitmapWidth);
  putLe32(out, kToolboxBitmapHeight);  // positive: rows stored bottom-up
  putLe16(out, 1);                     // planes
  putLe16(out, 4);                     // bits per pixel
  putLe32(out, 0);                     // no compression
  putLe32(out, kPixelBytes);
  putLe32(out, 3780);                  // 96 dpi in pixels per metre
  putLe32(out, 3780);
  putLe32(out, 16);                    // colours used
  putLe32(out, 0);
  for (QRgb rgb : kPalette) {
    out.append(static_cast<char>(qBlue(rgb)));
    out.append(static_cast<char>(qGreen(rgb)));
    out.append(static_cast<char>(qRed(rgb)));
    out.append('\0');
  }
  for (int y = kToolboxBitmapHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kToolboxBitmapWidth; x += 2) {
      out.append(static_cast<char>((indexAt(*picture, x, y) << 4) | indexAt(*picture, x + 1, y)));
    }
  }
  return out;
}

}  // namespace velmora
