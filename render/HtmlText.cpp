/*
 * Drops control characters, converts to UTF-8, then replaces the reserved characters in one pass.
 */
#include "render/HtmlText.h"

#include "render/PlainText.h"

namespace velmora::render {

std::string HtmlEscaped(TextView text) {
  const std::string utf8 = toUtf8(WithoutControlCharacters(text));
  std::string out;
  out.reserve(utf8.size());
  // Testing single bytes is enough: every byte of a multi-byte UTF-8 character is 0x80 or above.
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace velmora::render
