// The error a failed operation reports: number, source and description.
//
// Each layer throws its own subclass (TextError here, DesignerError in the
// designer, ...) so a caller can tell where a failure came from, while the
// conversion driver catches OperationError and logs its three parts.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "Text.h"

namespace velmora {

// Error numbers in the usual Basic numbering, shared by the text layer and
// the collections.
namespace errnum {
constexpr std::int32_t kInvalidArgument = 5;   // "Invalid procedure call or argument"
constexpr std::int32_t kOverflow = 6;          // "Overflow"
constexpr std::int32_t kSubscriptOutOfRange = 9;
constexpr std::int32_t kTypeMismatch = 13;
constexpr std::int32_t kFileNotFound = 53;
constexpr std::int32_t kPermissionDenied = 70;
constexpr std::int32_t kPathNotFound = 76;
constexpr std::int32_t kDuplicateKey = 457;    // "This key is already associated ..."
}  // namespace errnum

class OperationError : public std::exception {
 public:
  OperationError(std::int32_t number, Text source, Text description);

  std::int32_t number() const noexcept { return number_; }
  const Text& source() const noexcept { return source_; }
  const Text& description() const noexcept { return description_; }

  // UTF-8 form of the description, for std::exception users.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::int32_t number_;
  Text source_;
  Text description_;
  std::string what_;
};

// Failures of the text and SQL layer (scanners, collections, clause cutting).
class TextError : public OperationError {
 public:
  TextError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora", std::move(description)) {}
};

[[noreturn]] void throwInvalidArgument(TextView what);
[[noreturn]] void throwOverflow(TextView what);

}  // namespace velmora
