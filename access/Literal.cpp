/*
 * Compares a name with a vocabulary word of equal length, folding only A to Z, whatever the
 * locale; 'A' (65) becomes 'a' (97).
 */
#include "access/Literal.h"

namespace velmora::access {

bool EqualsIgnoreCase(std::string_view text, Literal word) {
  const std::string_view ascii = word.Utf8();
  if (text.size() != ascii.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != lower(ascii[i])) return false;
  }
  return true;
}

}  // namespace velmora::access
