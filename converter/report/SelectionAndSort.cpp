#include "converter/report/SelectionAndSort.h"

#include "converter/core/FailureSteps.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/FormulaTranslation.h"

namespace velmora {

namespace {

Text TrimmedProperty(const PropertySet& properties, TextView name) {
  const Text* value = properties.find(name);
  return value == nullptr ? Text() : trimSpaces(*value);
}

designer::DesignerReport& ReportOrFail(ConversionContext& ctx) {
  if (!ctx.Report().currentReport) {
    throw OperationError(91, u"Velmora", u"Object variable or With block variable not set");
  }
  return *ctx.Report().currentReport;
}

SortItem ParseSortItem(TextView written) {
  // An item after ", " starts with a blank; without trimming, its "DESC"
  // would be read as part of the field name and the item lost.
  Text item = trimSpaces(written);
  SortItem sort{Text(), designer::kAscending};
  const std::size_t space = item.find(u' ');
  if (space != Text::npos && space >= 1) {
    if (equalsIgnoreCase(TextView(item).substr(space + 1), u"DESC")) {
      sort.direction = designer::kDescending;
    }
    item.resize(space + 1);
  }
  Text table;
  SplitTableField(item, table, sort.field);
  sort.field = trimSpaces(sort.field);
  return sort;
}

}  // namespace

std::vector<SortItem> ParseSortFields(TextView sortFields) {
  std::vector<SortItem> items;
  std::size_t start = 0;
  while (start <= sortFields.size()) {
    std::size_t comma = sortFields.find(u',', start);
    if (comma == TextView::npos) comma = sortFields.size();
    RunSkippingFailure(
        [&] { items.push_back(ParseSortItem(sortFields.substr(start, comma - start))); });
    start = comma + 1;
  }
  return items;
}

void ApplySelectionAndSort(ConversionContext& ctx) {
  if (ctx.Report().reportProperties) {
    const Text sortFields = TrimmedProperty(*ctx.Report().reportProperties, u"RecordSortFields");
    Text filter = TrimmedProperty(*ctx.Report().reportProperties, u"RecordFilter");
    // The record source's own WHERE selects first; a filter narrows it.
    const Text& where = ctx.Report().recordSourceWhere;
    if (!where.empty()) filter = filter.empty() ? where : u"(" + where + u") AND (" + filter + u")";

    if (!filter.empty()) {
      RunSkippingFailure([&] { ReportOrFail(ctx).SetFormulaSyntax(0); });
      RunSkippingFailure([&] {
        designer::DesignerReport& report = ReportOrFail(ctx);
        report.SetRecordSelectionFormula(TranslateExpression(ctx, filter));
      });
    }

    if (!sortFields.empty()) {
      for (const SortItem& item : ParseSortFields(sortFields)) {
        RunSkippingFailure([&] {
          designer::DesignerReport& report = ReportOrFail(ctx);
          Text name = item.field;
          designer::Field* field = FindField(ctx, name, report);
          if (field == nullptr) {
            throw OperationError(5, u"Velmora", u"Sort field not found: " + name);
          }
          report.SortFields().Add(*field, item.direction);
        });
      }
    }
  }
  ctx.Report().reportProperties.reset();
}

}  // namespace velmora
