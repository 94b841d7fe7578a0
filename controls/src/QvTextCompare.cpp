#include "QvMultiColumn/QvTextCompare.h"

namespace velmora {

bool SameTextIgnoringCase(QStringView a, QStringView b) {
  // Simple case folding maps each character to one of the same length, so
  // texts of different lengths never compare equal.
  if (a.size() != b.size()) return false;
  const char16_t* p = a.utf16();
  const char16_t* q = b.utf16();
  const qsizetype n = a.size();
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = p[i], y = q[i];
    if (x == y) continue;
    if (x < 128 && y < 128) {
      // ASCII letters fold only to ASCII letters.
      if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
      if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
      if (x != y) return false;
      continue;
    }
    // Beyond ASCII (where for instance the Kelvin sign folds to 'k'): the
    // general comparison from here on.
    return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive) == 0;
  }
  return true;
}

}  // namespace velmora
