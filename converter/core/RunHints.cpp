/*
 * Turns failures into advice for the user, collected per report in the run's state and joined into
 * summary lines at the end. A designer error number is mapped to a kind, the kind to a text, and
 * the result is stored unless the report already has it covered. Order matters: a column hint is
 * held back only by hints stored before it, so failures to attach tables have to be noted first.
 */
#include "converter/core/RunHints.h"

#include <algorithm>

#include "converter/core/ConversionContext.h"
#include "designer/DesignerError.h"

namespace velmora {

std::optional<FailureHint> HintForDesignerError(std::int32_t number) {
  namespace e = designer::designer_errnum;
  switch (number) {
    case e::kDataSourceNotFound: return FailureHint::DataSourceMissing;
    case e::kLoginRefused: return FailureHint::LoginRefused;
    case e::kTableNotFound: return FailureHint::TableMissing;
    default: return std::nullopt;
  }
}

Text HintText(FailureHint kind, const Text& dataSource, const Text& name) {
  switch (kind) {
    case FailureHint::DataSourceMissing:
      return u"the ODBC data source " + dataSource +
             u" is not defined; add it to ~/.odbc.ini or /etc/odbc.ini (odbcinst -q -s lists the defined ones)";
    case FailureHint::LoginRefused:
      return u"the data source " + dataSource +
             u" refused the login; enter the user ID and password its server expects when the login is asked for";
    case FailureHint::TableMissing:
      return u"the data source " + dataSource + u" has no table or view named " + name +
             u"; an Access query becomes a view (velmora-migrate writes a database's queries as views)";
    case FailureHint::ColumnMissing:
      return u"the tables and views the report reads from the data source " + dataSource +
             u" have no column named " + name + u"; add it, or name the query's column so in its view";
    case FailureHint::TablesNotAttached:
      // The empty text is still stored by NoteFailureHint, because the kind alone blocks later
      // column hints.
      break;
  }
  return Text();
}

void NoteFailureHint(ConversionContext& ctx, FailureHint kind, const Text& dataSource, const Text& name) {
  std::vector<ReportHint>& hints = ctx.Run().hints;
  const Text& report = ctx.Report().reportName;
  Text text = HintText(kind, dataSource, name);
  // After TableMissing for Sales, a ColumnMissing for Sales counts as known and is dropped, while
  // a second TableMissing naming another table has a different text and is added.
  const bool known = std::any_of(hints.begin(), hints.end(), [&](const ReportHint& h) {
    return h.reportName == report &&
           (h.text == text || (kind == FailureHint::ColumnMissing && h.kind != FailureHint::ColumnMissing));
  });
  // The text is moved only after the search has compared it.
  if (!known) hints.push_back({report, kind, std::move(text)});
}

Text HintLines(const std::vector<ReportHint>& hints) {
  Text lines;
  for (const ReportHint& hint : hints)
    if (!hint.text.empty()) lines += u"\r\n  " + hint.reportName + u": " + hint.text;
  return lines;
}

}  // namespace velmora
