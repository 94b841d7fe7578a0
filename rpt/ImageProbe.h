// Checking that bytes form a usable image, with stb_image as the decoder.
#pragma once

#include <string>
#include <string_view>

namespace velmora::rpt {

struct ImageInfo {
  std::string format;  // "png", "jpeg", "gif" or "bmp"
  int widthPixels = 0;
  int heightPixels = 0;
};

// Decodes the bytes completely and returns their format and pixel size.
// Pictures of more than 64 million pixels or 32768 pixels a side are refused
// before their pixels are decoded.
// Accepts PNG, JPEG, GIF and BMP, told apart by their signatures (a file
// without one of these signatures is refused, so formats without any
// signature cannot be mistaken for an image). Throws DesignerError kBadImage
// with what the decoder reported; what names the image in the message.
// largestPixelCount lowers the pixel limit (the fuzz target keeps each
// input's decoding short with it).
ImageInfo ProbeImage(std::string_view bytes, std::u16string_view what,
                     long long largestPixelCount = 64LL * 1000 * 1000);

}  // namespace velmora::rpt
