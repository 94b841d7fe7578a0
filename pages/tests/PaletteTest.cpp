// Access colour numbers and the fixed palette of system colours.
#include <gtest/gtest.h>

#include "pages/Palette.h"

namespace velmora::pages {
namespace {

TEST(PaletteTest, AccessAndSystemColourNumbers) {
  struct Case {
    std::int32_t number;
    Colour colour;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},
      {255, {255, 0, 0}},
      {0 + 256 * 128, {0, 128, 0}},
      {8388608, {0, 0, 128}},
      {16777215, {255, 255, 255}},
      {static_cast<std::int32_t>(0x80000005u), {255, 255, 255}},     // window background
      {static_cast<std::int32_t>(0x80000008u), {0, 0, 0}},           // window text
      {static_cast<std::int32_t>(0x8000000Fu), {0xD4, 0xD0, 0xC8}},  // button face
      {static_cast<std::int32_t>(0x80000012u), {0, 0, 0}},           // button text
      {static_cast<std::int32_t>(0x80000018u), {0xFF, 0xFF, 0xE1}},  // tooltip background
      {static_cast<std::int32_t>(0x800000FFu), {0, 0, 0}},           // unknown index
  };
  for (const Case& c : cases) EXPECT_EQ(ColourFromNumber(c.number), c.colour) << c.number;
  EXPECT_EQ(ColourOr(std::nullopt, Colour{1, 2, 3}), (Colour{1, 2, 3}));
  EXPECT_EQ(ColourOr(255, Colour{1, 2, 3}), (Colour{255, 0, 0}));
}

}  // namespace
}  // namespace velmora::pages
