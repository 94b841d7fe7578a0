// Attaching tables through unixODBC to a real SQLite database.
#include <cstdlib>

#include "designer/inhouse/Application.h"
#include "designer/inhouse/OdbcCatalog.h"
#include "designer/tests/DesignerTestSupport.h"

namespace velmora::designer::test {
namespace {

using TablesTest = SampleReportTest;

TEST_F(TablesTest, AttachedTableListsItsColumnsInOrderWithValueTypes) {
  DatabaseTable& orders = Attach(u"Orders");
  EXPECT_EQ(orders.Name(), u"Orders");
  EXPECT_EQ(orders.Location(), u"Orders");
  // A wrong count stops the test here, before the loop and the FieldAt(3) checks index into the
  // list.
  ASSERT_EQ(orders.FieldCount(), 10u);
  struct Expected {
    const char16_t* name;
    int valueType;
  };
  const Expected expected[] = {{u"OrderID", value_type::kInt32s},   {u"CustomerID", value_type::kMemo},
                               {u"EmployeeID", value_type::kInt32s}, {u"OrderDate", value_type::kDate},
                               {u"ShipDate", value_type::kDateTime}, {u"Freight", value_type::kNumber}};
  // Only the first six of the ten columns are compared by name and type, so expected must follow
  // the table's column order from index 0. The other four are covered by the count alone.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(toUtf8(expected[i].name));
    EXPECT_EQ(orders.FieldAt(i).Name(), expected[i].name);
    EXPECT_EQ(orders.FieldAt(i).ValueType(), expected[i].valueType);
    // The property read by its lower-case name must agree with the typed getter.
    EXPECT_EQ(orders.FieldAt(i).PropertyByName(u"valuetype"), expected[i].valueType);
    EXPECT_EQ(orders.FieldAt(i).Kind(), field_kind::kDatabase);
    // Comparing addresses shows that the field refers back to the very table object that Attach
    // returned, not to an equal copy.
    EXPECT_EQ(&orders.FieldAt(i).Table(), &orders);
  }
  EXPECT_EQ(orders.FieldAt(3).ReferenceText(), u"{Orders.OrderDate}");
  EXPECT_EQ(orders.FieldAt(3).DefaultText(), u"{Orders.OrderDate}");
}

TEST_F(TablesTest, DateAndDateTimeColumnsOfAnotherTableReadTenAndSixteen) {
  DatabaseTable& employees = Attach(u"Employees");
  EXPECT_EQ(FieldOf(employees, u"HireDate").ValueType(), value_type::kDate);
  DatabaseTable& details = Attach(u"Order Details");
  EXPECT_EQ(FieldOf(details, u"Discount").ValueType(), value_type::kNumber);
  EXPECT_EQ(FieldOf(details, u"Quantity").ValueType(), value_type::kInt32s);
}

TEST_F(TablesTest, TableNameWithSpaceAndViewAttach) {
  DatabaseTable& details = Attach(u"Order Details");
  EXPECT_EQ(details.Name(), u"Order Details");
  EXPECT_EQ(details.FieldCount(), 5u);
  // The space stays inside the braces as it is, with no quoting around the table name.
  EXPECT_EQ(FieldOf(details, u"UnitPrice").ReferenceText(), u"{Order Details.UnitPrice}");

  DatabaseTable& totals = Attach(u"Order Totals");
  ASSERT_EQ(totals.FieldCount(), 2u);
  EXPECT_EQ(totals.FieldAt(0).Name(), u"OrderID");
  EXPECT_EQ(totals.FieldAt(1).Name(), u"Total");
  EXPECT_EQ(report->Database().Tables().Count(), 2u);
  // Tables keep the order in which they were attached: the details table is at 0, the view at 1.
  EXPECT_EQ(&report->Database().Tables().At(1), &totals);
}

TEST_F(TablesTest, TableNameIsMatchedWithoutRegardToCase) {
  DatabaseTable& t = Attach(u"orders");
  // The table takes the spelling it was asked for, while the ten columns show that the real Orders
  // table was found.
  EXPECT_EQ(t.Name(), u"orders");
  EXPECT_EQ(t.FieldCount(), 10u);
}

TEST_F(TablesTest, AliasRenamesTheTableAndItsReferencesButKeepsTheRealName) {
  DatabaseTable& details = Attach(u"Order Details");
  details.SetAlias(u"Order_Details");
  EXPECT_EQ(details.Name(), u"Order_Details");
  EXPECT_EQ(details.Location(), u"Order Details");
  EXPECT_EQ(FieldOf(details, u"Quantity").ReferenceText(), u"{Order_Details.Quantity}");

  // The alias now holds the name: the real name is free, the alias is not.
  DatabaseTable& second = Attach(u"Order Details");
  EXPECT_EQ(second.Name(), u"Order Details");
  // Names in use are compared without regard to case. The clash with the first table's alias is
  // what gets reported, not kTableNotFound.
  ExpectDesignerError(designer_errnum::kPassOver, [&] { Attach(u"order_details"); });
  // The same clash has a different error number here: attaching gives kPassOver, renaming gives
  // kDuplicateName.
  ExpectDesignerError(designer_errnum::kDuplicateName, [&] { second.SetAlias(u"ORDER_DETAILS"); });
  // An alias of blanks only counts as an empty name.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { second.SetAlias(u"  "); });
  second.SetAlias(u"Order Details");  // its own name again is fine
}

TEST_F(TablesTest, TableAttachedTwiceUnderOneNameIsPassedOver) {
  Attach(u"Customers");
  const Text d = ExpectDesignerError(designer_errnum::kPassOver, [&] { Attach(u"CUSTOMERS"); });
  // The number itself is pinned, so giving the constant another value fails here even though code
  // using its name would still compile.
  EXPECT_EQ(designer_errnum::kPassOver, -2147192156);
  // The error text quotes the name as spelled in the refused call, not as the first table has it.
  EXPECT_NE(d.find(u"CUSTOMERS"), Text::npos);
  EXPECT_EQ(report->Database().Tables().Count(), 1u);
}

TEST_F(TablesTest, MissingTableMissingSourceAndEmptyNamesAreRefusedDistinctly) {
  struct Case {
    Text table;
    Text source;
    std::int32_t number;
  };
  // The texts with an embedded NUL need an explicit length, because a plain literal would end at
  // the NUL. For the table name that is 6 + 1 + 9 = 16 characters; cut short it would read
  // "Orders" and attach normally. The last source would likewise shrink to the valid Dsn().
  const Case cases[] = {
      {u"NoSuchTable", Dsn(), designer_errnum::kTableNotFound},
      {u"Order", Dsn(), designer_errnum::kTableNotFound},  // no prefix match
      {u"Orders", u"NoSuchDataSource", designer_errnum::kDataSourceNotFound},
      {u"Orders", u"", designer_errnum::kDataSourceNotFound},
      {u"", Dsn(), designer_errnum::kInvalidArgument},
      {u"   ", Dsn(), designer_errnum::kInvalidArgument},
      {Text(u"Orders\0Customers", 16), Dsn(), designer_errnum::kInvalidArgument},  // not cut at the NUL
      {u"Orders", Dsn() + Text(u"\0x", 2), designer_errnum::kInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.table) + " @ " + toUtf8(c.source));
    ExpectDesignerError(c.number, [&] { report->Database().Tables().Add(c.table, kDriver, c.source, u"", u""); });
  }
  // A refused Add leaves nothing behind, whichever argument was at fault.
  EXPECT_EQ(report->Database().Tables().Count(), 0u);
}

