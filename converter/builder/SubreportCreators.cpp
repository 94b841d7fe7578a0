// Subreports (CreateCrSubReport) and page breaks (CreateCrPageBreak).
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

// Links the main report's LinkMasterFields (a database field) to the
// subreport's LinkChildFields, a field of this subreport object's own
// embedded report (several objects may show the same report file; each is
// linked through its own). Any step that fails leaves the link unmade.
void linkSubreport(ConversionContext& ctx, const PropertySet& properties,
                   designer::DesignerReport& report, designer::SubreportObject& subreport) {
  RunSkippingFailure([&] {
    Text master = GetProperty(ctx, properties, u"LinkMasterFields");
    const Text child = GetProperty(ctx, properties, u"LinkChildFields");
    if (master.empty() || child.empty()) return;  // an unlinked subreport
    auto* mainField = dynamic_cast<designer::DatabaseField*>(FindField(ctx, master, report));
    if (mainField == nullptr) return;
    const designer::DatabaseField* childField = FindEmbeddedDatabaseField(child, subreport);
    if (childField == nullptr) return;
    subreport.Links().Add(*mainField, *childField);
  });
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

void CreateCrPageBreak(ConversionContext& /*ctx*/, const PropertySet& /*properties*/,
                       designer::DesignerReport* /*report*/,
                       designer::DesignerSection* /*section*/) {}

}  // namespace velmora
