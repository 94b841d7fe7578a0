#include "importer/Pictures.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace velmora::importer {
namespace {

std::uint32_t U32le(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16le(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t U32be(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
std::uint16_t U16be(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]));
}
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

int Twips(double pixels, double dotsPerInch) {
  if (dotsPerInch <= 0) dotsPerInch = 96;
  return static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch));
}
double PerMetreToDpi(std::uint32_t perMetre) { return perMetre == 0 ? 96.0 : perMetre * 0.0254; }

bool UsableByConverter(const std::string& extension) {
  return extension == "png" || extension == "jpg" || extension == "gif" || extension == "bmp";
}

void CheckUsable(PictureFile& picture) {
  if (picture.extension.empty()) {
    picture.problem = "picture data of unknown type";
  } else if (!UsableByConverter(picture.extension)) {
    picture.problem = "a ." + picture.extension + " picture, which the converter does not take (PNG, JPEG, GIF, BMP)";
  } else if (!PictureSizeTwips(picture.bytes, picture.widthTwips, picture.heightTwips)) {
    picture.problem = "picture header unreadable";
  }
}

}  // namespace

std::string ImageExtension(std::string_view b) {
  const auto starts = [&](std::string_view p) { return b.substr(0, p.size()) == p; };
  if (starts("\x89PNG\r\n\x1a\n")) return "png";
  if (starts("\xFF\xD8\xFF")) return "jpg";
  if (starts("GIF87a") || starts("GIF89a")) return "gif";
  if (starts("BM") && b.size() >= 26) return "bmp";
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) return "tif";
  if (b.size() >= 44 && U32le(b, 0) == 1 && b.substr(40, 4) == " EMF") return "emf";
  if (starts("\xD7\xCD\xC6\x9A")) return "wmf";
  return "";
}

bool PictureSizeTwips(std::string_view b, int& widthTwips, int& heightTwips) {
  const std::string ext = ImageExtension(b);
  if (ext == "png") {
    if (b.size() < 24) return false;
    const double w = U32be(b, 16), h = U32be(b, 20);
    double dpiX = 96, dpiY = 96;
    // Walk the chunks for pHYs (pixels per metre).
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
      const std::uint32_t length = U32be(b, at);
      const std::string_view type = b.substr(at + 4, 4);
      if (type == "pHYs" && length >= 9 && at + 17 <= b.size() && b[at + 16] == 1) {
        dpiX = PerMetreToDpi(U32be(b, at + 8));
        dpiY = PerMetreToDpi(U32be(b, at + 12));
      }
      if (type == "IDAT" || type == "IEND" || length > b.size()) break;
      at += 12 + length;
    }
    widthTwips = Twips(w, dpiX);
    heightTwips = Twips(h, dpiY);
    return w > 0 && h > 0;
  }
  if (ext == "bmp") {
    const std::uint32_t headerSize = U32le(b, 14);
    if (headerSize == 12) {
      widthTwips = Twips(U16le(b, 18), 96);
      heightTwips = Twips(U16le(b, 20), 96);
    } else {
      if (b.size() < 54) return false;
      const auto w = static_cast<std::int32_t>(U32le(b, 18)), h = static_cast<std::int32_t>(U32le(b, 22));
      widthTwips = Twips(std::abs(static_cast<double>(w)), PerMetreToDpi(U32le(b, 38)));
      heightTwips = Twips(std::abs(static_cast<double>(h)), PerMetreToDpi(U32le(b, 42)));
    }
    return widthTwips > 0 && heightTwips > 0;
  }
  if (ext == "gif") {
    if (b.size() < 10) return false;
    widthTwips = Twips(U16le(b, 6), 96);
    heightTwips = Twips(U16le(b, 8), 96);
    return widthTwips > 0 && heightTwips > 0;
  }
  if (ext == "jpg") {
    double dpiX = 96, dpiY = 96;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
      if (static_cast<unsigned char>(b[at]) != 0xFF) return false;
      const unsigned marker = static_cast<unsigned char>(b[at + 1]);
      const std::size_t length = U16be(b, at + 2);
      if (marker == 0xE0 && b.substr(at + 4, 5) == std::string_view("JFIF\0", 5) && at + 16 <= b.size() &&
          b[at + 11] == 1) {
        dpiX = U16be(b, at + 12);
        dpiY = U16be(b, at + 14);
      }
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        if (at + 9 > b.size()) return false;
        heightTwips = Twips(U16be(b, at + 5), dpiY);
        widthTwips = Twips(U16be(b, at + 7), dpiX);
        return widthTwips > 0 && heightTwips > 0;
      }
      if (length < 2) return false;
      at += 2 + length;
    }
    return false;
  }
  return false;
}

PictureFile PictureFromImageData(std::string_view bytes) {
  PictureFile picture;
  picture.bytes = std::string(bytes);
  picture.extension = ImageExtension(bytes);
  CheckUsable(picture);
  return picture;
}

PictureFile PictureFromPictureData(std::string_view bytes) {
  const std::uint32_t headerSize = U32le(bytes, 0);
  const bool core = headerSize == 12;
  const bool info = headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
                    headerSize == 108 || headerSize == 124;
  if (!(core || info) || bytes.size() < headerSize) return PictureFromImageData(bytes);

  std::uint32_t bitCount, colours, masks = 0, width, height, imageSize = 0, compression = 0;
  if (core) {
    width = U16le(bytes, 4);
    height = U16le(bytes, 6);
    bitCount = U16le(bytes, 10);
    colours = bitCount <= 8 ? (1u << bitCount) * 3 : 0;  // RGBTRIPLEs
  } else {
    width = static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(U32le(bytes, 4))));
    height = static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(U32le(bytes, 8))));
    bitCount = U16le(bytes, 14);
    compression = U32le(bytes, 16);
    imageSize = U32le(bytes, 20);
    std::uint32_t used = U32le(bytes, 32);
    if (used == 0 && bitCount <= 8) used = 1u << bitCount;
    colours = used * 4;
    if (headerSize == 40 && (compression == 3 || compression == 6)) masks = compression == 3 ? 12 : 16;
  }
  const std::uint64_t offset = 14ull + headerSize + masks + colours;
  std::uint64_t expected = imageSize;
  if (compression == 0 || compression == 3) {
    expected = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4 * height;
  }

  PictureFile picture;
  picture.extension = "bmp";
  picture.bytes = "BM";
  PutU32(picture.bytes, static_cast<std::uint32_t>(14 + bytes.size()));
  PutU32(picture.bytes, 0);
  PutU32(picture.bytes, static_cast<std::uint32_t>(offset));
  picture.bytes.append(bytes);
  CheckUsable(picture);
  const std::uint64_t present = bytes.size() + 14 >= offset ? bytes.size() + 14 - offset : 0;
  if (picture.problem.empty() && expected > 0 && present < expected) {
    picture.problem = "bitmap data cut short (" + std::to_string(present) + " of " + std::to_string(expected) +
                      " bytes of pixels)";
  }
  return picture;
}

}  // namespace velmora::importer
