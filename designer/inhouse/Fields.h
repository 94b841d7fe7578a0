// The in-house designer's field objects: database fields of an attached
// table, formula fields and SQL expression fields.
#pragma once

#include "designer/ReportDesigner.h"

namespace velmora::designer::inhouse {

class InHouseReport;
class InHouseTable;

class InHouseDatabaseField final : public DatabaseField {
 public:
  InHouseDatabaseField(InHouseTable& table, Text name, int sqlType, Text typeName, int valueType)
      : table_(&table), name_(std::move(name)), sqlType_(sqlType), typeName_(std::move(typeName)),
        valueType_(valueType) {}
  Text Name() const override { return name_; }
  // "{" + table alias or name + "." + field + "}".
  Text ReferenceText() const override;
  int Kind() const override { return field_kind::kDatabase; }
  int ValueType() const override { return valueType_; }
  const DatabaseTable& Table() const override;
  InHouseTable& OwnerTable() const { return *table_; }
  int SqlType() const { return sqlType_; }
  const Text& TypeName() const { return typeName_; }

 private:
  InHouseTable* table_;
  Text name_;
  int sqlType_;
  Text typeName_;
  int valueType_;
};

// Formula and SQL expression fields have no value type of their own until a
// report runs them: they read value_type::kUnknown.
class InHouseFormulaField final : public FormulaField {
 public:
  InHouseFormulaField(InHouseReport& owner, Text name, Text text)
      : owner_(&owner), name_(std::move(name)), text_(std::move(text)) {}
  Text Name() const override { return name_; }
  Text ReferenceText() const override { return u"{@" + name_ + u"}"; }
  int Kind() const override { return field_kind::kFormula; }
  int ValueType() const override { return value_type::kUnknown; }
  Text FormulaText() const override { return text_; }
  InHouseReport& Owner() const { return *owner_; }

 private:
  InHouseReport* owner_;
  Text name_;
  Text text_;
};

class InHouseSqlExpressionField final : public SqlExpressionField {
 public:
  InHouseSqlExpressionField(InHouseReport& owner, Text name, Text text)
      : owner_(&owner), name_(std::move(name)), text_(std::move(text)) {}
  Text Name() const override { return name_; }
  Text ReferenceText() const override { return u"{%" + name_ + u"}"; }
  int Kind() const override { return field_kind::kSqlExpression; }
  int ValueType() const override { return value_type::kUnknown; }
  Text ExpressionText() const override { return text_; }
  InHouseReport& Owner() const { return *owner_; }

 private:
  InHouseReport* owner_;
  Text name_;
  Text text_;
};

// The in-house report a field belongs to, or nullptr for a field of another
// implementation.
const InHouseReport* OwnerOf(const Field& field);

}  // namespace velmora::designer::inhouse
