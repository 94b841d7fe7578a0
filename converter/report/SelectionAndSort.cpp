#include "converter/report/SelectionAndSort.h"

#include "converter/core/FailureSteps.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/FilterTranslation.h"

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

// The end (exclusive) of the "[...]" opening at from, or the text's end.
std::size_t BracketEnd(TextView text, std::size_t from) {
  const std::size_t close = text.find(u']', from + 1);
  return close == TextView::npos ? text.size() : close + 1;
}

// Cuts a sort list at its commas outside brackets (a field may be named
// [Sales, Net]).
std::vector<TextView> SortListItems(TextView list) {
  std::vector<TextView> items;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= list.size();) {
    if (i < list.size() && list[i] == u'[') {
      i = BracketEnd(list, i);
      continue;
    }
    if (i == list.size() || list[i] == u',') {
      items.push_back(list.substr(start, i - start));
      start = i + 1;
    }
    ++i;
  }
  return items;
}

SortItem ParseSortItem(TextView written) {
  // An item after ", " starts with a blank; without trimming, its "DESC"
  // would be read as part of the field name and the item lost.
  Text item = trimSpaces(written);
  SortItem sort{Text(), Text(), designer::kAscending};
  // The direction is the last word outside brackets: "[Unit Price] DESC".
  std::size_t lastBlank = Text::npos;
  for (std::size_t i = 0; i < item.size();) {
    if (item[i] == u'[') {
      i = BracketEnd(item, i);
      continue;
    }
    if (item[i] == u' ') lastBlank = i;
    ++i;
  }
  if (lastBlank != Text::npos) {
    const TextView word = TextView(item).substr(lastBlank + 1);
    if (equalsIgnoreCase(word, u"DESC")) sort.direction = designer::kDescending;
    if (equalsIgnoreCase(word, u"DESC") || equalsIgnoreCase(word, u"ASC")) item = trimSpaces(item.substr(0, lastBlank));
  }
  SplitTableField(item, sort.table, sort.field);
  return sort;
}

// The sort field: in the named table when the item names one and it has
// the field, else found by the field's name alone as other names are.
designer::Field* FindSortField(ConversionContext& ctx, const SortItem& item, designer::DesignerReport& report) {
  if (!item.table.empty()) {
    Text table = item.table;
    if (designer::Field* field = FindDatabaseField(item.field, table, report)) return field;
  }
  Text name = item.field;
  return FindField(ctx, name, report);
}

}  // namespace

std::vector<SortItem> ParseSortFields(TextView sortFields) {
  std::vector<SortItem> items;
  for (TextView written : SortListItems(sortFields))
    RunSkippingFailure([&] { items.push_back(ParseSortItem(written)); });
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
        report.SetRecordSelectionFormula(TranslateFilter(ctx, filter));
      });
    }

    if (!sortFields.empty()) {
      for (const SortItem& item : ParseSortFields(sortFields)) {
        RunSkippingFailure([&] {
          designer::DesignerReport& report = ReportOrFail(ctx);
          designer::Field* field = FindSortField(ctx, item, report);
          if (field == nullptr) {
            throw OperationError(5, u"Velmora", u"Sort field not found: " + item.field);
          }
          report.SortFields().Add(*field, item.direction);
        });
      }
    }
  }
  ctx.Report().reportProperties.reset();
}

}  // namespace velmora
