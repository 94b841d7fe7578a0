/*
 * Supplies the designer tests with error checks, image files built in memory and a report on a
 * sample database. The PNG and BMP makers write their bytes by hand through the small byte-order
 * helpers, PNG adding checksummed chunks, while JPEG goes through stb_image_write. That library's
 * implementation is compiled here, so no other source linked into the same program may define it
 * too.
 */
#include "designer/inhouse/Application.h"
#include "designer/tests/DesignerTestSupport.h"

#include <array>
#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace velmora::designer::test {

// Failures are recorded without stopping the caller, so a test can check several calls in a row.
// An exception not derived from DesignerError or std::exception passes through.
Text ExpectDesignerError(std::int32_t number, const std::function<void()>& call) {
  try {
    call();
  } catch (const DesignerError& e) {
    EXPECT_EQ(e.number(), number) << toUtf8(e.description());
    // Every error checked here must also name the designer as its source and carry a description.
    EXPECT_EQ(e.source(), u"Velmora Report Designer");
    EXPECT_FALSE(e.description().empty());
    return e.description();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "expected DesignerError " << number << ", got " << e.what();
    return {};
  }
  ADD_FAILURE() << "expected DesignerError " << number << ", nothing was thrown";
  return {};
}

namespace {

// The CRC-32 that PNG uses, with a table built on first use. The start value and the final
// inversion are part of it: without them readers reject the chunk. The text 123456789 gives
// 0xCBF43926.
std::uint32_t crc32(const std::string& bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

// Writes the low bytes first and drops the rest: 0x1234 in 2 bytes is 34 12.
void putLittleEndian(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data. Type must have at
// least four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
  putBigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  putBigEndian(png, crc32(body));
}

}  // namespace

std::string MakePng(int width, int height) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < width; ++x) {
      // Colours change with position and wrap at 256: column 7 gives 280, stored as 24.
      raw += char(x * 40);
      raw += char(y * 40);
      raw += char(0x80);
    }
  }
  // zlib stream of stored blocks.
  std::string z = "\x78\x01";
  std::size_t pos = 0;
  // Stored blocks have a 16-bit length, so longer data is split at 65535 bytes. The loop runs at
  // least once because a stream needs a final block even for no data.
  do {
    std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    // 1 marks the last block. For 2 x 1 pixels, raw has 7 bytes, so the block starts 01 07 00 F8
    // FF: flag, length and the length's complement.
    z += char(pos + n == raw.size() ? 1 : 0);
    putLittleEndian(z, static_cast<std::uint32_t>(n), 2);
    putLittleEndian(z, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
    z += raw.substr(pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 over the uncompressed bytes, which must end a zlib stream in big-endian order.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian(z, (b << 16) | a);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  // The explicit length is needed: without it the string would end at the first zero byte, after
  // two of the five.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

std::string MakeBmp(int width, int height) {
  // BMP rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored in 12.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const int imageBytes = rowBytes * height;
  std::string bmp = "BM";
  // The pixels start after 54 header bytes, 14 for the file header and 40 for the image header.
  putLittleEndian(bmp, static_cast<std::uint32_t>(54 + imageBytes), 4);
  putLittleEndian(bmp, 0, 4);
  putLittleEndian(bmp, 54, 4);
  putLittleEndian(bmp, 40, 4);
  putLittleEndian(bmp, static_cast<std::uint32_t>(width), 4);
  putLittleEndian(bmp, static_cast<std::uint32_t>(height), 4);
  putLittleEndian(bmp, 1, 2);
  putLittleEndian(bmp, 24, 2);
  putLittleEndian(bmp, 0, 4);
  putLittleEndian(bmp, static_cast<std::uint32_t>(imageBytes), 4);
  putLittleEndian(bmp, 2835, 4);
  putLittleEndian(bmp, 2835, 4);
  putLittleEndian(bmp, 0, 4);
  putLittleEndian(bmp, 0, 4);
  bmp += std::string(static_cast<std::size_t>(imageBytes), '\x7f');
  return bmp;
}

std::string FreshDsn() {
  static int counter = 0;
  return "VelmoraDesignerTest" + std::to_string(++counter);
}

std::string MakeJpeg(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 3), 0x60);
  std::string out;
  // The library may deliver the file in several pieces, so the callback appends to out, which it
  // receives through the context pointer.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
      },
      &out, width, height, 3, pixels.data(), 90);
  return out;
}

std::string MakeGif() {
  static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                      0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                      0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  // The size is passed because the data contains zero bytes.
  return std::string(reinterpret_cast<const char*>(gif), sizeof gif);
}

// Members are built in the order the class declares them: the data source needs dir, and the
// report needs app.
SampleReportTest::SampleReportTest()
    : source(dir, FreshDsn(), velmora::testing::SampleSchemaSql()),
      app(CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V11)),
      report(app->NewReport()) {}

DatabaseTable& SampleReportTest::Attach(const Text& table) {
  return report->Database().Tables().Add(table, kDriver, Dsn(), u"", u"");
}

// Ignores case. With no field to return a reference to, it records the failure and throws, which
// ends the test body.
DatabaseField& SampleReportTest::FieldOf(DatabaseTable& table, TextView name) {
  for (std::size_t i = 0; i < table.FieldCount(); ++i)
    if (equalsIgnoreCase(table.FieldAt(i).Name(), name)) return table.FieldAt(i);
  ADD_FAILURE() << "no field " << toUtf8(name) << " in " << toUtf8(table.Name());
  throw std::runtime_error("missing field");
}

}  // namespace velmora::designer::test
