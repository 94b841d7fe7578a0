// Access exports imported (velmora-import), converted (velmora11) and run:
// the records, groups and totals printed are the ones the test's own SQL
// finds, as Access prints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/ValueFormat.h"
#include "engine/tests/ConversionFixtures.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

// The details of the subreport runs inside each detail of the main report.
std::vector<std::vector<const SeenSection*>> ChildDetailsPerMasterDetail(const KeepingSink& run) {
  std::vector<std::vector<const SeenSection*>> perMaster;
  for (const SeenSection& s : run.sections) {
    if (s.depth == 0 && toUtf8(s.name) == "D") perMaster.emplace_back();
    if (s.depth == 1 && toUtf8(s.name) == "D" && !perMaster.empty()) perMaster.back().push_back(&s);
  }
  return perMaster;
}

// ---------------------------------------------------------------- unbound

// A balance sheet made of two subreports in the details of a report with no
// record source: Access prints the details once, so both lists and their
// totals appear.
TEST(PrintedRecords, AnUnboundReportPrintsItsDetailsOnceWithTheirSubreports) {
  velmora::testing::TempDir dir;
  const std::string side = Section("Section", TextBox("txtItem", "Item") + TextBox("txtAmount", "Amount", 1600)) +
                           Section("FormFooter", TextBox("txtTotal", "=Sum([Amount])", 1600));
  const Converted c = ImportConvertAndRun(
      dir,
      {{"rptAssets", Export("Assets", side)},
       {"rptDebts", Export("Debts", side)},
       {"rptBalance",
        Export("", Section("Section", Subform("subAssets", "rptAssets") + Subform("subDebts", "rptDebts")))}},
      "rptBalance");
  EXPECT_EQ(c.status, 0) << c.log;
  ASSERT_EQ(c.run.named("D").size(), 1u) << c.log;
  EXPECT_EQ(c.run.subreportRuns, 2);
  const char* tables[] = {"Assets", "Debts"};
  std::vector<const SeenSection*> footers = c.run.named("RF", 1);
  ASSERT_EQ(footers.size(), 2u);
  const auto perMaster = ChildDetailsPerMasterDetail(c.run);
  ASSERT_EQ(perMaster.size(), 1u);
  std::size_t shown = 0;
  for (std::size_t t = 0; t < 2; ++t) {
    SCOPED_TRACE(tables[t]);
    const auto rows = QueryRows(PrintedData::Get().path(),
                                std::string("SELECT Item, Amount FROM ") + tables[t] + " ORDER BY ID");
    for (const auto& row : rows) {
      ASSERT_LT(shown, perMaster[0].size());
      EXPECT_EQ(perMaster[0][shown]->texts.at("txtItem"), row[0]);
      EXPECT_DOUBLE_EQ(Number(perMaster[0][shown]->values.at("txtAmount")), std::stod(row[1]));
      ++shown;
    }
    const auto total = QueryColumn(PrintedData::Get().path(), std::string("SELECT SUM(Amount) FROM ") + tables[t]);
    EXPECT_DOUBLE_EQ(Number(footers[t]->values.at("txtTotal")), std::stod(total.at(0)));
  }
  EXPECT_EQ(shown, perMaster[0].size());
}

// ---------------------------------------------------------------- links

struct LinkCase {
  const char* name;
  const char* master;  // LinkMasterFields as exported
  const char* child;   // LinkChildFields as exported
  // The join of OrderLines l and Shipments s that Access shows for each line.
  const char* joinOn;
  const char* logged;  // in ReportConversion.txt, or ""
  friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }
};

class PrintedLinks : public ::testing::TestWithParam<LinkCase> {};

