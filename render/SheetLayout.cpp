/*
 * Works out which sheet column each band object takes, without writing a sheet. LayoutSheet lays
 * down the lead and detail columns, then scans the footers for totals and reserves their columns
 * for the whole report, and last places each band section's objects, totals before the rest. The
 * reserving pass must finish before placement starts, because an object in an early group header
 * must already avoid a column that only a later footer adds up.
 */
#include "render/SheetLayout.h"

#include <algorithm>
#include <set>

#include "engine/formula/FormulaParser.h"

namespace velmora::render {

namespace {

using engine::formula::Node;
using engine::formula::NodeKind;
using rpt::FieldRef;
using rpt::Object;
using rpt::ObjectKind;
using rpt::SectionKind;

// A FieldRef holds indexes while a parsed formula holds names, so the index is turned into a name
// and compared without regard to case. An index outside its list matches nothing.
bool refersTo(const rpt::Report& report, const Node& node, const FieldRef& field) {
  switch (field.kind) {
    case FieldRef::Kind::Database: {
      if (node.kind != NodeKind::Field || field.table >= report.tables.size()) return false;
      const rpt::Table& table = report.tables[field.table];
      return field.index < table.columns.size() && equalsIgnoreCase(node.name, table.Name()) &&
             equalsIgnoreCase(node.field, table.columns[field.index].name);
    }
    case FieldRef::Kind::Formula:
      return node.kind == NodeKind::FormulaRef && field.index < report.formulas.size() &&
             equalsIgnoreCase(node.name, report.formulas[field.index].name);
    case FieldRef::Kind::SqlExpression:
      return node.kind == NodeKind::SqlExprRef && field.index < report.sqlExpressions.size() &&
             equalsIgnoreCase(node.name, report.sqlExpressions[field.index].name);
  }
  return false;
}

std::optional<SubtotalFunction> functionNamed(const Text& name) {
  if (name == u"sum") return SubtotalFunction::Sum;
  if (name == u"count") return SubtotalFunction::CountA;
  if (name == u"avg") return SubtotalFunction::Average;
  if (name == u"min") return SubtotalFunction::Min;
  if (name == u"max") return SubtotalFunction::Max;
  return std::nullopt;
}

bool isBand(SectionKind kind) {
  return kind == SectionKind::GroupHeader || kind == SectionKind::GroupFooter || kind == SectionKind::ReportFooter;
}

// The total an object shows when its field is a formula that is only
// Sum, Count, Avg, Min or Max of one field shown in a detail column:
// that column's index among details, and the function.
struct DetailTotal {
  std::size_t detail = 0;
  SubtotalFunction function = SubtotalFunction::Sum;
};

// Accepts only a formula whose root is a call with one argument: Sum(x) qualifies, Sum(x) / 2 or a
// call with a second argument does not. If two detail columns show the same field, the first one
// gets the total.
std::optional<DetailTotal> DetailTotalOf(const rpt::Report& report, const Object& object,
                                         const std::vector<DetailColumn>& details) {
  if (object.kind != ObjectKind::Field || object.field.kind != FieldRef::Kind::Formula ||
      object.field.index >= report.formulas.size())
    return std::nullopt;
  const auto parsed = engine::formula::ParseFormula(report.formulas[object.field.index].text);
  // Borrowed from parsed, so it is valid only inside this function.
  const Node* call = parsed.root.get();
  if (!call || call->kind != NodeKind::Call || call->args.size() != 1 || call->countAll) return std::nullopt;
  const auto function = functionNamed(call->name);
  if (!function) return std::nullopt;
  for (std::size_t i = 0; i < details.size(); ++i)
    if (refersTo(report, *call->args[0], details[i].definition->field)) return DetailTotal{i, *function};
  return std::nullopt;
}

}  // namespace

SheetLayout LayoutSheet(const rpt::Report& report, const std::vector<Text>& leadTitles) {
  SheetLayout layout;
  // A pointer, not a copy: report must outlive the layout.
  layout.report = &report;
  layout.leadColumns = leadTitles.size();
  layout.details = DetailColumnsOf(report);
  layout.titles = leadTitles;
  layout.widths.assign(leadTitles.size(), 1440);
  for (const DetailColumn& c : layout.details) {
    layout.titles.push_back(ColumnTitleOf(report, *c.definition));
    layout.widths.push_back(c.definition->common.width);
  }
  // Sized for every section, so bands can be indexed by section number even where no cells are
  // placed.
  layout.bands.resize(report.sections.size());

  // The totals first: their columns are kept free of other band objects.
  std::set<std::size_t> totalled;
  for (std::size_t s = 0; s < report.sections.size(); ++s) {
    const rpt::Section& section = report.sections[s];
    if (section.kind != SectionKind::GroupFooter && section.kind != SectionKind::ReportFooter) continue;
    for (const Object& o : section.objects)
      if (!o.common.suppress)
        if (auto total = DetailTotalOf(report, o, layout.details)) totalled.insert(layout.leadColumns + total->detail);
  }

  for (std::size_t s = 0; s < report.sections.size(); ++s) {
    const rpt::Section& section = report.sections[s];
    if (!isBand(section.kind)) continue;
    std::vector<std::size_t> order;
    for (std::size_t o = 0; o < section.objects.size(); ++o) {
      const Object& object = section.objects[o];
      if (object.common.suppress) continue;
      if (object.kind == ObjectKind::Field || (object.kind == ObjectKind::Text && !object.text.empty()))
        order.push_back(o);
    }
    // Sorting indexes leaves section.objects alone, so the number stored in a BandCell still finds
    // its object.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const auto &x = section.objects[a].common, &y = section.objects[b].common;
      return x.top != y.top ? x.top < y.top : x.left < y.left;
    });
    std::set<std::size_t> used;
    // Totals take their columns before the rest is placed.
    std::vector<BandCell> cells;
    const bool footer = section.kind != SectionKind::GroupHeader;
    for (std::size_t o : order) {
      if (!footer) break;
      if (auto total = DetailTotalOf(report, section.objects[o], layout.details)) {
        const std::size_t column = layout.leadColumns + total->detail;
        // With Sum and Avg of the same field in one footer, the first in reading order takes the
        // column; the other fails this insert and is placed below as an ordinary object with no
        // subtotal.
        if (used.insert(column).second) cells.push_back({o, column, total->function});
      }
    }
    for (std::size_t o : order) {
      if (std::any_of(cells.begin(), cells.end(), [o](const BandCell& c) { return c.object == o; })) continue;
      const auto& common = section.objects[o].common;
      // An object right of all details keeps this value and opens a new column. Example: one lead
      // column, details spanning 0 to 1440 and 1440 to 3440, object at left 1500. 1500 < 1440
      // fails, 1500 < 3440 holds with i = 1, so column is 2. If column 2 is totalled, the object
      // moves on to 3, and a blank title and its own width are added there.
      std::size_t column = layout.titles.size();
      for (std::size_t i = 0; i < layout.details.size(); ++i) {
        const auto& d = layout.details[i].definition->common;
        if (common.left < d.left + d.width) {
          column = layout.leadColumns + i;
          break;
        }
      }
      if (layout.details.empty() && common.left >= 0) column = layout.leadColumns;
      while (used.count(column) || totalled.count(column)) ++column;
      while (column >= layout.titles.size()) {
        layout.titles.emplace_back();
        layout.widths.push_back(common.width);
      }
      used.insert(column);
      cells.push_back({o, column, std::nullopt});
    }
    // The used set kept columns distinct within the section, so this order has no ties.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const BandCell& a, const BandCell& b) { return a.column < b.column; });
    layout.bands[s] = std::move(cells);
  }
  return layout;
}

}  // namespace velmora::render
