// The one error type of velmora-migrate: a source that cannot be read as an
// Access database, a target that refuses a statement, an interrupted run.
#pragma once

#include <cstdint>
#include <string>

#include "base/OperationError.h"

namespace velmora::migrate {

namespace migrate_errnum {
constexpr std::int32_t kCannotOpen = 2001;       // missing or unreadable file
constexpr std::int32_t kNotAccess = 2002;        // no Jet/ACE header
constexpr std::int32_t kTruncated = 2003;        // shorter than its pages say
constexpr std::int32_t kEncrypted = 2004;        // pages unreadable without a password
constexpr std::int32_t kDamaged = 2005;          // a table reads short or its rows are cut
constexpr std::int32_t kTargetFailed = 2006;     // the target refused a statement
constexpr std::int32_t kCannotWrite = 2007;      // the target file cannot be made or renamed
constexpr std::int32_t kInterrupted = 2008;      // SIGINT during the run
constexpr std::int32_t kUnknownTable = 2009;     // --tables names a table the source lacks
}  // namespace migrate_errnum

class MigrateError : public OperationError {
 public:
  MigrateError(std::int32_t number, const std::string& descriptionUtf8)
      : OperationError(number, u"velmora-migrate", fromUtf8(descriptionUtf8)) {}
};

}  // namespace velmora::migrate
