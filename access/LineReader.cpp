#include "access/LineReader.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "access/LayoutError.h"

namespace velmora::access {

TextView LineReader::NextLine() {
  if (AtEnd()) throw LayoutError(layout_errnum::kInputPastEnd, u"Input past end of file");
  const char16_t* const data = content_.data();
  const std::size_t size = content_.size();
  std::size_t end = position_;
#if defined(__SSE2__)
  // Eight code units at a time while none is below 14: a unit minus 13,
  // saturated at zero, is zero only for those.
  const __m128i thirteen = _mm_set1_epi16(13);
  const __m128i zero = _mm_setzero_si128();
  while (end + 8 <= size) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + end));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, thirteen), zero)) != 0) break;
    end += 8;
  }
#endif
  // Four code units at a time while none is below 14 (no \r or \n among
  // them); the word holding one is then looked at unit by unit.
  constexpr std::uint64_t kFourLows = 0x000E000E000E000Eull;
  constexpr std::uint64_t kFourHighs = 0x8000800080008000ull;
  while (end + 4 <= size) {
    std::uint64_t word;
    std::memcpy(&word, data + end, sizeof word);
    if (((word - kFourLows) & ~word & kFourHighs) != 0) break;
    end += 4;
  }
  while (end < size && data[end] != u'\r' && data[end] != u'\n') ++end;
  const TextView line(data + position_, end - position_);
  const bool crLf = end + 1 < size && data[end] == u'\r' && data[end + 1] == u'\n';
  position_ = end + (crLf ? 2 : 1);
  return line;
}

Text LineReader::ReadLine() { return Text(NextLine()); }

}  // namespace velmora::access
