/*
 * Builds a database field's reference text and finds the report that owns a field.
 */
#include "designer/inhouse/Fields.h"

#include "designer/inhouse/Database.h"

namespace velmora::designer::inhouse {

// Built anew on each call, so once Orders has the alias O, {Orders.Id} reads {O.Id}.
Text InHouseDatabaseField::ReferenceText() const { return u"{" + table_->Name() + u"." + name_ + u"}"; }

const DatabaseTable& InHouseDatabaseField::Table() const { return *table_; }

const InHouseReport* OwnerOf(const Field& field) {
  if (auto* f = dynamic_cast<const InHouseDatabaseField*>(&field)) return &f->OwnerTable().Owner();
  if (auto* f = dynamic_cast<const InHouseFormulaField*>(&field)) return &f->Owner();
  if (auto* f = dynamic_cast<const InHouseSqlExpressionField*>(&field)) return &f->Owner();
  return nullptr;
}

}  // namespace velmora::designer::inhouse
