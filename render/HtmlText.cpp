#include "render/HtmlText.h"

namespace velmora::render {

std::string HtmlEscaped(TextView text) {
  Text kept;
  kept.reserve(text.size());
  for (char16_t c : text)
    if (c >= 0x20 || c == u'\t' || c == u'\n') kept.push_back(c);
  const std::string utf8 = toUtf8(kept);
  std::string out;
  out.reserve(utf8.size());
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
