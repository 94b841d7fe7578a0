/*
 * Holds the report document that callers build up step by step: settings, parameters, groups with
 * their sections, and an index of object names. Setters check their arguments before they store
 * anything, so a refused call leaves the report as it was. Adding a group also changes the section
 * list, which OpenSubreport later walks to find embedded reports. The name index is a second
 * record beside the sections and stays right only if ObjectRenamed is told of each name change;
 * NextObjectName relies on it to avoid names in use.
 */
#include "designer/inhouse/Report.h"

#include "designer/inhouse/Checks.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::designer::inhouse {

InHouseReport::InHouseReport(Generation generation)
    : generation_(generation), database_(*this), formulas_(*this), sqlExpressions_(*this), sortFields_(*this) {
  objectNames_.reserve(64);  // a typical report's objects, without growing
  for (const Text& name : rpt::SectionNamesFor(0))
    sections_.Insert(sections_.Count(), std::make_unique<InHouseSection>(*this, name, kDefaultSectionHeight));
}

InHouseReport::~InHouseReport() = default;

void InHouseReport::SetPaperOrientation(int orientation) {
  requireRange(orientation, 0, 2, u"The paper orientation");
  settings_.paperOrientation = orientation;
}

// The key is looked up in a table whose entry gives both the allowed range and a pointer to the
// ReportSettings member, so a setting found there needs no code of its own here.
void InHouseReport::SetReportSetting(std::string_view key, std::int32_t value) {
  const rpt::ReportIntegerSetting* setting = rpt::FindReportIntegerSetting(key);
  if (setting == nullptr) {
    throw DesignerError(designer_errnum::kInvalidArgument, u"No report setting is named " + fromUtf8(key));
  }
  requireRange(value, setting->min, setting->max, u"The report setting " + fromUtf8(key));
  settings_.*setting->member = value;
}

void InHouseReport::SetPaperSize(std::int32_t widthTwips, std::int32_t heightTwips) {
  requireRange(widthTwips, 0, rpt::kMaxPaperTwips, u"The paper width");
  requireRange(heightTwips, 0, rpt::kMaxPaperTwips, u"The paper height");
  // Zero is accepted for both sides together, never for one: 0 by 0 passes, 12240 by 0 is refused.
  if ((widthTwips == 0) != (heightTwips == 0))
    throw DesignerError(designer_errnum::kInvalidArgument, u"A paper size needs both a width and a height");
  settings_.paperWidth = widthTwips;
  settings_.paperHeight = heightTwips;
}

void InHouseReport::SetLeftMargin(std::int32_t twips) {
  requireNonNegative(twips, u"The left margin");
  settings_.leftMargin = twips;
}

void InHouseReport::SetTopMargin(std::int32_t twips) {
  requireNonNegative(twips, u"The top margin");
  settings_.topMargin = twips;
}

void InHouseReport::SetRightMargin(std::int32_t twips) {
  requireNonNegative(twips, u"The right margin");
  settings_.rightMargin = twips;
}

void InHouseReport::SetBottomMargin(std::int32_t twips) {
  requireNonNegative(twips, u"The bottom margin");
  settings_.bottomMargin = twips;
}

// Adding a name again, in whatever case, makes no second entry. "Id" without a type followed by
// "ID" with one leaves a single "Id" that has the type; a type already set is kept.
void InHouseReport::AddParameter(const Text& name, const Text& type) {
  requireName(name, u"A parameter");
  for (rpt::ReportParameter& p : settings_.parameters) {
    if (equalsIgnoreCase(p.name, name)) {
      if (p.type.empty()) p.type = type;
      return;
    }
  }
  settings_.parameters.push_back({name, type});
}

void InHouseReport::SetFormulaSyntax(int syntax) {
  requireRange(syntax, 0, 1, u"The formula syntax");
  settings_.formulaSyntax = syntax;
}

