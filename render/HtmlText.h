// Text written into HTML: UTF-8 with the characters markup reserves escaped.
#pragma once

#include <string>

#include "base/Text.h"

namespace velmora::render {

// text as HTML character data or a quoted attribute value: & < > " ' as
// entities, control characters other than tab and line feed dropped.
std::string HtmlEscaped(TextView text);

}  // namespace velmora::render
