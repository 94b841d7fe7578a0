// Access's PARAMETERS declaration, which may open a saved query or a record
// source: "PARAMETERS [Start date] DateTime, [Region] Text ( 255 ); SELECT ...".
#pragma once

#include <vector>

#include "base/Text.h"

namespace velmora::sqlgate {

struct DeclaredParameter {
  Text name;  // without brackets
  Text type;  // Access's type as written, spaces trimmed ("DateTime", "Text ( 255 )"); may be empty
};

// The statement after a leading PARAMETERS declaration (the whole text when
// it has none); declared receives each declared parameter in order. Throws
// SqlGateError kSyntax for a declaration without its closing ';' or with an
// item that names no parameter.
TextView SplitParametersDeclaration(TextView statement, std::vector<DeclaredParameter>& declared);

}  // namespace velmora::sqlgate
