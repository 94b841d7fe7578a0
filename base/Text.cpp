/*
 * Converts between UTF-16 text and UTF-8, UTF-16 or Windows-1252 bytes, and supplies the case
 * mapping and searches built on it. One checked decoder, decodeUtf8At, serves both decoding and
 * validation, so they agree on what valid UTF-8 is. decodeInputFile chooses among the decoders by
 * byte-order mark, then by trying strict UTF-8. Case mapping works one code unit at a time and
 * keeps lengths unchanged, so positions found in folded text also hold in the original. The
 * functions share constants only, no changing state.
 */
#include "Text.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when invalid.
std::size_t decodeUtf8At(std::string_view bytes, std::size_t i, char32_t& cp) {
  // The caller must pass i below bytes.size(). On a return of 0, cp may hold a partial value and
  // must not be used.
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  // The smallest code point that needs this length; a smaller result means an overlong form.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2; cp = b0 & 0x1F; min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3; cp = b0 & 0x0F; min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4; cp = b0 & 0x07; min = 0x10000;
  } else {
    // A continuation byte in lead position, or a lead byte of 0xF8 and above.
    return 0;
  }
  if (i + len > bytes.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // E2 82 AC builds 0x2, 0x82, then 0x20AC and passes; C0 80 builds 0, below its minimum of 0x80,
  // and is refused, as are surrogates and values past U+10FFFF.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Decodes bytes as UTF-8 into out (replacing its contents). An invalid
// sequence becomes U+FFFD when lenient; otherwise decoding stops there and
// false is returned. Runs of ASCII are copied without decoding.
bool decodeUtf8Into(std::string_view bytes, Text& out, bool lenient) {
  out.resize(bytes.size());  // never more code units than bytes
  char16_t* const begin = out.data();
  char16_t* o = begin;
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    // Sixteen ASCII bytes at a time, widened with zeros.
    const __m128i zero = _mm_setzero_si128();
    // o has never advanced further than i, so sixteen units written at o stay inside the n units
    // reserved above.
    while (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      if (_mm_movemask_epi8(v) != 0) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
      o += 16;
      i += 16;
    }
#endif
    // Eight ASCII bytes at a time: layouts are nearly all ASCII.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      // Tests the top bit of each of the eight bytes, so the machine's byte order makes no
      // difference.
      if ((word & 0x8080808080808080ull) != 0) break;
      for (std::size_t k = 0; k < 8; ++k) o[k] = static_cast<unsigned char>(bytes[i + k]);
      o += 8;
      i += 8;
    }
    if (i == n) break;
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      *o++ = b;
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = decodeUtf8At(bytes, i, cp);
    if (len == 0) {
      // out is left at full size and partly filled here, so the caller must discard it.
      if (!lenient) return false;
      *o++ = kReplacement;
      // Skips one byte only, so decoding resumes at the next possible lead byte; a cut-off E2 82
      // at the end yields two U+FFFD.
      ++i;
    } else if (cp < 0x10000) {
      *o++ = static_cast<char16_t>(cp);
      i += len;
    } else {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and lower
      // ten bits DE00.
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      i += len;
    }
  }
  out.resize(static_cast<std::size_t>(o - begin));
  return true;
}

// Windows-1252 code points for bytes 0x80-0x9F; 0 marks an undefined byte,
// which is passed through as the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// An odd last byte is dropped, and surrogates are copied without checking that they pair up.
Text fromUtf16Bytes(std::string_view bytes, bool bigEndian) {
  Text out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  return out;
}

}  // namespace

void appendUtf8(std::string& out, TextView text) {
  // Room for the longest encoding (3 bytes a code unit), trimmed at the end.
  const std::size_t start = out.size();
  // Writing starts after what out already holds, and the raw pointers are taken only after this
  // resize, which may move the buffer.
  out.resize(start + 3 * text.size());
  char* const base = out.data();
  char* o = base + start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      *o++ = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins the pair and skips its second half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {  // a surrogate pair: 4 bytes for 2 code units
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(o - base));
}

std::string toUtf8(TextView text) {
  std::string out;
  out.reserve(text.size());
  appendUtf8(out, text);
  return out;
}

Text fromUtf8(std::string_view bytes) {
  Text out;
  // The result can be ignored: lenient decoding never returns false.
  decodeUtf8Into(bytes, out, true);
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8At(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

Text fromWindows1252(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // Byte 0x81 has a 0 entry and becomes U+0081; bytes outside 0x80-0x9F keep their value as the
    // code unit.
    if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0) {
      out.push_back(kCp1252High[b - 0x80]);
    } else {
      out.push_back(b);
    }
  }
  return out;
}

Text decodeInputFile(std::string_view bytes) {
  // After this mark the bytes are taken as UTF-8 even where invalid: bad sequences become U+FFFD,
  // with no fallback to Windows-1252.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return fromUtf8(bytes.substr(3));
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return fromUtf16Bytes(bytes.substr(2), false);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return fromUtf16Bytes(bytes.substr(2), true);
  Text text;
  // One invalid sequence anywhere sends the whole file to Windows-1252, decoded again from the
  // first byte.
  if (decodeUtf8Into(bytes, text, false)) return text;
  return fromWindows1252(bytes);
}

char16_t detail::foldCaseBeyondAscii(char16_t c) {
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c == 0x178) return 0xFF;
  // Capitals are even here and the small letter follows: 0x100 becomes 0x101. In the next two
  // ranges capitals are odd, so 0x139 becomes 0x13A.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<char16_t>(c | 1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

// Mirrors the ranges of foldCaseBeyondAscii; a range changed in one needs the same change in the
// other.
char16_t upperCase(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<char16_t>(c & ~1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return (c & 1) ? c : static_cast<char16_t>(c - 1);
  // Final sigma, 0x3C2, stays as is because 32 below it lies no letter; foldCase leaves it alone
  // too, so it does not match capital sigma.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<char16_t>(c - 32);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
  return c;
}

Text upperCase(TextView text) {
  Text out(text);
  for (auto& c : out) c = upperCase(c);
  return out;
}

Text foldCase(TextView text) {
  Text out(text);
  for (auto& c : out) c = foldCase(c);
  return out;
}

bool startsWithIgnoreCase(TextView text, TextView prefix) {
  return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithIgnoreCase(TextView text, TextView suffix) {
  // The size test must come first, or the subtraction below would wrap around for a suffix longer
  // than the text.
  return text.size() >= suffix.size() &&
         equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t findIgnoreCase(TextView haystack, TextView needle, std::size_t from) {
  if (needle.empty()) return from <= haystack.size() ? from : TextView::npos;
  // Keeps the subtraction for last from wrapping. A from beyond last skips the loop and gives
  // npos.
  if (needle.size() > haystack.size()) return TextView::npos;
  const char16_t first = foldCase(needle[0]);
  const std::size_t last = haystack.size() - needle.size();
  for (std::size_t i = from; i <= last; ++i) {
    // Comparing the first letter, folded once beforehand, passes over most positions cheaply.
    if (foldCase(haystack[i]) != first) continue;
    std::size_t k = 1;
    while (k < needle.size() && foldCase(haystack[i + k]) == foldCase(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return TextView::npos;
}

std::size_t findExact(TextView haystack, TextView needle, std::size_t from) {
  return haystack.find(needle, from);
}

Text trimSpaces(TextView text) {
  // For a text of spaces only, b reaches e and the result is empty; tabs are kept.
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  return Text(text.substr(b, e - b));
}

}  // namespace velmora
