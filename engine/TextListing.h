// The text listing of a run: one line per object per section instance,
// stable and plain, for people and tests to read and diff.
//
//   report rptInvoice
//   RH #1
//     Text1 = Invoice
//   GH #1 [group 1]
//     Field3 = 10248
//   D #1
//     Field5 = Queso Cabrales
//     Subreport1:
//       report rptOrderLines
//       ...
//   end rptInvoice: 3 records
//
// Lines and boxes are listed as "Line1 (line)", pictures "Picture1 (picture)".
// Objects are listed in the section's object order; subreports in place,
// indented by two spaces per level. Suppressed sections carry
// "(suppressed)" after their name. Text values are written whole; a line
// break inside a value is written as "\n", a backslash as "\\".
#pragma once

#include <ostream>

#include "engine/ReportRun.h"

namespace velmora::engine {

class TextListing : public RunSink {
 public:
  explicit TextListing(std::ostream& out) : out_(out) {}
  void BeginReport(const ReportStart& start) override;
  void BeginSection(const SectionInstance& section) override;
  void BeginSubreport(const SubreportStart& start) override;
  void EndReport(const ReportEnd& end) override;

 private:
  void indent(int depth);
  std::ostream& out_;
  int depth_ = 0;
  int subreportIndent_ = 0;
};

}  // namespace velmora::engine
