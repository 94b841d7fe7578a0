#include "converter/driver/LineReader.h"

#include <cstdint>
#include <cstring>

#include "converter/driver/DriverError.h"

namespace velmora {

TextView LineReader::NextLine() {
  if (AtEnd()) throw DriverError(62, u"Input past end of file");
  const char16_t* const data = content_.data();
  const std::size_t size = content_.size();
  std::size_t end = position_;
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

}  // namespace velmora
