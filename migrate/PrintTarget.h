// The target of --print-sql: every statement written as text, values as
// literals of the chosen dialect, nothing run.
#pragma once

#include <memory>
#include <ostream>

#include "migrate/Target.h"

namespace velmora::migrate {

std::unique_ptr<Target> OpenPrintTarget(TargetKind kind, std::ostream& out);

}  // namespace velmora::migrate
