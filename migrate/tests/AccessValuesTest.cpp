// Access's stored dates, Currency, Decimal and GUIDs become exact text.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "migrate/AccessValues.h"

namespace velmora::migrate {
namespace {

// One stored day count and the text expected for it; an empty text means the value has no valid
// date.
struct DateCase {
  double days;
  const char* text;
};

// The whole part picks the day and the size of the fraction picks the time, also for negative
// values: -1.25 is one day back, then 0.25 of a day forward, 06:00 on 29 December. In the rounding
// cases, 3661.4 seconds falls to 01:01:01, while 0.999999999 of a day rounds up to midnight.
TEST(AccessDateText, CountsDaysFromTheEndOf1899BothWays) {
  const DateCase cases[] = {
      {0.0, "1899-12-30 00:00:00"},
      {1.5, "1899-12-31 12:00:00"},
      {2.0, "1900-01-01 00:00:00"},
      {36526.75, "2000-01-01 18:00:00"},
      {-1.0, "1899-12-29 00:00:00"},
      // Before the epoch the whole part counts back, the fraction forward.
      {-1.25, "1899-12-29 06:00:00"},
      {-0.5, "1899-12-30 12:00:00"},
      {-36522.0, "1800-01-01 00:00:00"},
      {-657434.0, "0100-01-01 00:00:00"},
      {2958465.0, "9999-12-31 00:00:00"},
      // Rounded to the second, into the next day when it comes to that.
      {0.999999999, "1899-12-31 00:00:00"},
      {34700.0 + 3661.4 / 86400.0, "1995-01-01 01:01:01"},
      {-657435.5, ""},
      {3.0e6, ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
  };
  for (const DateCase& c : cases) EXPECT_EQ(AccessDateText(c.days), c.text) << c.days;
}

// The integer counts ten-thousandths, so 123456 is 12.3456. The two limits need all 19 digits,
// more than a double can hold, and the minimum has no positive counterpart in 64 bits.
TEST(CurrencyText, KeepsFourPlacesExactly) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0.0000"},
      {123456, "12.3456"},
      {-5, "-0.0005"},
      {140000, "14.0000"},
      {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
      {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(CurrencyText(value), text) << value;
}

// Builds a stored value of one sign byte and 16 magnitude bytes; bytes 1 to 8, the upper 64 bits,
// stay zero.
std::array<unsigned char, 17> StoredDecimal(bool negative, std::uint32_t high, std::uint32_t low) {
  std::array<unsigned char, 17> bytes{};
  bytes[0] = negative ? 0x80 : 0;
  // Four little-endian words, the most significant first: words 2 and 3 are
  // the low 64 bits.
  for (int i = 0; i < 4; ++i) {
    // The lowest byte of each word goes first: a low word of 12345, 0x3039, puts 0x39 in byte 13
    // and 0x30 in byte 14.
    bytes[9 + i] = static_cast<unsigned char>(high >> (8 * i));
    bytes[13 + i] = static_cast<unsigned char>(low >> (8 * i));
  }
  return bytes;
}

TEST(DecimalText, ReadsTheMagnitudeWordsMostSignificantFirst) {
  EXPECT_EQ(DecimalText(StoredDecimal(false, 0, 12345).data(), 2), "123.45");
  EXPECT_EQ(DecimalText(StoredDecimal(true, 0, 12345).data(), 2), "-123.45");
  EXPECT_EQ(DecimalText(StoredDecimal(false, 0, 5).data(), 3), "0.005");
  EXPECT_EQ(DecimalText(StoredDecimal(false, 1, 0).data(), 0), "4294967296");
  // A zero with the sign bit set is written without a minus.
  EXPECT_EQ(DecimalText(StoredDecimal(true, 0, 0).data(), 2), "0.00");
  std::array<unsigned char, 17> top{};
  top[1] = 1;  // 2^96
  EXPECT_EQ(DecimalText(top.data(), 0), "79228162514264337593543950336");
}

TEST(GuidText, SwapsTheFirstThreeGroups) {
  std::array<unsigned char, 16> bytes{};
  // Each byte holds its own index, so the expected text shows directly where every byte ended up.
  for (int i = 0; i < 16; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
  EXPECT_EQ(GuidText(bytes.data()), "{03020100-0504-0706-0809-0A0B0C0D0E0F}");
}

}  // namespace
}  // namespace velmora::migrate
