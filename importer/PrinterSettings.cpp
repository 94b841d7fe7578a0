#include "importer/PrinterSettings.h"

#include <cstdint>

namespace velmora::importer {
namespace {

std::uint32_t U32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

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

}  // namespace velmora::importer