// Each order line shows the shipments of its order and product: the
// subreport rows of each master row are the rows the SQL join finds.
TEST_P(PrintedLinks, EachMasterRowShowsTheChildRowsOfTheLinkedFields) {
  const LinkCase& lc = GetParam();
  velmora::testing::TempDir dir;
  const Converted c = ImportConvertAndRun(
      dir,
      {{"rptShipments", Export("Shipments", Section("Section", TextBox("txtShipmentID", "ShipmentID") +
                                                                   TextBox("txtShipped", "Shipped", 1600)))},
       {"rptLines", Export("OrderLines", Section("Section", TextBox("txtLineID", "LineID") +
                                                                Subform("subShipments", "rptShipments", lc.master,
                                                                        lc.child)))}},
      "rptLines");
  if (*lc.logged) {
    EXPECT_EQ(c.status, 1) << c.log;
    EXPECT_NE(c.log.find(lc.logged), std::string::npos) << c.log;
  } else {
    EXPECT_EQ(c.status, 0) << c.log;
    EXPECT_EQ(c.log.find("error"), std::string::npos) << c.log;
  }
  const fs::path db = PrintedData::Get().path();
  const auto perMaster = ChildDetailsPerMasterDetail(c.run);
  const auto lines = QueryColumn(db, "SELECT LineID FROM OrderLines ORDER BY LineID");
  ASSERT_EQ(perMaster.size(), lines.size());
  std::size_t total = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + lines[i]);
    auto expected = QueryColumn(db, "SELECT s.ShipmentID FROM OrderLines l JOIN Shipments s ON " +
                                        std::string(lc.joinOn) + " WHERE l.LineID = " + lines[i] +
                                        " ORDER BY s.ShipmentID");
    std::vector<std::string> shown;
    for (const SeenSection* s : perMaster[i]) shown.push_back(s->texts.at("txtShipmentID"));
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    total += shown.size();
  }
  const auto joined = QueryColumn(db, std::string("SELECT COUNT(*) FROM OrderLines l JOIN Shipments s ON ") + lc.joinOn);
  EXPECT_EQ(std::to_string(total), joined.at(0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintedLinks,
    ::testing::Values(
        LinkCase{"OneField", "OrderID", "OrderID", "s.OrderID = l.OrderID", ""},
        LinkCase{"TwoFields", "OrderID;ProductID", "OrderID;ProductID",
                 "s.OrderID = l.OrderID AND s.ProductID = l.ProductID", ""},
        LinkCase{"TwoFieldsInBrackets", "[OrderID];[ProductID]", "[OrderID]; [ProductID]",
                 "s.OrderID = l.OrderID AND s.ProductID = l.ProductID", ""},
        // The pair is not made, and the log says so; the other pair still links.
        LinkCase{"AMissingFieldIsLogged", "OrderID;ProductCode", "OrderID;ProductID", "s.OrderID = l.OrderID",
                 "link field not found: ProductCode (LinkMasterFields"},
        LinkCase{"AMissingChildFieldIsLogged", "ProductID;OrderID", "ProductID;Order", "s.ProductID = l.ProductID",
                 "link field not found: Order (LinkChildFields, in the tables of rptShipments)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- group order

struct GroupOrderCase {
  const char* name;
  std::vector<std::pair<const char*, bool>> levels;  // field, whether it groups
  const char* groupSql;  // NAMES and COUNT(*), SUM(Amount) of each group, in print order
  friend void PrintTo(const GroupOrderCase& c, std::ostream* out) { *out << c.name; }
};

class PrintedGroupOrder : public ::testing::TestWithParam<GroupOrderCase> {};

// Sorting by CODE, then grouping on NAMES: Access prints the groups in CODE
// order, and a new CODE starts a new group.
TEST_P(PrintedGroupOrder, GroupsPrintInTheOrderOfTheLevels) {
  const GroupOrderCase& gc = GetParam();
  velmora::testing::TempDir dir;
  std::string list;
  for (const auto& [field, groups] : gc.levels) list += Level(field, groups);
  int groupLevel = 0;
  for (std::size_t i = 0; i < gc.levels.size(); ++i) {
    if (!gc.levels[i].second) continue;
    list += Section("BreakHeader", TextBox("txtGroup" + std::to_string(groupLevel), gc.levels[i].first),
                    static_cast<int>(i));
    ++groupLevel;
  }
  list += Section("Section", TextBox("txtID", "ID") + TextBox("txtCode", "CODE", 1600));
  for (std::size_t i = gc.levels.size(); i-- > 0;) {
    if (!gc.levels[i].second) continue;
    list += Section("BreakFooter", TextBox("txtCount" + std::to_string(i), "=Count(*)") +
                                       TextBox("txtSum" + std::to_string(i), "=Sum([Amount])", 1600),
                    static_cast<int>(i));
  }
  const Converted c = ImportConvertAndRun(dir, {{"rptPeople", Export("People", list)}}, "rptPeople");
  EXPECT_EQ(c.status, 0) << c.log;

  // The innermost group: its headers and footers against the SQL's groups.
  std::size_t inner = 0;
  for (std::size_t i = 0; i < gc.levels.size(); ++i)
    if (gc.levels[i].second) inner = i;
  const std::string innerSection = groupLevel == 1 ? "" : std::to_string(groupLevel);
  const auto headers = c.run.named(("GH" + innerSection).c_str());
  const auto footers = c.run.named(("GF" + innerSection).c_str());
  const auto expected = QueryRows(PrintedData::Get().path(), gc.groupSql);
  ASSERT_EQ(headers.size(), expected.size()) << c.log;
  ASSERT_EQ(footers.size(), expected.size());
  for (std::size_t g = 0; g < expected.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    EXPECT_EQ(headers[g]->texts.at("txtGroup" + std::to_string(groupLevel - 1)), expected[g][0]);
    EXPECT_DOUBLE_EQ(Number(footers[g]->values.at("txtCount" + std::to_string(inner))), std::stod(expected[g][1]));
    EXPECT_DOUBLE_EQ(Number(footers[g]->values.at("txtSum" + std::to_string(inner))), std::stod(expected[g][2]));
  }
  // Every record printed once.
  const auto count = QueryColumn(PrintedData::Get().path(), "SELECT COUNT(*) FROM People");
  EXPECT_EQ(std::to_string(c.run.named("D").size()), count.at(0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintedGroupOrder,
    ::testing::Values(
        // Without a level before it, the group sorts by its own field.
        GroupOrderCase{"GroupOnly",
                       {{"NAMES", true}},
                       "SELECT NAMES, COUNT(*), SUM(Amount) FROM People GROUP BY NAMES ORDER BY NAMES"},
        GroupOrderCase{"SortBeforeTheGroup",
                       {{"CODE", false}, {"NAMES", true}},
                       "SELECT NAMES, COUNT(*), SUM(Amount) FROM People GROUP BY CODE, NAMES ORDER BY CODE, NAMES"},
        // After the group the sort field orders the records inside it.
        GroupOrderCase{"SortAfterTheGroup",
                       {{"NAMES", true}, {"CODE", false}},
                       "SELECT NAMES, COUNT(*), SUM(Amount) FROM People GROUP BY NAMES ORDER BY NAMES"},
        GroupOrderCase{"SortBetweenTwoGroups",
                       {{"NAMES", true}, {"CODE", false}, {"ID", true}},
                       "SELECT ID, COUNT(*), SUM(Amount) FROM People GROUP BY NAMES, CODE, ID "
                       "ORDER BY NAMES, CODE, ID"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::engine::test
