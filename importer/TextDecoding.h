// Turning the bytes of an export into UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace velmora::importer {

struct DecodedText {
  std::string utf8;      // the text, without any byte-order mark
  std::string encoding;  // "UTF-16LE", "UTF-8" or the code page used, for the summary
};

// Decodes an export: a byte-order mark decides (FF FE: UTF-16LE, FE FF:
// UTF-16BE, EF BB BF: UTF-8); without one, valid UTF-8 is UTF-8 and anything
// else is read in codePage (a name iconv knows, such as "WINDOWS-1252", or a
// bare number such as "1257"). Text holding NUL characters or other binary
// control bytes is refused (ImportError kBadEncoding): Access writes none.
DecodedText DecodeExport(std::string_view bytes, const std::string& codePage);

// The iconv name for a code page given as "1252", "cp1252" or "windows-1252";
// throws ImportError kUnknownCodePage when iconv does not know it.
std::string CodePageName(const std::string& codePage);

}  // namespace velmora::importer
