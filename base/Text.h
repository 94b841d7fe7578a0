// The converter's text type and the helpers every layer uses to move text
// across its edges (files, paths, the log, ODBC, Qt).
//
// Text is UTF-16 because positions, lengths and "wide" characters (code units
// of 256 and above) are all counted in UTF-16 code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-16 -> UTF-8. Unpaired surrogates become U+FFFD.
std::string toUtf8(TextView text);
// The same, appended to out (no allocation when out has room).
void appendUtf8(std::string& out, TextView text);

// UTF-8 -> UTF-16. Invalid sequences become U+FFFD.
Text fromUtf8(std::string_view bytes);

// Decodes the bytes of an input file (.lyt, report list, settings file).
// A UTF-8 or UTF-16 (LE/BE) byte-order mark decides the encoding and is
// dropped; otherwise valid UTF-8 is read as UTF-8 and anything else as
// Windows-1252, which is what Access writes.
Text decodeInputFile(std::string_view bytes);

// Windows-1252 -> UTF-16, byte by byte.
Text fromWindows1252(std::string_view bytes);

// True when the bytes form valid UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Simple case folding to lower case. Folds ASCII, Latin-1, Latin Extended-A,
// basic Greek and Cyrillic letters; every other code unit is returned as is.
// This is the one folding used by every case-insensitive comparison.
namespace detail {
char16_t foldCaseBeyondAscii(char16_t c);
}
inline char16_t foldCase(char16_t c) {
  // ASCII, the bulk of every name and keyword, folds without a call.
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return detail::foldCaseBeyondAscii(c);
}
Text foldCase(TextView text);

// Upper-case counterpart of foldCase for the same letter ranges.
char16_t upperCase(char16_t c);
Text upperCase(TextView text);

// Comparisons and searches that ignore letter case (through foldCase).
inline bool equalsIgnoreCase(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && foldCase(a[i]) != foldCase(b[i])) return false;
  return true;
}
bool startsWithIgnoreCase(TextView text, TextView prefix);
bool endsWithIgnoreCase(TextView text, TextView suffix);
// 0-based index of the first occurrence of needle at or after from, or npos.
std::size_t findIgnoreCase(TextView haystack, TextView needle, std::size_t from = 0);
// 0-based index of the first exact occurrence at or after from, or npos.
std::size_t findExact(TextView haystack, TextView needle, std::size_t from = 0);

// Removes space characters (code 32 only) at both ends.
Text trimSpaces(TextView text);

// Convenience for literals and tests: ASCII/UTF-8 source text to Text.
inline Text T(std::string_view utf8) { return fromUtf8(utf8); }

}  // namespace velmora
