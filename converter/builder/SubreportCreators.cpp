// Subreports (CreateCrSubReport) and page breaks (CreateCrPageBreak).
#include <algorithm>
#include <vector>

#include "converter/builder/AppearanceSteps.h"
#include "converter/builder/ControlCreators.h"
#include "converter/builder/CreatorFrame.h"
#include "converter/core/BackgroundSaves.h"
#include "converter/lookup/BuilderError.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/PropertyAccess.h"
#include "base/TextScan.h"

namespace velmora {

namespace {

struct SourceObject {
  Text kind;  // empty for a bare name
  Text name;
};

// "Report.rptLines" -> kind Report, name rptLines. A text without a "." after
// its first character is a bare name.
SourceObject splitSourceObject(const Text& text) {
  const std::size_t dot = text.find(u'.', 1);
  if (text.empty() || dot == Text::npos) return SourceObject{Text(), text};
  return SourceObject{text.substr(0, dot), text.substr(dot + 1)};
}

// The fields of a LinkMasterFields or LinkChildFields list: items between
// ";", blanks around them and one bracket pair removed ("[ID]; [startdate]").
std::vector<Text> linkFieldList(const Text& list) {
  std::vector<Text> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(list.find(u';', start), list.size());
    Text item = trimSpaces(TextView(list).substr(start, end - start));
    if (item.size() >= 2 && item.front() == u'[' && item.back() == u']') item = item.substr(1, item.size() - 2);
    fields.push_back(std::move(item));
    if (end == list.size()) return fields;
    start = end + 1;
  }
}

// Links the main report's LinkMasterFields (database fields) to the
// subreport's LinkChildFields, pair by pair in list order, each child field
// one of this subreport object's own embedded report (several objects may
// show the same report file; each is linked through its own). A pair that
// cannot be made (a field not found, a list longer than the other) logs an
// error line: the subreport is not linked on it and shows the records of
// every value of that field, where Access shows only the master record's.
void linkSubreport(ConversionContext& ctx, const PropertySet& properties,
                   designer::DesignerReport& report, designer::SubreportObject& subreport) {
  const Text masterList = GetProperty(ctx, properties, u"LinkMasterFields");
  const Text childList = GetProperty(ctx, properties, u"LinkChildFields");
  if (masterList.empty() || childList.empty()) return;  // an unlinked subreport
  const Text operation =
      u"CreateCrSubReport( LinkMasterFields=" + masterList + u" LinkChildFields=" + childList + u" )";
  const auto logUnlinked = [&](const Text& why) {
    LogReportObjectError(ctx, why + u"; the subreport is not linked on it", operation,
                         RawObjectName(properties));
  };
  const std::vector<Text> masters = linkFieldList(masterList);
  const std::vector<Text> children = linkFieldList(childList);
  for (std::size_t i = 0; i < std::max(masters.size(), children.size()); ++i) {
    if (i >= masters.size()) {
      logUnlinked(u"link field " + children[i] + u" has no master field in LinkMasterFields");
      continue;
    }
    if (i >= children.size()) {
      logUnlinked(u"link field " + masters[i] + u" has no child field in LinkChildFields");
      continue;
    }
    try {
      Text master = masters[i];
      auto* mainField = dynamic_cast<designer::DatabaseField*>(FindField(ctx, master, report));
      if (mainField == nullptr) {
        logUnlinked(u"link field not found: " + masters[i] + u" (LinkMasterFields, in the main report's tables)");
        continue;
      }
      const designer::DatabaseField* childField = FindEmbeddedDatabaseField(children[i], subreport);
      if (childField == nullptr) {
        logUnlinked(u"link field not found: " + children[i] + u" (LinkChildFields, in the tables of " +
                    subreport.SubreportName() + u")");
        continue;
      }
      subreport.Links().Add(*mainField, *childField);
    } catch (const std::exception& failure) {
      logUnlinked(u"link " + masters[i] + u" = " + children[i] + u" refused: " + FailureDescription(failure));
    }
  }
}

}  // namespace

void CreateCrSubReport(ConversionContext& ctx, const PropertySet& properties,
                       designer::DesignerReport* report, designer::DesignerSection* section) {
  designer::SubreportObject* subreport = nullptr;
  Position read;
  try {
    read = GetPosition(ctx, properties);
    const SourceObject source = splitSourceObject(GetProperty(ctx, properties, u"SourceObject"));
    if (!source.kind.empty() && !equalsIgnoreCase(source.kind, u"Report")) {
      LogStatus(ctx, u"  warning: subobject of type '" + source.kind +
                         u"' not supported in report " + ctx.reportName);
      return;
    }
    if (source.name.empty()) {
      throw BuilderError(builder_errnum::kFileNotFound,
                         u"File not found: the subreport names no report");
    }
    // The embedded report was saved under its safe name in the output folder.
    const Text file = ctx.outputFolder + MakeSafeName(source.name) + u".rpt";
    // A subreport converted just before may still be being saved.
    WaitForQueuedSave(ctx, file);
    subreport = &RequireSection(section).AddSubreportObject(file, read.left, read.top);
  } catch (const std::exception& failure) {
    LogCreationFailure(ctx, failure, u"CreateCrSubReport", properties);
    return;
  }
  ApplyName(ctx, properties, *subreport);
  ApplySuppression(ctx, properties, *subreport);
  RunSkippingFailure([&] { subreport->SetWidth(read.width); });
  RunSkippingFailure([&] { subreport->SetHeight(read.height); });
  ApplyBorder(ctx, properties, *subreport, read, SizeCorrection::kNone);
  ApplyEffect(ctx, properties, *subreport, read, SizeCorrection::kApply);
  RunSkippingFailure([&] { subreport->SetCanGrow(ReadTruthValue(ctx, properties, u"CanGrow")); });
  if (report != nullptr) linkSubreport(ctx, properties, *report, *subreport);
}

void CreateCrPageBreak(ConversionContext& ctx, const PropertySet& properties,
                       designer::DesignerReport* /*report*/, designer::DesignerSection* section) {
  if (section == nullptr) return;
  RunSkippingFailure([&] { section->AddPageBreak(GetPosition(ctx, properties).top); });
}

}  // namespace velmora
