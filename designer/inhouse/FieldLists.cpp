/*
 * Holds a report's formulas, SQL expressions and sort order. The formula and expression lists own
 * their fields, while a sort entry only points at a field owned elsewhere, which is why its report
 * is checked first. Sort entries stay in the order they were added, whichever of the two methods
 * added them.
 */
#include "designer/inhouse/FieldLists.h"

#include "designer/inhouse/Checks.h"
#include "designer/inhouse/Report.h"

namespace velmora::designer::inhouse {

void RequireFieldOf(const InHouseReport& report, const Field& field, TextView use) {
  // A field of another implementation has a null owner, so it is refused here as well.
  if (OwnerOf(field) != &report)
    throw DesignerError(designer_errnum::kInvalidArgument,
                        Text(use) + u": the field " + field.ReferenceText() + u" does not belong to this report");
}

FormulaField& InHouseFormulaList::Add(const Text& name, const Text& text) {
  requireName(name, u"A formula");
  if (Find(name))
    throw DesignerError(designer_errnum::kDuplicateName, u"A formula named " + name + u" already exists");
  // Held through unique_ptr so that the returned reference, and sort entries pointing at the
  // formula, stay valid when the vector grows.
  formulas_.push_back(std::make_unique<InHouseFormulaField>(*owner_, name, text));
  return *formulas_.back();
}

FormulaField& InHouseFormulaList::At(std::size_t index) {
  requireIndex(index, formulas_.size(), u"Formula");
  return *formulas_[index];
}

InHouseFormulaField* InHouseFormulaList::Find(TextView name) const {
  for (const auto& f : formulas_)
    if (equalsIgnoreCase(f->Name(), name)) return f.get();
  return nullptr;
}

SqlExpressionField& InHouseSqlExpressionList::Add(const Text& name, const Text& text) {
  requireName(name, u"An SQL expression");
  // Only SQL expressions are searched, so a formula may have the same name; {@Name} and {%Name}
  // keep their references apart.
  if (Find(name))
    throw DesignerError(designer_errnum::kDuplicateName, u"An SQL expression named " + name + u" already exists");
  expressions_.push_back(std::make_unique<InHouseSqlExpressionField>(*owner_, name, text));
  return *expressions_.back();
}

SqlExpressionField& InHouseSqlExpressionList::At(std::size_t index) {
  requireIndex(index, expressions_.size(), u"SQL expression");
  return *expressions_[index];
}

InHouseSqlExpressionField* InHouseSqlExpressionList::Find(TextView name) const {
  for (const auto& f : expressions_)
    if (equalsIgnoreCase(f->Name(), name)) return f.get();
  return nullptr;
}

void InHouseSortFieldList::Add(Field& field, int direction) {
  RequireFieldOf(*owner_, field, u"Sort field");
  requireRange(direction, kAscending, kDescending, u"Sort direction");
  sorts_.push_back({&field, direction, std::nullopt});
}

void InHouseSortFieldList::AddBeforeGroup(Field& field, int direction, std::size_t group) {
  RequireFieldOf(*owner_, field, u"Sort field");
  requireRange(direction, kAscending, kDescending, u"Sort direction");
  // The group must already exist when the sort is added: with two groups, 0 and 1 are accepted and
  // 2 is refused.
  requireIndex(group, owner_->Groups().size(), u"Group");
  sorts_.push_back({&field, direction, group});
}

}  // namespace velmora::designer::inhouse
