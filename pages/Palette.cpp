#include "pages/Palette.h"

#include <array>

namespace velmora::pages {

namespace {
// System colour indexes 0 to 30 and the light palette they print in (the
// classic Windows light scheme).
constexpr std::array<std::uint32_t, 31> kSystemColours = {
    0xC8C8C8,  //  0 scroll bar
    0x3A6EA5,  //  1 desktop
    0x0A246A,  //  2 active caption
    0x808080,  //  3 inactive caption
    0xD4D0C8,  //  4 menu
    0xFFFFFF,  //  5 window background
    0x000000,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0xFFFFFF,  //  9 caption text
    0xD4D0C8,  // 10 active border
    0xD4D0C8,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x0A246A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xD4D0C8,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xD4D0C8,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 3-D dark shadow
    0xD4D0C8,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xFFFFE1,  // 24 tooltip background
    0xB5B5B5,  // 25 (unused index)
    0x0000FF,  // 26 hot-tracked item
    0xA6CAF0,  // 27 gradient active caption
    0xC0C0C0,  // 28 gradient inactive caption
    0x316AC5,  // 29 menu highlight
    0xECE9D8,  // 30 menu bar
};

Colour fromBytes(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return {std::uint8_t(red & 0xFF), std::uint8_t(green & 0xFF), std::uint8_t(blue & 0xFF)};
}
}  // namespace

Colour ColourFromNumber(std::int32_t number) {
  const auto bits = static_cast<std::uint32_t>(number);
  if (bits & 0x80000000u) {
    const std::uint32_t index = bits & 0x00FFFFFFu;
    if (index < kSystemColours.size()) {
      const std::uint32_t rgb = kSystemColours[index];
      return fromBytes(rgb >> 16, rgb >> 8, rgb);
    }
    return kBlack;
  }
  return fromBytes(bits, bits >> 8, bits >> 16);
}

Colour ColourOr(const std::optional<std::int32_t>& number, Colour fallback) {
  return number ? ColourFromNumber(*number) : fallback;
}

}  // namespace velmora::pages
