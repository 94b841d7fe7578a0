// A SQLite file written with libsqlite3: into a temporary file in the same
// folder, renamed over the target only by Finish, so a failed or
// interrupted run leaves whatever file was there before as it was.
#pragma once

#include <memory>
#include <string>

#include "migrate/Target.h"

namespace velmora::migrate {

// Starts a new database for path (any existing file is replaced at
// Finish). keepExisting: start from a copy of the existing file instead
// (adding data to tables made before). Throws MigrateError kCannotWrite.
std::unique_ptr<Target> OpenSqliteTarget(const std::string& path, bool keepExisting);

}  // namespace velmora::migrate