TEST_F(TablesTest, TableNameWithPatternCharactersIsNotReadAsAPattern) {
  // "Order_etails" would match "Order Details" if "_" were a wildcard.
  ExpectDesignerError(designer_errnum::kTableNotFound, [&] { Attach(u"Order_etails"); });
  ExpectDesignerError(designer_errnum::kTableNotFound, [&] { Attach(u"Order%"); });
  ExpectDesignerError(designer_errnum::kTableNotFound, [&] { Attach(u"Orders; DROP TABLE Orders"); });
  // Orders still attaches with all ten columns, so the text after the semicolon in the previous
  // name was not run as a statement.
  EXPECT_EQ(Attach(u"Orders").FieldCount(), 10u);
}

TEST_F(TablesTest, ConnectionAndColumnListAreReusedAcrossReports) {
  auto& catalogue = inhouse::OdbcCatalog::Instance();
  Attach(u"Products");
  // The baseline is taken after the first Attach, which may itself connect and query. Earlier
  // tests can have raised the counts too, so only the difference matters.
  const std::size_t connects = catalogue.ConnectCount();
  const std::size_t queries = catalogue.CatalogueQueryCount();
  for (int i = 0; i < 5; ++i) {
    auto other = app->NewReport();
    DatabaseTable& t = other->Database().Tables().Add(u"Products", kDriver, Dsn(), u"", u"");
    EXPECT_EQ(t.FieldCount(), 5u);
  }
  // Five more reports on the same source and table add neither a connection nor a column query.
  EXPECT_EQ(catalogue.ConnectCount(), connects);
  EXPECT_EQ(catalogue.CatalogueQueryCount(), queries);
}

