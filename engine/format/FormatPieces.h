// The first reading of a custom display format: its sections (positive;
// negative; zero; Null for numbers), and each section cut into pieces:
// literal text ("text", \c), a colour ([Red], [Color 3]) and the characters
// that the section's kind gives a meaning (0 # . , % E d m y h @ ...).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Text.h"

namespace velmora::engine::format {

struct Piece {
  enum class Kind { Literal, Sign, Fill };
  Kind kind = Kind::Sign;
  Text text;  // Literal: the text shown; Sign: one character as written; Fill: the fill character
};

struct Section {
  std::vector<Piece> pieces;
  std::optional<std::int32_t> colour;  // Access's colour number (red is 255)
  bool empty = true;                   // nothing was written between the semicolons
};

// The format cut at its semicolons (those outside quotes, brackets and
// after no backslash); always at least one section.
std::vector<Section> ReadSections(TextView format);

// Whether a piece is the sign c (as written, exactly).
inline bool IsSign(const Piece& p, char16_t c) { return p.kind == Piece::Kind::Sign && p.text[0] == c; }

}  // namespace velmora::engine::format
