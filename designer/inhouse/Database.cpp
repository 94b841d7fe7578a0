/*
 * Keeps the tables attached to a report and the links between them. Add reads a table's columns
 * through the ODBC catalogue, AddCommand plans a SELECT and has the data source describe its
 * result, and Restore builds the same kind of table from saved columns without connecting. All
 * three check the name against the tables already present, ignoring case, before storing anything.
 * Links point at field objects that the tables own, so both tables must exist before they can be
 * linked.
 */
#include "designer/inhouse/Database.h"

#include "designer/inhouse/Checks.h"
#include "designer/inhouse/CommandPlan.h"
#include "designer/inhouse/Report.h"

namespace velmora::designer::inhouse {

// ---------------------------------------------------------------- table

InHouseTable::InHouseTable(InHouseReport& owner, Text location, TableSource source,
                           const std::vector<ColumnInfo>& columns)
    : owner_(&owner), location_(std::move(location)), source_(std::move(source)) {
  fields_.reserve(columns.size());
  // Each field stores the address of this table, so the table must stay at that address; the table
  // list ensures it by holding tables through unique_ptr.
  for (const auto& c : columns)
    fields_.push_back(std::make_unique<InHouseDatabaseField>(*this, c.name, c.sqlType, c.typeName, c.valueType));
}

void InHouseTable::SetAlias(const Text& alias) {
  requireName(alias, u"A table alias");
  // This table is left out of the search, so it may be given its present name again, or the same
  // name in another case, such as ORDERS for Orders.
  if (owner_->DatabaseImpl().TableListImpl().FindByName(alias, this))
    throw DesignerError(designer_errnum::kDuplicateName,
                        u"Another table of the report is already named " + alias);
  alias_ = alias;
}

DatabaseField& InHouseTable::FieldAt(std::size_t index) {
  requireIndex(index, fields_.size(), u"Field");
  return *fields_[index];
}

const DatabaseField& InHouseTable::FieldAt(std::size_t index) const {
  requireIndex(index, fields_.size(), u"Field");
  return *fields_[index];
}

InHouseDatabaseField* InHouseTable::FindField(TextView name) const {
  for (const auto& f : fields_)
    if (equalsIgnoreCase(f->Name(), name)) return f.get();
  return nullptr;
}

// ---------------------------------------------------------------- table list

DatabaseTable& InHouseTableList::Add(const Text& tableName, const Text& driverName, const Text& dataSource,
                                     const Text& userId, const Text& password) {
  requireName(tableName, u"A table");
  // Checked before connecting, so a name already attached costs no catalogue read. The comparison
  // uses the alias where there is one: Orders attached under the alias O does not stop a second
  // Orders.
  if (FindByName(tableName))
    throw DesignerError(designer_errnum::kPassOver, u"A table named " + tableName + u" is already attached");
  auto schema = OdbcCatalog::Instance().ReadTable(dataSource, userId, password, tableName);
  // The password goes no further than the catalogue call. The empty command marks a plain table of
  // the data source, as opposed to one made by AddCommand.
  tables_.push_back(std::make_unique<InHouseTable>(*owner_, tableName, TableSource{driverName, dataSource, userId, Text(), {}},
                                                   schema->columns));
  return *tables_.back();
}

std::vector<Text> InHouseTableList::ColumnNames(const Text& tableName, const Text& dataSource, const Text& userId,
                                               const Text& password) {
  std::vector<Text> names;
  for (const ColumnInfo& c : OdbcCatalog::Instance().ReadTable(dataSource, userId, password, tableName)->columns)
    names.push_back(c.name);
  return names;
}

DatabaseTable& InHouseTableList::AddCommand(const Text& name, const Text& accessSelect, const Text& driverName,
                                            const Text& dataSource, const Text& userId, const Text& password) {
  requireName(name, u"A table");
  if (FindByName(name))
    throw DesignerError(designer_errnum::kPassOver, u"A table named " + name + u" is already attached");
  OdbcCatalog& catalogue = OdbcCatalog::Instance();
  // The columns are looked up in the same data source and with the same login as the command will
  // use; a table it lacks makes the plan fail before the report changes.
  const CommandPlan plan =
      PlanCommand(accessSelect, catalogue.DialectOf(dataSource, userId, password),
                  [&](const Text& table) { return ColumnNames(table, dataSource, userId, password); });
  // The columns come from describing the translated SQL, not from the tables it reads, so computed
  // and renamed select items become fields too.
  auto schema = catalogue.DescribeQuery(dataSource, userId, password, plan.sql, plan.markNames.size());
  // Parameters are added only once planning and describing have succeeded, so a statement refused
  // by either leaves the report with no new parameters.
  for (const auto& p : plan.parameters) owner_->AddParameter(p.name, p.type);
  tables_.push_back(std::make_unique<InHouseTable>(
      *owner_, name, TableSource{driverName, dataSource, userId, plan.sql, plan.markNames}, schema->columns));
  return *tables_.back();
}

DatabaseTable& InHouseTableList::At(std::size_t index) {
  requireIndex(index, tables_.size(), u"Table");
  return *tables_[index];
}

InHouseTable& InHouseTableList::Restore(const Text& location, const std::optional<Text>& alias, TableSource source,
                                        const std::vector<ColumnInfo>& columns) {
  requireName(location, u"A table");
  // The name the table will go by: its alias if one was saved, else its location. Two tables with
  // the same location can thus be restored when their aliases differ.
  const Text& name = alias ? *alias : location;
  requireName(name, u"A table alias");
  if (FindByName(name))
    throw DesignerError(designer_errnum::kDuplicateName, u"Two tables are named " + name);
  tables_.push_back(std::make_unique<InHouseTable>(*owner_, location, std::move(source), columns));
  // The alias was already found to be non-empty and unused, so SetAlias has nothing to refuse and
  // cannot leave a table without its alias in the list.
  if (alias) tables_.back()->SetAlias(*alias);
  return *tables_.back();
}

InHouseTable* InHouseTableList::FindByName(TextView name, const InHouseTable* except) const {
  for (const auto& t : tables_)
    if (t.get() != except && equalsIgnoreCase(t->Name(), name)) return t.get();
  return nullptr;
}

// ---------------------------------------------------------------- links

bool IsJoinType(int joinType) {
  using namespace join_type;
  // Compared value by value rather than as a range, so nothing depends on the constants being
  // consecutive.
  for (int t : {kEqual, kLeftOuter, kRightOuter, kGreater, kLess, kGreaterOrEqual, kLessOrEqual, kNotEqual})
    if (t == joinType) return true;
  return false;
}

namespace {

InHouseTable& ownTable(DatabaseTable& table, const InHouseReport* owner, TextView role) {
  auto* t = dynamic_cast<InHouseTable*>(&table);
  // Refuses both a table of another implementation, for which the cast gives null, and an in-house
  // table of a different report.
  if (!t || &t->Owner() != owner)
    throw DesignerError(designer_errnum::kInvalidArgument,
                        u"The " + Text(role) + u" table of a link is not a table of this report");
  return *t;
}

// The field of table that a reference text "{Table.Field}" names; the table
// may be written with its alias or its real name.
InHouseDatabaseField& referencedField(const InHouseTable& table, const Text& reference) {
  auto notFound = [&]() -> DesignerError {
    return DesignerError(designer_errnum::kFieldNotFound,
                         u"Field not found in table " + table.Name() + u": " + reference);
  };
  if (reference.size() < 2 || reference.front() != u'{' || reference.back() != u'}') throw notFound();
  TextView inner = TextView(reference).substr(1, reference.size() - 2);
  // Matches the whole table name as a prefix instead of splitting at a dot, so names that contain
  // dots still work: for a table My.Table, {My.Table.Id} leaves Id. If the alias does not lead to
  // a field, the real name is tried next.
  for (const Text& tableName : {table.Name(), table.Location()}) {
    const Text prefix = tableName + u".";
    if (startsWithIgnoreCase(inner, prefix)) {
      if (auto* f = table.FindField(inner.substr(prefix.size()))) return *f;
    }
  }
  throw notFound();
}

}  // namespace

void InHouseLinkList::Add(DatabaseTable& from, DatabaseTable& to, const Text& fromFieldRef, const Text& toFieldRef,
                          int joinType, int lookupType, int partialMatch, int indexInUse) {
  InHouseTable& source = ownTable(from, owner_, u"source");
  InHouseTable& target = ownTable(to, owner_, u"destination");
  // Every check, including the field lookups below, comes before links_ is touched, so a refused
  // link leaves the list as it was.
  if (!IsJoinType(joinType))
    throw DesignerError(designer_errnum::kInvalidArgument, u"Unknown join type " + numberText(joinType));
  TableLink link;
  // The link holds the field itself and not its reference text, so it stays correct when a table
  // is given another alias later.
  link.from = &referencedField(source, fromFieldRef);
  link.to = &referencedField(target, toFieldRef);
  link.joinType = joinType;
  link.lookupType = lookupType;
  link.partialMatch = partialMatch;
  link.indexInUse = indexInUse;
  links_.push_back(link);
}

}  // namespace velmora::designer::inhouse
