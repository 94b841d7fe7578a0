#include "designer/inhouse/ImageProbe.h"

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

namespace velmora::designer::inhouse {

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

[[noreturn]] void refuse(std::u16string_view what, const Text& why) {
  throw DesignerError(designer_errnum::kBadImage, u"Not a usable image: " + Text(what) + u" (" + why + u")");
}

}  // namespace

ImageInfo ProbeImage(std::string_view bytes, std::u16string_view what, long long largestPixelCount) {
  ImageInfo info;
  info.format = formatOf(bytes);
  if (info.format.empty()) refuse(what, u"not a PNG, JPEG, GIF or BMP file");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) refuse(what, u"file too large");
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

}  // namespace velmora::designer::inhouse
