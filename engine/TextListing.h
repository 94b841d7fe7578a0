// The text listing of a run: one line per object per section instance,
// stable and plain, for people and tests to read and diff.
//
//   report rptInvoice
//   RH
//     lblTitle = Invoice
//   GH #1
//     txtOrderID = 10248
//   D #1
//     subOrderLines (subreport)
//       report rptOrderLines
//       D #1
//         txtProductName = Queso Cabrales
//       end: 1 record
//   ...
//   end: 3 records
//
// A section line is the short name, with the record number for details
// and for group headers and footers (their group's first record), and
// "(suppressed)" for a section the report suppresses. Fields and text
// objects list "name = shown text"; lines, boxes, pictures and subreports
// "name (line)" and so on. A subreport's run follows its object, indented
// four spaces per level. A line break inside a value is written "\n", a
// backslash "\\".
#pragma once

#include <ostream>

#include "engine/ReportRun.h"

namespace velmora::engine {

class TextListing : public RunSink {
 public:
  explicit TextListing(std::ostream& out) : out_(out) {}
  void BeginReport(const ReportStart& start) override;
  void BeginSection(const SectionInstance& section) override;
  void EndReport(const ReportEnd& end) override;

 private:
  void indent(int depth);
  std::ostream& out_;
  int depth_ = 0;
};

}  // namespace velmora::engine
