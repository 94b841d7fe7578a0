// The in-house designer's database: attached tables with their fields, and
// the links between them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Fields.h"
#include "designer/inhouse/OdbcCatalog.h"

namespace velmora::designer::inhouse {

// Where a table's rows come from: recorded with the table and saved (the
// password is used to connect and never kept).
struct TableSource {
  Text driverName;
  Text dataSource;
  Text userId;
  // A record source kept whole: its SELECT for the server and the parameter
  // of each "?" in it (rpt::Table::command). Empty for a table of the
  // data source.
  Text command;
  std::vector<Text> commandParameters;
};

class InHouseTable final : public DatabaseTable {
 public:
  InHouseTable(InHouseReport& owner, Text location, TableSource source, const std::vector<ColumnInfo>& columns);

  Text Name() const override { return alias_ ? *alias_ : location_; }
  Text Location() const override { return location_; }
  // Refuses the empty alias and a name another table of the report has.
  void SetAlias(const Text& alias) override;
  std::size_t FieldCount() const override { return fields_.size(); }
  DatabaseField& FieldAt(std::size_t index) override;
  const DatabaseField& FieldAt(std::size_t index) const override;

  const std::optional<Text>& Alias() const { return alias_; }
  const TableSource& Source() const { return source_; }
  InHouseReport& Owner() const { return *owner_; }
  const InHouseDatabaseField& Field(std::size_t index) const { return *fields_[index]; }
  // The field of that name (ignoring case), or nullptr.
  InHouseDatabaseField* FindField(TextView name) const;

 private:
  InHouseReport* owner_;
  Text location_;
  std::optional<Text> alias_;
  TableSource source_;
  std::vector<std::unique_ptr<InHouseDatabaseField>> fields_;
};

class InHouseTableList final : public TableList {
 public:
  explicit InHouseTableList(InHouseReport& owner) : owner_(&owner) {}
  DatabaseTable& Add(const Text& tableName, const Text& driverName, const Text& dataSource,
                     const Text& userId, const Text& password) override;
  DatabaseTable& AddCommand(const Text& name, const Text& accessSelect, const Text& driverName,
                            const Text& dataSource, const Text& userId, const Text& password) override;
  std::vector<Text> ColumnNames(const Text& tableName, const Text& dataSource, const Text& userId,
                                const Text& password) override;
  std::size_t Count() const override { return tables_.size(); }
  DatabaseTable& At(std::size_t index) override;

  // Adds a table from a saved definition, without connecting.
  InHouseTable& Restore(const Text& location, const std::optional<Text>& alias, TableSource source,
                        const std::vector<ColumnInfo>& columns);
  const InHouseTable& Table(std::size_t index) const { return *tables_[index]; }
  // The table whose name (alias or name) equals name ignoring case, except
  // the one given, or nullptr.
  InHouseTable* FindByName(TextView name, const InHouseTable* except = nullptr) const;

 private:
  InHouseReport* owner_;
  std::vector<std::unique_ptr<InHouseTable>> tables_;
};

struct TableLink {
  InHouseDatabaseField* from = nullptr;
  InHouseDatabaseField* to = nullptr;
  int joinType = 0;
  int lookupType = 0;
  int partialMatch = 0;
  int indexInUse = 0;
};

class InHouseLinkList final : public TableLinkList {
 public:
  explicit InHouseLinkList(InHouseReport& owner) : owner_(&owner) {}
  // Refuses tables of another report, a reference that names no field of
  // its table (kFieldNotFound) and an unknown join type.
  void Add(DatabaseTable& from, DatabaseTable& to, const Text& fromFieldRef, const Text& toFieldRef,
           int joinType, int lookupType, int partialMatch, int indexInUse) override;
  std::size_t Count() const override { return links_.size(); }
  const TableLink& Link(std::size_t index) const { return links_[index]; }

 private:
  InHouseReport* owner_;
  std::vector<TableLink> links_;
};

class InHouseDatabase final : public DesignerDatabase {
 public:
  explicit InHouseDatabase(InHouseReport& owner) : tables_(owner), links_(owner) {}
  TableList& Tables() override { return tables_; }
  TableLinkList& Links() override { return links_; }
  InHouseTableList& TableListImpl() { return tables_; }
  const InHouseTableList& TableListImpl() const { return tables_; }
  const InHouseLinkList& LinkListImpl() const { return links_; }

 private:
  InHouseTableList tables_;
  InHouseLinkList links_;
};

// True for the join types a table link accepts (join_type::...).
bool IsJoinType(int joinType);

}  // namespace velmora::designer::inhouse
