#include "importer/PrinterSettings.h"

#include <cstdint>

namespace velmora::importer {
namespace {

std::uint32_t U32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

constexpr int Inches(double inches) { return static_cast<int>(inches * 1440 + 0.5); }
constexpr int Millimetres(double mm) { return static_cast<int>(mm * 1440 / 25.4 + 0.5); }

struct PaperCode {
  int code;
  PaperSize size;
};
// Windows' paper codes (DMPAPER_*) of the sheets reports are printed on.
constexpr PaperCode kPaperCodes[] = {
    {1, {Inches(8.5), Inches(11)}},              // Letter
    {2, {Inches(8.5), Inches(11)}},              // Letter small
    {3, {Inches(11), Inches(17)}},               // Tabloid
    {4, {Inches(17), Inches(11)}},               // Ledger
    {5, {Inches(8.5), Inches(14)}},              // Legal
    {6, {Inches(5.5), Inches(8.5)}},             // Statement
    {7, {Inches(7.25), Inches(10.5)}},           // Executive
    {8, {Millimetres(297), Millimetres(420)}},   // A3
    {9, {Millimetres(210), Millimetres(297)}},   // A4
    {10, {Millimetres(210), Millimetres(297)}},  // A4 small
    {11, {Millimetres(148), Millimetres(210)}},  // A5
    {12, {Millimetres(257), Millimetres(364)}},  // B4 (JIS)
    {13, {Millimetres(182), Millimetres(257)}},  // B5 (JIS)
    {14, {Inches(8.5), Inches(13)}},             // Folio
    {15, {Millimetres(215), Millimetres(275)}},  // Quarto
    {16, {Inches(10), Inches(14)}},
    {17, {Inches(11), Inches(17)}},
    {18, {Inches(8.5), Inches(11)}},             // Note
    {19, {Inches(3.875), Inches(8.875)}},        // Envelope #9
    {20, {Inches(4.125), Inches(9.5)}},          // Envelope #10
    {27, {Millimetres(110), Millimetres(220)}},  // Envelope DL
    {28, {Millimetres(162), Millimetres(229)}},  // Envelope C5
    {29, {Millimetres(324), Millimetres(458)}},  // Envelope C3
    {30, {Millimetres(229), Millimetres(324)}},  // Envelope C4
    {31, {Millimetres(114), Millimetres(162)}},  // Envelope C6
    {34, {Millimetres(176), Millimetres(250)}},  // Envelope B5
    {37, {Inches(3.875), Inches(7.5)}},          // Envelope Monarch
};

constexpr std::uint32_t kPaperSizeField = 0x2;  // DM_PAPERSIZE

}  // namespace

bool MarginsFromPrtMip(std::string_view blob, Margins& margins) {
  if (blob.size() < 16) return false;
  margins.left = static_cast<std::int32_t>(U32(blob, 0));
  margins.top = static_cast<std::int32_t>(U32(blob, 4));
  margins.right = static_cast<std::int32_t>(U32(blob, 8));
  margins.bottom = static_cast<std::int32_t>(U32(blob, 12));
  return true;
}

bool ColumnsOfPrtMip(std::string_view blob, Columns& columns) {
  if (blob.size() < 48) return false;
  columns.count = static_cast<std::int32_t>(U32(blob, 32));
  const bool defaultSize = U32(blob, 28) != 0;
  columns.width = defaultSize ? 0 : static_cast<std::int32_t>(U32(blob, 20));
  columns.height = defaultSize ? 0 : static_cast<std::int32_t>(U32(blob, 24));
  columns.rowSpacing = static_cast<std::int32_t>(U32(blob, 36));
  columns.columnSpacing = static_cast<std::int32_t>(U32(blob, 40));
  columns.downThenAcross = U32(blob, 44) == 1954;
  return true;
}

int OrientationFromDevMode(std::string_view blob, bool wide) {
  const std::size_t fields = wide ? 72 : 40, orientation = wide ? 76 : 44;
  if (blob.size() < orientation + 2) return 0;
  if ((U32(blob, fields) & 0x1u) == 0) return 0;
  const int value = static_cast<unsigned char>(blob[orientation]) | static_cast<unsigned char>(blob[orientation + 1]) << 8;
  return value == 1 || value == 2 ? value : 0;
}

bool PaperFromDevMode(std::string_view blob, bool wide, PaperSize& paper) {
  const std::size_t fields = wide ? 72 : 40, size = fields + 6, length = fields + 8, width = fields + 10;
  if (blob.size() < width + 2) return false;
  if ((U32(blob, fields) & kPaperSizeField) != 0) {
    const int code = static_cast<int>(U16(blob, size));
    for (const PaperCode& known : kPaperCodes) {
      if (known.code != code) continue;
      paper = known.size;
      return true;
    }
  }
  const std::uint32_t tenthsLong = U16(blob, length), tenthsWide = U16(blob, width);
  if (tenthsLong == 0 || tenthsWide == 0) return false;
  paper.width = Millimetres(tenthsWide / 10.0);
  paper.height = Millimetres(tenthsLong / 10.0);
  return true;
}

}  // namespace velmora::importer
