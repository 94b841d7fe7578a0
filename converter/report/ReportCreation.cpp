#include "converter/report/ReportCreation.h"

#include "converter/core/FailureSteps.h"
#include "converter/lookup/PropertyAccess.h"
#include "converter/report/RecordSource.h"
#include "converter/report/ReportSaving.h"
#include "converter/report/TableAttachment.h"
#include "base/NumberText.h"

namespace velmora {

namespace {

Text PropertyOrEmpty(const PropertySet& properties, TextView name) {
  const Text* value = properties.find(name);
  return value == nullptr ? Text() : *value;
}

// Sets one margin from its property; a missing or non-numeric value leaves
// the designer's margin as it is.
void SetMargin(const PropertySet& properties, TextView name,
               void (designer::DesignerReport::*setter)(std::int32_t),
               designer::DesignerReport* report) {
  const Text* value = properties.find(name);
  if (value == nullptr || report == nullptr) return;
  if (const std::optional<std::int32_t> twips = ToWholeNumber(*value)) (report->*setter)(*twips);
}

designer::DesignerReport& ReportOrFail(ConversionContext& ctx) {
  if (!ctx.Report().currentReport) {
    throw OperationError(91, u"Velmora", u"Object variable or With block variable not set");
  }
  return *ctx.Report().currentReport;
}

// The layout's label columns and the report settings that keep them
// (rpt::kReportIntegerSettings), each set only when the layout has it.
struct CopiedReportSetting {
  TextView property;
  std::string_view setting;
};
constexpr CopiedReportSetting kCopiedReportSettings[] = {
    {u"Columns", "columnCount"},          {u"ColumnWidth", "columnWidth"}, {u"ColumnHeight", "columnHeight"},
    {u"ColumnSpacing", "columnSpacing"}, {u"RowSpacing", "rowSpacing"},
};

void ApplyColumns(const ConversionContext& ctx, const PropertySet& properties, designer::DesignerReport* report) {
  if (report == nullptr) return;
  for (const CopiedReportSetting& copied : kCopiedReportSettings) {
    if (properties.find(copied.property) == nullptr) continue;
    RunSkippingFailure(
        [&] { report->SetReportSetting(copied.setting, ReadWholeNumber(ctx, properties, copied.property)); });
  }
  if (TextIs(ctx, properties, u"ColumnLayout", u"DownThenAcross"))
    RunSkippingFailure([&] { report->SetReportSetting("downThenAcross", 1); });
}

}  // namespace

int PaperOrientationCode(TextView value) {
  if (equalsIgnoreCase(value, u"Portrait")) return 1;
  if (equalsIgnoreCase(value, u"Landscape")) return 2;
  return 0;
}

void CreateCrReport(ConversionContext& ctx, const Text& reportName, const PropertySet& properties) {
  SaveCrReport(ctx);

  std::unique_ptr<designer::DesignerReport> report;
  RunSkippingFailure([&] {
    if (!ctx.Run().designerApplication) {
      throw OperationError(91, u"Velmora", u"Object variable or With block variable not set");
    }
    report = ctx.Run().designerApplication->NewReport();
  });
  LogStatus(ctx, u"Creating Report " + reportName + u"...");

  ReportState& state = ctx.Report();
  state.currentReport = std::move(report);
  state.reportName = reportName;
  state.reportProperties = properties;

  state.currentTable.clear();
  state.columnMap.clear();
  RecordSourcePlan plan = AnalyseRecordSource(ctx, PropertyOrEmpty(properties, u"RecordSource"));
  const Text dsn = DataSourceName(PropertyOrEmpty(properties, u"DataSource"));
  KeepWholeWhenTheWhereAsks(ctx, plan, PropertyOrEmpty(properties, u"RecordSource"), dsn);
  state.currentTable = plan.singleTable;
  state.recordSourceWhere = plan.whereReading.where;

  RunSkippingFailure([&] {
    designer::DesignerReport& current = ReportOrFail(ctx);
    const Text orientation = GetProperty(ctx, properties, u"PaperOrientation");
    current.SetPaperOrientation(0);
    const int code = PaperOrientationCode(orientation);
    if (code != 0) current.SetPaperOrientation(code);
  });
  // The sheet the report asks for (portrait, twips), when the layout names one.
  if (!GetProperty(ctx, properties, u"PaperWidth").empty() && !GetProperty(ctx, properties, u"PaperHeight").empty()) {
    RunSkippingFailure([&] {
      ReportOrFail(ctx).SetPaperSize(ReadWholeNumber(ctx, properties, u"PaperWidth"),
                                     ReadWholeNumber(ctx, properties, u"PaperHeight"));
    });
  }

  using R = designer::DesignerReport;
  RunSkippingFailure([&] { SetMargin(properties, u"LeftMargin", &R::SetLeftMargin, state.currentReport.get()); });
  RunSkippingFailure([&] { SetMargin(properties, u"TopMargin", &R::SetTopMargin, state.currentReport.get()); });
  RunSkippingFailure([&] { SetMargin(properties, u"RightMargin", &R::SetRightMargin, state.currentReport.get()); });
  RunSkippingFailure([&] { SetMargin(properties, u"BottomMargin", &R::SetBottomMargin, state.currentReport.get()); });

  ApplyColumns(ctx, properties, state.currentReport.get());

  state.formulaCounter = 1;
  state.formulaMap.clear();
  state.controlQueue.clear();

  RunSkippingFailure([&] { ReportOrFail(ctx).SetReportTitle(reportName); });
  RunSkippingFailure([&] { ReportOrFail(ctx).SetFormulaSyntax(1); });

  state.dataSource = dsn;
  AttachAndLinkTables(ctx, plan, dsn);
}

}  // namespace velmora
