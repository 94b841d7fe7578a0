#include "rpt/ImageProbe.h"

#include "designer/DesignerError.h"

// The decoder's implementation lives in this file only. Pictures of more
// than 32768 pixels a side are refused before any pixel memory is taken.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 32768
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

namespace velmora::rpt {

using designer::DesignerError;
namespace designer_errnum = designer::designer_errnum;

namespace {

std::string formatOf(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "png";
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
      static_cast<unsigned char>(b[2]) == 0xFF)
    return "jpeg";
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return "gif";
  if (b.size() >= 2 && b.substr(0, 2) == "BM") return "bmp";
  return {};
}

unsigned byteAt(std::string_view b, std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; }

// stb_image 2.27 builds a JPEG Huffman table of more than 256 codes past the
// end of its array (found by fuzzing); such a table (DHT segment) is refused
// before the decoder sees it. The walk follows the decoder: segments by their
// length, entropy-coded data byte by byte, tables read while the segment
// length lasts.
bool jpegHuffmanTablesFit(std::string_view b) {
  std::size_t i = 2;
  while (i + 1 < b.size()) {
    const unsigned marker = byteAt(b, i + 1);
    if (byteAt(b, i) != 0xFF || marker == 0xFF) {
      ++i;  // entropy-coded data or a fill byte
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      i += 2;  // stuffed byte, TEM, RSTn, SOI, EOI: no length
      continue;
    }
    const std::size_t length = byteAt(b, i + 2) << 8 | byteAt(b, i + 3);
    if (marker == 0xC4) {
      for (std::size_t p = i + 4; p < i + 2 + length && p < b.size();) {
        unsigned codes = 0;
        for (std::size_t k = 1; k <= 16; ++k) codes += byteAt(b, p + k);
        if (codes > 256) return false;
        p += 17 + codes;
      }
    }
    i += 2 + length;
  }
  return true;
}

// stb_image reserves the memory a PNG chunk claims before reading it (up to
// 2 GB for a file of a hundred bytes; found by fuzzing): a chunk that claims
// more bytes than the file holds is refused first.
bool pngChunksFit(std::string_view b) {
  for (std::size_t i = 8; i + 8 <= b.size();) {
    const std::size_t length = std::size_t{byteAt(b, i)} << 24 | byteAt(b, i + 1) << 16 | byteAt(b, i + 2) << 8 |
                               byteAt(b, i + 3);
    if (length > b.size() - i - 8) return false;
    if (b.substr(i + 4, 4) == "IEND") return true;
    i += 12 + length;
  }
  return true;
}

[[noreturn]] void refuse(std::u16string_view what, const Text& why) {
  throw DesignerError(designer_errnum::kBadImage, u"Not a usable image: " + Text(what) + u" (" + why + u")");
}

}  // namespace

ImageInfo ProbeImage(std::string_view bytes, std::u16string_view what, long long largestPixelCount) {
  ImageInfo info;
  info.format = formatOf(bytes);
  if (info.format.empty()) refuse(what, u"not a PNG, JPEG, GIF or BMP file");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) refuse(what, u"file too large");
  if (info.format == "png" && !pngChunksFit(bytes)) refuse(what, u"a chunk longer than the file");
  if (info.format == "jpeg" && !jpegHuffmanTablesFit(bytes)) refuse(what, u"a Huffman table of more than 256 codes");
  int width = 0, height = 0, channels = 0;
  // Refuse pictures whose pixels alone would take gigabytes before decoding
  // them (a small compressed file can claim a huge size).
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                             &width, &height, &channels)) {
    const char* reason = stbi_failure_reason();
    refuse(what, fromUtf8(reason ? reason : "cannot be decoded"));
  }
  if (static_cast<long long>(width) * height > largestPixelCount)
    refuse(what, u"more than " + fromUtf8(std::to_string(largestPixelCount / 1000000)) + u" million pixels");
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 0);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    refuse(what, fromUtf8(reason ? reason : "cannot be decoded"));
  }
  stbi_image_free(pixels);
  if (width <= 0 || height <= 0) refuse(what, u"empty image");
  info.widthPixels = width;
  info.heightPixels = height;
  return info;
}

}  // namespace velmora::rpt
