// Bracketed names and the scanners under them: the SQL rewrite of [names],
// bracket and quote removal, safe names, tokens and enclosed texts.
#include "fuzz/FuzzSupport.h"
#include "base/TextScan.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text text = decodeInputFile(fuzz::AsBytes(data, size));
  try {
    ConvertBracketedNames(text);
  } catch (const std::exception&) {
  }
  StripBrackets(text);
  MakeSafeName(text);
  try {
    Unquote(text);
  } catch (const std::exception&) {
  }
  try {
    std::int16_t p = 1;
    while (p > 0) NextToken(text, p, u" ,.[]\"");
    p = 1;
    while (p > 0) NextEnclosed(text, p, u"[", u"]");
    CountOccurrences(text, u"[");
    if (!text.empty()) ReplaceText(text, text.substr(0, 1), u"[x]");
  } catch (const std::exception&) {
  }
  return 0;
}
