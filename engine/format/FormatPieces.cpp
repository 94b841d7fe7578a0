#include "engine/format/FormatPieces.h"

#include <cstdlib>

namespace velmora::engine::format {

namespace {

// [Black] ... [White] and [Color n] as Access colour numbers (blue, green,
// red bytes from high to low); n counts the sixteen colours of the classic
// palette: the eight named ones, then their darker halves and the greys.
std::optional<std::int32_t> colourNamed(TextView name) {
  struct Named {
    const char16_t* name;
    std::int32_t colour;
  };
  static constexpr Named kNamed[] = {
      {u"black", 0x000000}, {u"blue", 0xFF0000},    {u"green", 0x00FF00},  {u"cyan", 0xFFFF00},
      {u"red", 0x0000FF},   {u"magenta", 0xFF00FF}, {u"yellow", 0x00FFFF}, {u"white", 0xFFFFFF},
  };
  static constexpr std::int32_t kNumbered[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                               0xFF00FF, 0xFFFF00, 0x000080, 0x008000, 0x800000, 0x008080,
                                               0x800080, 0x808000, 0xC0C0C0, 0x808080};
  const Text folded = foldCase(trimSpaces(name));
  for (const Named& n : kNamed)
    if (folded == n.name) return n.colour;
  if (folded.starts_with(u"color")) {
    const Text digits = trimSpaces(TextView(folded).substr(5));
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int n = 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') return std::nullopt;
      n = n * 10 + (c - u'0');
    }
    if (n >= 1 && n <= 16) return kNumbered[n - 1];
  }
  return std::nullopt;
}

void addLiteral(Section& s, TextView text) {
  if (!s.pieces.empty() && s.pieces.back().kind == Piece::Kind::Literal) {
    s.pieces.back().text += text;
    return;
  }
  s.pieces.push_back({Piece::Kind::Literal, Text(text)});
}

}  // namespace

std::vector<Section> ReadSections(TextView format) {
  std::vector<Section> sections(1);
  for (std::size_t i = 0; i < format.size(); ++i) {
    Section& s = sections.back();
    const char16_t c = format[i];
    if (c == u';') {
      sections.emplace_back();
      continue;
    }
    s.empty = false;
    if (c == u'"') {
      std::size_t end = format.find(u'"', i + 1);
      if (end == TextView::npos) end = format.size();
      addLiteral(s, format.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == u'\\') {
      if (i + 1 < format.size()) addLiteral(s, format.substr(++i, 1));
    } else if (c == u'[') {
      const std::size_t end = format.find(u']', i + 1);
      const std::optional<std::int32_t> colour =
          end == TextView::npos ? std::nullopt : colourNamed(format.substr(i + 1, end - i - 1));
      if (colour) {
        s.colour = colour;
        i = end;
      } else {
        addLiteral(s, u"[");
      }
    } else if (c == u'*') {
      // Fills the rest of the control's width with the next character: the
      // text leaves it out, as a control the width of its text would.
      if (i + 1 < format.size()) s.pieces.push_back({Piece::Kind::Fill, Text(format.substr(++i, 1))});
    } else {
      s.pieces.push_back({Piece::Kind::Sign, Text(1, c)});
    }
  }
  return sections;
}

}  // namespace velmora::engine::format
