// The in-house designer's formula, SQL expression and sort field lists.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Fields.h"

namespace velmora::designer::inhouse {

class InHouseFormulaList final : public FormulaList {
 public:
  explicit InHouseFormulaList(InHouseReport& owner) : owner_(&owner) {}
  // Refuses the empty name and a name already present (ignoring case).
  FormulaField& Add(const Text& name, const Text& text) override;
  std::size_t Count() const override { return formulas_.size(); }
  FormulaField& At(std::size_t index) override;
  const InHouseFormulaField& Formula(std::size_t index) const { return *formulas_[index]; }
  InHouseFormulaField* Find(TextView name) const;

 private:
  InHouseReport* owner_;
  std::vector<std::unique_ptr<InHouseFormulaField>> formulas_;
};

class InHouseSqlExpressionList final : public SqlExpressionList {
 public:
  explicit InHouseSqlExpressionList(InHouseReport& owner) : owner_(&owner) {}
  // Refuses the empty name and a name already present (ignoring case).
  SqlExpressionField& Add(const Text& name, const Text& text) override;
  std::size_t Count() const override { return expressions_.size(); }
  SqlExpressionField& At(std::size_t index) override;
  const InHouseSqlExpressionField& Expression(std::size_t index) const { return *expressions_[index]; }
  InHouseSqlExpressionField* Find(TextView name) const;

 private:
  InHouseReport* owner_;
  std::vector<std::unique_ptr<InHouseSqlExpressionField>> expressions_;
};

struct SortField {
  Field* field = nullptr;
  int direction = kAscending;
  std::optional<std::size_t> beforeGroup;  // as rpt::SortField::beforeGroup
};

class InHouseSortFieldList final : public SortFieldList {
 public:
  explicit InHouseSortFieldList(InHouseReport& owner) : owner_(&owner) {}
  // Refuses a field of another report and a direction other than 0 or 1;
  // AddBeforeGroup also a group the report does not have.
  void Add(Field& field, int direction) override;
  void AddBeforeGroup(Field& field, int direction, std::size_t group) override;
  std::size_t Count() const override { return sorts_.size(); }
  const SortField& Sort(std::size_t index) const { return sorts_[index]; }

 private:
  InHouseReport* owner_;
  std::vector<SortField> sorts_;
};

// Refuses (kInvalidArgument) a field that does not belong to report.
void RequireFieldOf(const InHouseReport& report, const Field& field, TextView use);

}  // namespace velmora::designer::inhouse
