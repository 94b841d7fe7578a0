// Finding tables and reading their columns through the catalogue functions.
#include <gtest/gtest.h>

#include "odbc/Catalogue.h"
#include "odbc/OdbcError.h"
#include "odbc/SqlTypeFamily.h"
#include "odbc/tests/OdbcTestSupport.h"

namespace velmora::odbc::test {
namespace {

using CatalogueTest = DataSourceTest;

TEST_F(CatalogueTest, FindsTheTableExactlyOrWithoutRegardToCase) {
  auto c = Acquire();
  struct Case {
    const char16_t* asked;
    const char16_t* found;
  };
  for (const Case& k : {Case{u"Items", u"Items"}, Case{u"ITEMS", u"Items"}, Case{u"order details", u"Order Details"}}) {
    SCOPED_TRACE(toUtf8(k.asked));
    EXPECT_EQ(FindTable(c, k.asked).name, k.found);
  }
}

TEST_F(CatalogueTest, MissingTableIsClassifiedAsSuchAndNamesAreNoPatterns) {
  auto c = Acquire();
  // "Order_etails" would match "Order Details" if "_" were a wildcard.
  for (const char16_t* name : {u"NoSuchTable", u"Item", u"Order_etails", u"Item%", u"Items; DROP TABLE Items"}) {
    SCOPED_TRACE(toUtf8(name));
    try {
      FindTable(c, name);
      ADD_FAILURE() << "found";
    } catch (const OdbcError& e) {
      EXPECT_EQ(e.Kind(), FailureKind::TableOrColumnMissing);
      EXPECT_EQ(e.FailedStep(), Step::FindTable);
      EXPECT_EQ(e.number(), odbc_errnum::kTableOrColumnMissing);
    }
  }
  EXPECT_EQ(FindTable(c, u"Items").name, u"Items");
}

TEST_F(CatalogueTest, ReadsTheColumnsInTheirOrderWithTheirTypes) {
  auto c = Acquire();
  const std::size_t queries = CatalogueQueryCount();
  const auto columns = ReadColumns(c, FindTable(c, u"items"));
  EXPECT_EQ(CatalogueQueryCount(), queries + 2);  // the exact pattern found it: one SQLTables, one SQLColumns
  struct Expected {
    const char16_t* name;
    SqlTypeFamily family;
  };
  const Expected expected[] = {{u"id", SqlTypeFamily::Integer},
                               {u"name", SqlTypeFamily::Character},
                               {u"price", SqlTypeFamily::Floating},
                               {u"added", SqlTypeFamily::Timestamp},
                               {u"notes", SqlTypeFamily::LongCharacter}};
  ASSERT_EQ(columns.size(), std::size(expected));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(toUtf8(expected[i].name));
    EXPECT_EQ(columns[i].name, expected[i].name);
    EXPECT_EQ(FamilyOfSqlType(columns[i].sqlType), expected[i].family);
    EXPECT_FALSE(columns[i].typeName.empty());
  }
  const auto details = ReadColumns(c, FindTable(c, u"Order Details"));
  ASSERT_EQ(details.size(), 3u);
  EXPECT_EQ(details[2].name, u"Quantity");
  EXPECT_EQ(FamilyOfSqlType(details[2].sqlType), SqlTypeFamily::SmallInteger);
}

}  // namespace
}  // namespace velmora::odbc::test
