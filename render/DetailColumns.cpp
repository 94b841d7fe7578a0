/*
 * Derives the columns of tabular outputs from a report's layout. DetailColumnsOf collects the
 * visible fields of the details sections and orders them by position; ColumnTitleOf then finds a
 * heading for one field by comparing horizontal extents with the labels in the header sections.
 * The columns point into the report, so it must outlive them and its sections must not be changed
 * meanwhile.
 */
#include "render/DetailColumns.h"

#include <algorithm>
#include <optional>

namespace velmora::render {

using rpt::Object;
using rpt::ObjectKind;
using rpt::Section;
using rpt::SectionKind;

std::vector<DetailColumn> DetailColumnsOf(const rpt::Report& report) {
  std::vector<DetailColumn> columns;
  for (std::size_t s = 0; s < report.sections.size(); ++s) {
    const Section& section = report.sections[s];
    if (section.kind != SectionKind::Details) continue;
    for (std::size_t o = 0; o < section.objects.size(); ++o) {
      const Object& object = section.objects[o];
      // The indices are taken before sorting, so each column still leads to its object in the
      // report after it has moved.
      if (object.kind == ObjectKind::Field && !object.common.suppress) columns.push_back({s, o, &object});
    }
  }
  // Fields with equal left and top keep the report's order, as the sort is stable.
  std::stable_sort(columns.begin(), columns.end(), [](const DetailColumn& a, const DetailColumn& b) {
    if (a.definition->common.left != b.definition->common.left)
      return a.definition->common.left < b.definition->common.left;
    return a.definition->common.top < b.definition->common.top;
  });
  return columns;
}

namespace {

// The text of the label standing above field in section, if any.
std::optional<Text> labelIn(const Section& section, const Object& field) {
  const auto& f = field.common;
  const Object* best = nullptr;
  std::int64_t bestOverlap = 0;
  for (const Object& label : section.objects) {
    const auto& l = label.common;
    if (label.kind != ObjectKind::Text || l.suppress || label.text.empty() || l.width <= 0) continue;
    const std::int64_t overlap = std::int64_t(std::min(l.left + l.width, f.left + f.width)) - std::max(l.left, f.left);
    // Exactly half is enough: a label at 0 of width 100 over a field at 40 of width 120 overlaps
    // by 60, which passes both tests. Objects side by side give a zero or negative overlap and
    // drop out here.
    if (overlap * 2 < l.width || overlap * 2 < f.width) continue;
    // The widest overlap; of equals the lowest label, nearest the details.
    if (!best || overlap > bestOverlap || (overlap == bestOverlap && l.top > best->common.top)) {
      best = &label;
      bestOverlap = overlap;
    }
  }
  if (!best) return std::nullopt;
  return best->text;
}

}  // namespace

Text ColumnTitleOf(const rpt::Report& report, const Object& field) {
  std::vector<const Section*> headers;
  for (const Section& s : report.sections)
    if (s.kind == SectionKind::PageHeader) headers.push_back(&s);
  std::vector<const Section*> groups;
  for (const Section& s : report.sections)
    if (s.kind == SectionKind::GroupHeader) groups.push_back(&s);
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Section* a, const Section* b) { return a->groupLevel > b->groupLevel; });
  headers.insert(headers.end(), groups.begin(), groups.end());
  // The first section with a fitting label decides, even if a later one has a wider overlap.
  for (const Section* s : headers)
    if (auto label = labelIn(*s, field)) return *label;
  return field.common.name;
}

}  // namespace velmora::render
