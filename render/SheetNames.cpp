/*
 * Turns free text into worksheet names and cell text. Unique cleans the wanted name in a fixed
 * order, then tries numbered suffixes until the case-folded result is not in taken_, and records
 * it there, so what a name becomes depends on the calls made before it.
 */
#include "render/SheetNames.h"

#include "render/PlainText.h"

namespace velmora::render {

namespace {

constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxCellText = 32767;

bool isSurrogateLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The first count characters of text (a surrogate pair counts as one, as Excel counts).
Text firstCharacters(const Text& text, std::size_t count) {
  // Here i counts UTF-16 units and n characters, so a pair is not split: three surrogate pairs end
  // at i = 6.
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < count; ++n)
    i += isSurrogateLead(text[i]) && i + 1 < text.size() ? 2 : 1;
  return text.substr(0, i);
}

std::size_t characters(const Text& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) i += isSurrogateLead(text[i]) && i + 1 < text.size() ? 2 : 1;
  return n;
}

}  // namespace

std::string SheetNames::Unique(const Text& wanted) {
  Text name;
  for (char16_t c : wanted) {
    if (c < 0x20 || c == 0x7F) continue;
    const bool refused = c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\';
    name.push_back(refused ? u'_' : c);
  }
  name = trimSpaces(name);
  while (!name.empty() && name.front() == u'\'') name.erase(0, 1);
  // The cut can leave an apostrophe at the end, so trailing ones are removed only afterwards.
  name = firstCharacters(name, kMaxSheetName);
  while (!name.empty() && name.back() == u'\'') name.pop_back();
  if (name.empty()) name = u"Sheet";
  if (equalsIgnoreCase(name, u"History")) name += u"_";
  Text candidate = name;
  // After "Sales", a wanted "SALES" folds to a taken name and becomes "SALES (2)".
  for (int n = 2; taken_.count(foldCase(candidate)); ++n) {
    const Text suffix = u" (" + fromUtf8(std::to_string(n)) + u")";
    candidate = trimSpaces(firstCharacters(name, kMaxSheetName - characters(suffix))) + suffix;
  }
  taken_.insert(foldCase(candidate));
  return toUtf8(candidate);
}

std::string CellText(const Text& text) {
  Text kept = WithoutControlCharacters(text);
  if (characters(kept) > kMaxCellText) kept = firstCharacters(kept, kMaxCellText);
  return toUtf8(kept);
}

}  // namespace velmora::render
