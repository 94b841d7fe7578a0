// The toolbox pictures: sizes, colours, and the BMP form.
#include <gtest/gtest.h>

#include <QSet>

#include "ToolboxBitmaps.h"

namespace velmora {
namespace {

// Checks the two toolbox pictures, 30000 and 30001, as images and as BMP bytes. coloursOf collects
// the distinct pixel values, so a test can count the colours a picture really uses and not just
// its colour table.
QSet<QRgb> coloursOf(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  return colours;
}

TEST(ToolboxBitmap, BothPicturesAre16By15WithAtMost16Colours) {
  for (int id : {30000, 30001}) {
    const QImage image = toolboxBitmap(id);
    ASSERT_FALSE(image.isNull()) << id;
    EXPECT_EQ(image.size(), QSize(16, 15)) << id;
    // colorCount is the size of the colour table and is 0 for an image without one, so the pixels
    // are counted as well.
    EXPECT_LE(image.colorCount(), 16) << id;
    EXPECT_LE(coloursOf(image).size(), 16) << id;
    EXPECT_GE(coloursOf(image).size(), 3) << id << ": a picture, not a blank";
  }
  EXPECT_NE(toolboxBitmap(30000), toolboxBitmap(30001));
}

TEST(ToolboxBitmap, BmpBytesAreA4BitBitmapOfTheSamePicture) {
  for (int id : {30000, 30001}) {
    const QByteArray bmp = toolboxBitmapBmp(id);
    ASSERT_TRUE(bmp.startsWith("BM")) << id;
    // The bit depth sits 14 bytes into the info header, which follows the 14-byte file header: 14
    // + 14 = 28.
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 4) << "bits per pixel";
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bmp, "BMP")) << id;
    EXPECT_EQ(decoded.size(), QSize(16, 15));
    const QImage original = toolboxBitmap(id);
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(decoded.pixel(x, y), original.pixel(x, y)) << id << " at " << x << "," << y;
      }
    }
  }
}

TEST(ToolboxBitmap, TheComboPictureHasItsArrowAtTheTopRight) {
  // The arrow's tip: black in the combo picture, where the list picture has
  // the silver of its scroll button.
  const QImage combo = toolboxBitmap(30001);
  const QImage list = toolboxBitmap(30000);
  EXPECT_EQ(combo.pixel(12, 4), qRgb(0, 0, 0));
  EXPECT_NE(list.pixel(12, 4), qRgb(0, 0, 0));
  // An unknown id yields a null image and empty bytes.
  EXPECT_TRUE(toolboxBitmap(1).isNull());
  EXPECT_TRUE(toolboxBitmapBmp(1).isEmpty());
}

}  // namespace
}  // namespace velmora
