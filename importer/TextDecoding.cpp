#include "importer/TextDecoding.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "importer/ImportError.h"
#include "base/Text.h"

namespace velmora::importer {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) {
    throw ImportError(import_errnum::kBadEncoding,
                      "the file starts with a UTF-16 byte-order mark but has an odd number of bytes (truncated?)");
  }
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

struct IconvCloser {
  void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

std::unique_ptr<void, IconvCloser> OpenConverter(const std::string& name) {
  iconv_t handle = iconv_open("UTF-8", name.c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::unique_ptr<void, IconvCloser>(handle);
}

std::string FromCodePage(std::string_view bytes, const std::string& name) {
  auto converter = OpenConverter(name);
  if (!converter) throw ImportError(import_errnum::kUnknownCodePage, "unknown code page: " + name);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(static_cast<iconv_t>(converter.get()), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (done == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // A byte the code page leaves undefined (0x81 in Windows-1252): keep
      // going with the replacement character rather than losing the file.
      AppendUtf8(out, 0xFFFD);
      ++in;
      --inLeft;
    }
  }
  return out;
}

// Access writes text: tabs, line ends and printable characters. NUL and the
// other C0 controls mean the bytes are something else.
void RefuseBinary(const std::string& text) {
  std::size_t line = 1;
  for (unsigned char c : text) {
    if (c == '\n') ++line;
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", c);
      throw ImportError(import_errnum::kBadEncoding,
                        "line " + std::to_string(line) + ": binary data (control byte " + code + "), not a text export");
    }
  }
}

// UTF-16LE text that lost its byte-order mark: "Version =" and the like, every
// second byte zero.
bool LooksLikeUtf16Le(std::string_view bytes) {
  if (bytes.size() < 16 || bytes.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < 16; i += 2) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (bytes[i + 1] != '\0' || c < 0x09 || c >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string CodePageName(const std::string& codePage) {
  std::string name = codePage;
  bool digits = !name.empty();
  for (char c : name) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  if (digits) {
    name = "WINDOWS-" + name;
  } else if (name.size() > 2 && (name[0] == 'c' || name[0] == 'C') && (name[1] == 'p' || name[1] == 'P') &&
             std::isdigit(static_cast<unsigned char>(name[2]))) {
    name = "CP" + name.substr(2);
  }
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!OpenConverter(name)) throw ImportError(import_errnum::kUnknownCodePage, "unknown code page: " + codePage);
  return name;
}

DecodedText DecodeExport(std::string_view bytes, const std::string& codePage) {
  DecodedText result;
  const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  if (starts("\xFF\xFE")) {
    result.utf8 = FromUtf16(bytes.substr(2), false);
    result.encoding = "UTF-16LE";
  } else if (starts("\xFE\xFF")) {
    result.utf8 = FromUtf16(bytes.substr(2), true);
    result.encoding = "UTF-16BE";
  } else if (starts("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
    result.utf8 = isValidUtf8(bytes) ? std::string(bytes) : toUtf8(fromUtf8(bytes));
    result.encoding = "UTF-8";
  } else if (LooksLikeUtf16Le(bytes)) {
    result.utf8 = FromUtf16(bytes, false);
    result.encoding = "UTF-16LE";
  } else if (isValidUtf8(bytes)) {
    result.utf8 = std::string(bytes);
    result.encoding = "UTF-8";
  } else {
    const std::string name = CodePageName(codePage);
    result.utf8 = FromCodePage(bytes, name);
    result.encoding = name;
  }
  RefuseBinary(result.utf8);
  return result;
}

}  // namespace velmora::importer
