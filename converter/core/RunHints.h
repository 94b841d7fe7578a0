// What a user on Linux can do about the failures a run logged: one hint per
// failed report and failure, which the console prints after the run's
// summary line. The log keeps its own lines; the hints are only added there.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Text.h"

namespace velmora {

struct ConversionContext;

// The failures a hint is known for. TablesNotAttached stands for any other
// failure to attach a report's tables: it has no text and is never shown,
// but keeps the report's column hints away as the others do.
enum class FailureHint { DataSourceMissing, LoginRefused, TableMissing, ColumnMissing, TablesNotAttached };

struct ReportHint {
  Text reportName;
  FailureHint kind;
  Text text;  // what the user can do, naming the data source and the table or column
};

// The hint for a failure the designer reported with that error number, or
// nullopt. The designer's numbers for a missing data source, a refused
// login and a missing table carry the ODBC layer's classification of the
// failure (odbc::FailureKind), so no message text is read. A missing column
// is the converter's own finding (a control's field in none of the tables).
std::optional<FailureHint> HintForDesignerError(std::int32_t number);

// The hint's text: dataSource is the ODBC data source, name the missing
// table or column (unused for the data source and the login).
Text HintText(FailureHint kind, const Text& dataSource, const Text& name);

// Notes the hint for the report being converted (ctx.Report().reportName)
// in ctx.Run().hints. A report gets each text once, and no column hint
// after a hint on its data source, login or tables: its columns are then
// missing because its tables are.
void NoteFailureHint(ConversionContext& ctx, FailureHint kind, const Text& dataSource, const Text& name);

// The lines the summary adds, each "  " + report + ": " + hint, each after
// a CR LF; empty without hints (those without text are left out).
Text HintLines(const std::vector<ReportHint>& hints);

}  // namespace velmora
