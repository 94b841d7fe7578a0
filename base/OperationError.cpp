/*
 * Fills in an error's parts and throws the two ready-made TextErrors.
 */
#include "OperationError.h"

namespace velmora {

// what_ is converted from the member, since the parameter has been moved from; description_ must
// therefore stay declared before what_.
OperationError::OperationError(std::int32_t number, Text source, Text description)
    : number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      what_(toUtf8(description_)) {}

void throwInvalidArgument(TextView what) {
  Text d = u"Invalid procedure call or argument";
  if (!what.empty()) d += Text(u": ") + Text(what);
  throw TextError(errnum::kInvalidArgument, d);
}

void throwOverflow(TextView what) {
  Text d = u"Overflow";
  if (!what.empty()) d += Text(u": ") + Text(what);
  throw TextError(errnum::kOverflow, d);
}

}  // namespace velmora
