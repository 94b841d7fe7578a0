// Pictures held in an export: ImageData (a whole image file) and PictureData
// (a device-independent bitmap without its file header).
#pragma once

#include <string>
#include <string_view>

namespace velmora::importer {

struct PictureFile {
  std::string bytes;      // the file to write
  std::string extension;  // "png", "jpg", "gif", "bmp", "tif", "emf", "wmf"; empty when unknown
  int widthTwips = 0;     // the picture's own size, 0 when the header does not tell
  int heightTwips = 0;
  std::string problem;    // why the converter may not use it (empty when fine)
};

// The file type of image bytes by their signature; empty when unknown.
std::string ImageExtension(std::string_view bytes);

// An ImageData blob: written as it is, under the extension of its signature.
PictureFile PictureFromImageData(std::string_view bytes);

// A PictureData blob: a bitmap gets the 14-byte BITMAPFILEHEADER it lacks;
// data that already is an image file is kept as it is.
PictureFile PictureFromPictureData(std::string_view bytes);

// Width and height in twips from a PNG, BMP, GIF or JPEG header (96 dots per
// inch unless the file states its resolution); false when unreadable.
bool PictureSizeTwips(std::string_view bytes, int& widthTwips, int& heightTwips);

}  // namespace velmora::importer