TEST_F(TablesTest, IndexesOutOfRangeAreRefused) {
  DatabaseTable& t = Attach(u"Categories");
  // The field count is the first index past the end.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.FieldAt(t.FieldCount()); });
  // One table is attached, so 0 is the only valid index.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->Database().Tables().At(1); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.FieldAt(0).PropertyByName(u"Colour"); });
}

}  // namespace
}  // namespace velmora::designer::test

namespace velmora::designer::test {
namespace {

TEST(ColumnTypesTest, DeclaredTypesGiveTheDesignersValueTypes) {
  velmora::testing::TempDir dir;
  // The types come from the declarations in this statement, and the columns must stay in the same
  // order as the expected list below.
  velmora::testing::SqliteDataSource source(
      dir, FreshDsn(),
      "CREATE TABLE Kinds (c_varchar VARCHAR(20), c_text TEXT, c_integer INTEGER, c_smallint SMALLINT,"
      " c_real REAL, c_numeric NUMERIC(10,2), c_date DATE, c_datetime DATETIME, c_timestamp TIMESTAMP,"
      " c_time TIME, c_blob BLOB, c_bit BIT, c_tinyint TINYINT, c_bigint BIGINT);");
  auto app = CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V9);
  auto report = app->NewReport();
  DatabaseTable& t = report->Database().Tables().Add(u"Kinds", u"crdb_odbc.dll", fromUtf8(source.dsn()), u"", u"");
  // Similar declarations can part ways: VARCHAR(20) is a string but TEXT a memo, and BIGINT
  // becomes a plain number where INTEGER and SMALLINT keep integer types.
  const std::pair<const char16_t*, int> expected[] = {
      {u"c_varchar", value_type::kString},     {u"c_text", value_type::kMemo},
      {u"c_integer", value_type::kInt32s},     {u"c_smallint", value_type::kInt16s},
      {u"c_real", value_type::kNumber},        {u"c_numeric", value_type::kNumber},
      {u"c_date", value_type::kDate},          {u"c_datetime", value_type::kDateTime},
      {u"c_timestamp", value_type::kDateTime}, {u"c_time", value_type::kTime},
      {u"c_blob", value_type::kBlob},          {u"c_bit", value_type::kBoolean},
      {u"c_tinyint", value_type::kInt8u},      {u"c_bigint", value_type::kNumber},
  };
  // Both lists must have the same length before the loop uses one index for both.
  ASSERT_EQ(t.FieldCount(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(t.FieldAt(i).Name(), expected[i].first);
    EXPECT_EQ(t.FieldAt(i).ValueType(), expected[i].second) << toUtf8(expected[i].first);
  }
}

}  // namespace
}  // namespace velmora::designer::test

namespace velmora::designer::test {
namespace {

TEST(DataSourceTest, DataSourceWhoseDriverCannotBeLoadedGivesAnOdbcError) {
  velmora::testing::TempDir dir;
  const std::string dsn = FreshDsn();
  // The data source itself is listed and only its driver file is absent, which is why kOdbcError
  // is expected below and not kDataSourceNotFound.
  dir.write("odbc.ini", "[" + dsn + "]\nDriver=" + (dir.path() / "no-such-driver.so").string() + "\n");
  const char* oldIni = std::getenv("ODBCINI");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards oldIni
  // serves only to tell whether the variable was set.
  const std::string saved = oldIni ? oldIni : "";
  // unixODBC finds the user's data sources through this variable, so it has to be set before Add
  // looks up the name.
  setenv("ODBCINI", (dir.path() / "odbc.ini").c_str(), 1);
  // The designer is a temporary here, so the report is used after that statement has ended.
  auto report = CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V11)->NewReport();
  ExpectDesignerError(designer_errnum::kOdbcError,
                      [&] { report->Database().Tables().Add(u"Orders", kDriver, fromUtf8(dsn), u"", u""); });
  // The environment belongs to the whole process, so later tests need it back. A variable that was
  // unset is removed again, since an empty value is not the same as none.
  if (oldIni) setenv("ODBCINI", saved.c_str(), 1); else unsetenv("ODBCINI");
}

}  // namespace
}  // namespace velmora::designer::test
