#include "converter/driver/LineReader.h"

#include "converter/driver/DriverError.h"

namespace velmora {

TextView LineReader::NextLine() {
  if (AtEnd()) throw DriverError(62, u"Input past end of file");
  const char16_t* const data = content_.data();
  const std::size_t size = content_.size();
  std::size_t end = position_;
  while (end < size && data[end] != u'\r' && data[end] != u'\n') ++end;
  const TextView line(data + position_, end - position_);
  const bool crLf = end + 1 < size && data[end] == u'\r' && data[end + 1] == u'\n';
  position_ = end + (crLf ? 2 : 1);
  return line;
}

Text LineReader::ReadLine() { return Text(NextLine()); }

}  // namespace velmora
