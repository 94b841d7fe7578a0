// Text the data and web outputs write, where control characters have no
// place (a sheet's cell, a web page).
#pragma once

#include "base/Text.h"

namespace velmora::render {

// text without its control characters, tab and line feed kept.
inline Text WithoutControlCharacters(TextView text) {
  Text kept;
  kept.reserve(text.size());
  for (char16_t c : text)
    if (c >= 0x20 || c == u'\t' || c == u'\n') kept.push_back(c);
  return kept;
}

}  // namespace velmora::render
