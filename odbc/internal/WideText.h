// Texts to and from the driver manager's UTF-16 buffers (SQLWCHAR).
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <vector>

#include "base/Text.h"

namespace velmora::odbc::internal {

using WideBuffer = std::vector<SQLWCHAR>;

// A NUL-terminated copy of text, padded with zeros to at least minimumUnits.
// When it converts texts for a driver, unixODBC hands iconv an input length
// of several bytes per character, at times taken from a neighbouring
// argument, and so reads past the terminating zero of a buffer of the text's
// own size.
inline WideBuffer ToWide(TextView text, std::size_t minimumUnits = 0) {
  WideBuffer out(text.begin(), text.end());
  out.resize(std::max(text.size() * 4 + 64, minimumUnits), 0);
  return out;
}

// Overwrites every element of buffer with zero through a volatile pointer,
// so the compiler cannot drop the stores as dead before the memory is freed.
template <class Container>
void Wipe(Container& buffer) {
  using Element = typename Container::value_type;
  volatile Element* p = buffer.data();
  for (std::size_t i = 0; i < buffer.size(); ++i) p[i] = Element{};
}

inline Text FromWide(const SQLWCHAR* data, std::size_t length) { return Text(data, data + length); }

// A text SQLGetInfo reports for connection, at most maxUnits long ("" when
// the driver has none).
inline Text InfoText(SQLHDBC connection, SQLUSMALLINT what, std::size_t maxUnits) {
  std::vector<SQLWCHAR> buffer(maxUnits + 1, 0);
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(connection, what, buffer.data(),
                                 static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &length)) ||
      length <= 0)
    return Text();
  return FromWide(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(length) / sizeof(SQLWCHAR), maxUnits));
}

}  // namespace velmora::odbc::internal
