#include "converter/driver/LineReader.h"

#include "converter/driver/DriverError.h"

namespace velmora {

Text LineReader::ReadLine() {
  if (AtEnd()) throw DriverError(62, u"Input past end of file");
  std::size_t end = content_.find_first_of(u"\r\n", position_);
  if (end == Text::npos) end = content_.size();
  Text line = content_.substr(position_, end - position_);
  const bool crLf = end + 1 < content_.size() && content_[end] == u'\r' && content_[end + 1] == u'\n';
  position_ = end + (crLf ? 2 : 1);
  return line;
}

}  // namespace velmora
