#include "importer/AccessDefaults.h"

#include <array>

#include "access/Properties.h"

namespace velmora::importer {

std::string BuiltInDefault(std::string_view kind, std::string_view property, bool modern) {
  return std::string(access::AccessDefault(kind, property, modern));
}

bool BuiltInFlag(std::string_view kind, std::string_view property) {
  const access::PropertyFact* fact = access::FindProperty(property);
  return fact != nullptr && fact->type == access::PropertyType::Flag &&
         access::AccessDefault(kind, property, false) == "-1";
}

bool ResolveColour(long long value, long long& rgb) {
  if (value >= 0) {
    rgb = value;
    return true;
  }
  // Windows' standard system colours (the classic scheme), as RGB longs.
  static constexpr std::array<long long, 31> kSystem = {
      0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
      0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080, 0x000000, 0xC8D0D4,
      0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933,
      0xF0F0F0};
  const long long index = value - static_cast<long long>(-2147483648LL);
  if (value < 0 && index >= 0 && index < static_cast<long long>(kSystem.size())) {
    rgb = kSystem[static_cast<std::size_t>(index)];
    return true;
  }
  return false;
}

}  // namespace velmora::importer
