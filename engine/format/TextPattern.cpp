/*
 * Turns a custom text section into a list of literals and placeholders, then lays a text over that
 * list. The constructor fixes the items, the placeholder count and the case flags; Show only reads
 * them, so one pattern serves many values. The complete count must be known before Show runs, as
 * it decides which placeholder takes the surplus.
 */
#include "engine/format/TextPattern.h"

namespace velmora::engine::format {

bool TextPattern::IsTextSection(const Section& section) {
  for (const Piece& p : section.pieces) {
    if (p.kind != Piece::Kind::Sign) continue;
    const char16_t c = p.text[0];
    if (c == u'@' || c == u'&' || c == u'<' || c == u'>') return true;
  }
  return false;
}

TextPattern::TextPattern(const Section& section) {
  for (const Piece& p : section.pieces) {
    if (p.kind == Piece::Kind::Fill) continue;
    const char16_t c = p.text[0];
    if (p.kind == Piece::Kind::Sign && (c == u'@' || c == u'&')) {
      items_.push_back({c == u'@' ? Item::Kind::Required : Item::Kind::Optional, {}});
      ++placeholders_;
    } else if (p.kind == Piece::Kind::Sign && c == u'<') {
      // Each case sign clears the other, so the last one written rules the whole text.
      lower_ = true, upper_ = false;
    } else if (p.kind == Piece::Kind::Sign && c == u'>') {
      upper_ = true, lower_ = false;
    } else if (p.kind == Piece::Kind::Sign && c == u'!') {
      fromLeft_ = true;
    } else if (!items_.empty() && items_.back().kind == Item::Kind::Literal) {
      items_.back().text += p.text;
    } else {
      items_.push_back({Item::Kind::Literal, p.text});
    }
  }
}

Text TextPattern::Show(TextView text) const {
  const Text cased = lower_ ? foldCase(text) : (upper_ ? upperCase(text) : Text(text));
  Text out;
  if (placeholders_ == 0) {
    for (const Item& item : items_) out += item.text;
    return out + cased;
  }
  // Each placeholder takes one character; the one at the far end takes the
  // characters left over.
  const long long count = static_cast<long long>(cased.size());
  int seen = 0;
  for (const Item& item : items_) {
    if (item.kind == Item::Kind::Literal) {
      out += item.text;
      continue;
    }
    long long from = 0, to = 0;  // the characters this placeholder shows
    if (fromLeft_) {
      from = seen;
      to = seen == placeholders_ - 1 ? count : seen + 1;
    } else {
      // "@@@" with "abcde" has spare 2: the placeholders show "abc", "d" and "e". With "a", spare
      // is -2, so the first two ranges are empty and give blanks, and the last shows "a".
      const long long spare = count - placeholders_;
      from = seen == 0 ? 0 : spare + seen;
      to = spare + seen + 1;
    }
    if (from < 0) from = 0;
    if (to > count) to = count;
    if (from < to) out += TextView(cased).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    else if (item.kind == Item::Kind::Required) out.push_back(u' ');
    ++seen;
  }
  return out;
}

}  // namespace velmora::engine::format
