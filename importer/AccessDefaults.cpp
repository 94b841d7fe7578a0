#include "importer/AccessDefaults.h"

#include <array>

#include "importer/ExportSyntax.h"

namespace velmora::importer {

std::string BuiltInDefault(std::string_view kind, std::string_view property, bool modern) {
  const auto is = [&](std::string_view name) { return EqualsAsciiIgnoreCase(property, name); };
  const auto kindIs = [&](std::string_view name) { return EqualsAsciiIgnoreCase(kind, name); };
  if (is("FontName")) return modern ? "Calibri" : "Arial";
  if (is("FontSize")) return modern ? "11" : "8";
  if (is("FontWeight")) return "400";
  if (is("BackStyle")) return "1";
  if (is("BackColor")) return "16777215";
  // Labels have no border; text boxes, lines, rectangles, images, subreports do.
  if (is("OldBorderStyle")) return kindIs("Label") ? "0" : "1";
  if (is("PictureAlignment")) return "2";
  if (is("GroupInterval")) return "1";
  if (is("ForeColor") || is("BorderColor") || is("BorderWidth") || is("BorderLineStyle") || is("SpecialEffect") ||
      is("TextAlign") || is("TextFontCharSet") || is("SizeMode") || is("Left") || is("Top") || is("Width") ||
      is("Height") || is("ForceNewPage") || is("GroupOn") || is("BreakLevel")) {
    return "0";
  }
  return "";
}

bool BuiltInFlag(std::string_view property) { return EqualsAsciiIgnoreCase(property, "Visible"); }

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