void InHouseReport::AddGroup(int level, Field& field, int condition, int direction) {
  RequireFieldOf(*this, field, u"Group");
  requireNonNegative(level, u"A group level");
  requireNonNegative(condition, u"A group condition");
  requireRange(direction, kAscending, kDescending, u"A group direction");
  const int n = static_cast<int>(groups_.size() + 1);
  const Text details = rpt::SectionShortName(rpt::SectionKind::Details);
  sections_.Insert(sections_.IndexOf(details),
                   std::make_unique<InHouseSection>(*this, rpt::SectionShortName(rpt::SectionKind::GroupHeader, n),
                                                    kDefaultSectionHeight));
  // The position of the details section is looked up again because the header just inserted has
  // moved it. With RH, PH, D the header goes in at 2, D moves to 3 and the footer goes in at 4. A
  // second group lands inside the first, its header after the first header and its footer before
  // the first footer.
  sections_.Insert(sections_.IndexOf(details) + 1,
                   std::make_unique<InHouseSection>(*this, rpt::SectionShortName(rpt::SectionKind::GroupFooter, n),
                                                    kDefaultSectionHeight));
  groups_.push_back({level, &field, condition, direction});
}

DesignerReport& InHouseReport::OpenSubreport(const Text& name) {
  for (std::size_t s = 0; s < sections_.Count(); ++s) {
    InHouseSection& section = sections_.Section(s);
    for (std::size_t o = 0; o < section.ObjectCount(); ++o) {
      auto* sub = dynamic_cast<InHouseSubreportObject*>(&section.Object(o));
      // EmbeddedForChange is used because the caller may alter what it gets, while an embedded
      // report can be shared by several subreport objects. The first match in section order wins;
      // subreports nested deeper are not searched.
      if (sub && equalsIgnoreCase(sub->SubreportName(), name)) return sub->EmbeddedForChange();
    }
  }
  throw DesignerError(designer_errnum::kNoSuchSubreport, u"The report has no subreport named " + name);
}

void InHouseReport::Save(const Text& path, int option) {
  if (option != kSaveOptionCurrentFormat)
    throw DesignerError(designer_errnum::kInvalidArgument,
                        u"Unknown save option " + numberText(option) + u" (the report file format is " +
                            numberText(kSaveOptionCurrentFormat) + u")");
  requireName(path, u"A report file");
  SaveReportFile(*this, path);
}

bool InHouseReport::ObjectNameTaken(TextView name, const InHouseObject* except) const {
  const auto it = objectNames_.find(name);
  return it != objectNames_.end() && it->second != except;
}

// The object must already carry its new name. An entry under the old name is moved only if it
// belongs to this object, so another object's entry stays put.
void InHouseReport::ObjectRenamed(const InHouseObject& object, TextView oldName) {
  const Text& name = object.Common().name;
  if (!oldName.empty()) {
    const auto it = objectNames_.find(oldName);
    if (it != objectNames_.end() && it->second == &object) {
      // The entry is renamed in place of being freed and made again.
      auto entry = objectNames_.extract(it);
      entry.key() = name;
      const auto placed = objectNames_.insert(std::move(entry));
      // The new name was already indexed: that entry now points to this object, the latest to take
      // the name.
      if (!placed.inserted) placed.position->second = &object;
      return;
    }
  }
  objectNames_.insert_or_assign(name, &object);
}

// The counter of a kind only goes up, so two calls in a row give different names even before the
// first is indexed. With the counter at 0 and "Text1" taken, the result is "Text2"; a number
// passed over is not tried again later.
Text InHouseReport::NextObjectName(TextView kind) {
  auto known = nameCounters_.find(kind);
  if (known == nameCounters_.end()) known = nameCounters_.emplace(Text(kind), 0).first;
  int& counter = known->second;
  for (;;) {
    Text name = Text(kind) + numberText(++counter);
    if (!ObjectNameTaken(name, nullptr)) return name;
  }
}

}  // namespace velmora::designer::inhouse
