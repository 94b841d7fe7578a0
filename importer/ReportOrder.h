// The order of the report list: every subreport before the reports that embed it.
#pragma once

#include <string>
#include <vector>

namespace velmora::importer {

struct ReportNode {
  std::string name;                     // the report's name
  std::vector<std::string> subreports;  // names of the reports it embeds
};

struct ReportOrder {
  std::vector<std::size_t> order;     // indexes into the nodes, subreports first
  std::vector<std::string> messages;  // each cycle met, and where it was broken
};

// The form under which report names are compared: ASCII letters in lower
// case, blanks and double quotes as "_" (as the importer writes names).
std::string ReportKey(const std::string& name);

// Orders the reports so that each comes after every imported report it
// embeds (names compare ignoring ASCII case), keeping the given order where
// nothing forces another. A cycle (A embeds B, B embeds A) is reported and
// broken at the embedding met last; embedded reports that are not among the
// nodes are ignored here.
ReportOrder OrderReports(const std::vector<ReportNode>& nodes);

}  // namespace velmora::importer
