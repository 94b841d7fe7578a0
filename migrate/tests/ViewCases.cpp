/*
 * Supplies pairs of queries that should give equal results, one reading a migrated view and one
 * computing the same rows from the base tables, and compares the two results. A caller runs both
 * selects of a case against the same database and hands the rows to CompareRows. Rows are paired
 * by position, so the two selects of a case must have the same columns and the same order.
 */
#include "ViewCases.h"

#include <cmath>
#include <cstdlib>

namespace velmora::migrate::testing {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. The cast to NUMERIC is needed because PostgreSQL's ROUND with a number of places does not
// take a double. The year is a half-open range, which keeps values with a time on 31 December.
// "Customers.CompanyName" is one quoted column name of the view, dot included, as the query
// returns two columns called CompanyName.
const std::vector<ViewCase>& NorthwindViewCases() {
  // Northwind's CCur(x/100)*100 rounds each line to the cent; so do these
  // (half away from zero where CCur rounds half to even: within a cent).
  static const std::vector<ViewCase> cases = {
      {"Order Subtotals", R"(SELECT "OrderID", "Subtotal" FROM "Order Subtotals" ORDER BY 1)",
       R"(SELECT "OrderID", SUM(ROUND(CAST("UnitPrice" * "Quantity" * (1 - "Discount") AS NUMERIC), 2)) FROM "Order Details"
          GROUP BY "OrderID" ORDER BY 1)"},
      {"Product Sales for 1995",
       R"(SELECT "CategoryName", "ProductName", "ProductSales" FROM "Product Sales for 1995" ORDER BY 1, 2)",
       R"(SELECT c."CategoryName", p."ProductName", SUM(ROUND(CAST(d."UnitPrice" * d."Quantity" * (1 - d."Discount") AS NUMERIC), 2))
          FROM "Order Details" d JOIN "Orders" o ON o."OrderID" = d."OrderID"
          JOIN "Products" p ON p."ProductID" = d."ProductID" JOIN "Categories" c ON c."CategoryID" = p."CategoryID"
          WHERE o."ShippedDate" >= '1995-01-01' AND o."ShippedDate" < '1996-01-01'
          GROUP BY c."CategoryName", p."ProductName" ORDER BY 1, 2)"},
      {"Sales by Category",
       R"(SELECT "CategoryID", "CategoryName", "ProductName", "ProductSales" FROM "Sales by Category" ORDER BY 1, 3)",
       R"(SELECT c."CategoryID", c."CategoryName", p."ProductName", SUM(ROUND(CAST(d."UnitPrice" * d."Quantity" * (1 - d."Discount") AS NUMERIC), 2))
          FROM "Order Details" d JOIN "Orders" o ON o."OrderID" = d."OrderID"
          JOIN "Products" p ON p."ProductID" = d."ProductID" JOIN "Categories" c ON c."CategoryID" = p."CategoryID"
          WHERE o."OrderDate" >= '1995-01-01' AND o."OrderDate" < '1996-01-01'
          GROUP BY c."CategoryID", c."CategoryName", p."ProductName" ORDER BY 1, 3)"},
      {"Invoices",
       R"(SELECT "OrderID", "ProductID", "Customers.CompanyName", "Shippers.CompanyName", "Salesperson", "ProductName",
          "ExtendedPrice", "Freight"
          FROM "Invoices" ORDER BY 1, 2)",
       R"(SELECT o."OrderID", d."ProductID", c."CompanyName", s."CompanyName", e."FirstName" || ' ' || e."LastName",
          p."ProductName",
          ROUND(CAST(d."UnitPrice" * d."Quantity" * (1 - d."Discount") AS NUMERIC), 2), o."Freight"
          FROM "Orders" o JOIN "Customers" c ON c."CustomerID" = o."CustomerID"
          JOIN "Employees" e ON e."EmployeeID" = o."EmployeeID" JOIN "Shippers" s ON s."ShipperID" = o."ShipVia"
          JOIN "Order Details" d ON d."OrderID" = o."OrderID" JOIN "Products" p ON p."ProductID" = d."ProductID"
          ORDER BY 1, 2)"},
  };
  return cases;
}

namespace {

bool Number(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text has to be a number: for "12abc" strtod stops at the a, so end is not the end of
  // the text. An empty text would pass that comparison and is ruled out separately. The value is
  // written even when the answer is false.
  return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

// Stops at the first difference. The two size checks come first because the loops index b with the
// bounds of a.
std::string CompareRows(const TextRows& a, const TextRows& b) {
  if (a.size() != b.size()) return std::to_string(a.size()) + " rows against " + std::to_string(b.size());
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) return "row " + std::to_string(r) + ": a different number of columns";
    for (std::size_t c = 0; c < a[r].size(); ++c) {
      // Two NULLs compare equal this way, while NULL against 0 differs, since "<null>" does not
      // parse as a number.
      const std::string x = a[r][c].value_or("<null>"), y = b[r][c].value_or("<null>");
      double dx = 0, dy = 0;
      // Equal text settles it before any parsing. Otherwise both must be numbers: 10.01 and 10.02
      // count as the same, 10.01 and 10.03 do not. The extra 1e-9 admits a difference of one cent
      // that binary fractions make slightly larger than 0.01.
      const bool same = x == y || (Number(x, dx) && Number(y, dy) && std::fabs(dx - dy) < 0.01 + 1e-9);
      if (!same) return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + x + " against " + y;
    }
  }
  return "";
}

}  // namespace velmora::migrate::testing
