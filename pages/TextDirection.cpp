#include "pages/TextDirection.h"

namespace velmora::pages {

namespace {

bool isRightToLeftLetter(char16_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isArabicLetter(char16_t c) {
  return (c >= 0x0600 && c <= 0x06FF && !(c >= 0x0660 && c <= 0x0669) && !(c >= 0x06F0 && c <= 0x06F9)) ||
         (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Letters of a left-to-right script: Latin, Greek, Cyrillic, Armenian, and
// the scripts above Arabic's blocks (Indic, CJK, ...).
bool isLeftToRightLetter(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  if (c >= 0x00C0 && c <= 0x058F && c != 0x00D7 && c != 0x00F7) return true;
  return c >= 0x0900 && !isRightToLeftLetter(c) && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0xD800 && c <= 0xDFFF) &&
         !(c >= 0xFE00 && c <= 0xFE6F) && !(c >= 0xFF00 && c <= 0xFF20);
}

// Letters of the Arabic script that Persian writes and Arabic does not.
bool isPersianLetter(char16_t c) {
  return c == 0x067E || c == 0x0686 || c == 0x0698 || c == 0x06AF || c == 0x06A9 || c == 0x06CC;
}

}  // namespace

bool StartsRightToLeft(const Text& text) {
  for (const char16_t c : text) {
    if (isRightToLeftLetter(c) && !(c >= 0x0660 && c <= 0x0669) && !(c >= 0x06F0 && c <= 0x06F9)) return true;
    if (isLeftToRightLetter(c)) return false;
  }
  return false;
}

bool ReadsRightToLeft(const Text& text, int readingOrder) {
  if (readingOrder == 1) return false;
  if (readingOrder == 2) return true;
  return StartsRightToLeft(text);
}

Text ShapeNumerals(const Text& text, int numeralShapes) {
  if (numeralShapes != 1 && numeralShapes != 2) return text;
  bool persian = false;
  for (const char16_t c : text) persian = persian || isPersianLetter(c);
  const char16_t zero = persian ? 0x06F0 : 0x0660;
  Text shaped = text;
  bool afterArabic = false;
  for (char16_t& c : shaped) {
    if (c >= u'0' && c <= u'9') {
      if (numeralShapes == 2 || afterArabic) c = static_cast<char16_t>(zero + (c - u'0'));
    } else if (isArabicLetter(c)) {
      afterArabic = true;
    } else if (isLeftToRightLetter(c)) {
      afterArabic = false;
    }
  }
  return shaped;
}

}  // namespace velmora::pages
