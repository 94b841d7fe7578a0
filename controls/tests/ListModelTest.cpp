/*
 * Tests the list model on its own, without a control around it. A ModelFixture gives each test a
 * fresh model, the list view it writes to, and a host that records property notifications, clicks
 * and removed columns and can supply a width to share out. Tests set up columns and values, then
 * read the result back through the model, the view or the host's records. Columns must be set
 * before values are assigned, because values are dealt out by the column count of that moment.
 * Model rows and columns count from 0, the view's columns from 1.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"

namespace velmora {
namespace {

using testing::ModelFixture;

struct WidthsCase {
  const char* name;
  const char* widths;
  int columns;
  QList<double> expected;
};

// Shows a failed case as its widths and column count instead of raw bytes.
void PrintTo(const WidthsCase& c, std::ostream* os) { *os << "'" << c.widths << "' on " << c.columns; }

class ColumnWidthsTest : public ::testing::TestWithParam<WidthsCase> {};

TEST_P(ColumnWidthsTest, AppliesEntriesToTheColumns) {
  ModelFixture f;
  f.model.setColumnCount(GetParam().columns);
  // 777 is a width that no entry produces, so a column the model left alone can be told from one
  // it set.
  for (int c = 1; c <= GetParam().columns; ++c) f.view.setColumnHeaderWidth(c, 777);
  f.model.setColumnWidths(GetParam().widths);
  EXPECT_EQ(f.widths(), GetParam().expected) << GetParam().widths;
  // The text is returned as it was given, with its units and surplus entries, and not rebuilt from
  // the widths.
  EXPECT_EQ(f.model.ColumnWidths(), GetParam().widths);
  EXPECT_EQ(f.host.notified.last(), "ColumnWidths");
}

// Widths are in twips, 1440 to the inch. "2cm" is 2 / 2.54 * 1440 = 1133.9, rounded to 1134, and
// 1.5 inches are 2160. Empty and negative entries fall back to one inch, but a word without a
// number counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, ColumnWidthsTest,
    ::testing::Values(WidthsCase{"ZeroHidesTheColumn", "0;1in", 2, {0, 1440}},
                      WidthsCase{"EmptyEntryIsAnInch", ";500", 2, {1440, 500}},
                      WidthsCase{"NegativeEntryIsAnInch", "-5;2cm", 2, {1440, 1134}},
                      WidthsCase{"ExtraEntriesIgnored", "100;200;300", 2, {100, 200}},
                      WidthsCase{"MissingEntriesKeepWidths", "100", 3, {100, 777, 777}},
                      WidthsCase{"InchesAndAWordOfNoNumber", "1.5\";abc", 2, {2160, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListModelWidths, AnEntryBeyond16BitsOverflowsAfterTheColumnsBeforeIt) {
  ModelFixture f;
  f.model.setColumnCount(3);
  // 40000 is more than the 32,767 a signed 16-bit number holds. Entries are applied from left to
  // right, so 100 is already set when the error comes, and 200 is not reached.
  EXPECT_QV_ERROR(f.model.setColumnWidths("100;40000;200"), qverr::kOverflow);
  EXPECT_EQ(f.widths(), (QList<double>{100, 1440, 1440}));
  // The text is stored although applying it failed.
  EXPECT_EQ(f.model.ColumnWidths(), "100;40000;200");
}

TEST(ListModelWidths, EmptyWidthsShareTheHostTotalHalvesToEven) {
  ModelFixture f;
  f.model.setColumnCount(2);
  // A half rounds to the even neighbour: 3001 / 2 = 1500.5 becomes 1500, and 3003 / 2 = 1501.5
  // becomes 1502. Plain rounding up would give 1501 in the first case.
  f.host.splitTotal = 3001;  // 1500.5 each
  f.model.setColumnWidths("");
  EXPECT_EQ(f.widths(), (QList<double>{1500, 1500}));
  f.host.splitTotal = 3003;  // 1501.5 each
  f.model.ApplyColumnWidths();
  EXPECT_EQ(f.widths(), (QList<double>{1502, 1502}));
  // Column 1 gets an odd width first, so that a fresh split would show.
  f.host.splitTotal.reset();  // a host without a total leaves the widths
  f.view.setColumnHeaderWidth(1, 9);
  f.model.ApplyColumnWidths();
  EXPECT_EQ(f.widths(), (QList<double>{9, 1502}));
}

TEST(ListModelWidths, EqualSplitWithNoColumnsDividesByZero) {
  ModelFixture f;
  f.host.splitTotal = 3000;
  // The shared width is the total divided by the column count, which is 0 here. It is raised as
  // the control's own error.
  EXPECT_QV_ERROR(f.model.setColumnWidths(""), qverr::kDivisionByZero);
}

TEST(ListModelColumns, ColumnCountAddsAndRemovesColumnsAndNotifies) {
  ModelFixture f;
  EXPECT_TRUE(f.view.hideColumnHeaders());  // headings hidden until ColumnHeads
  f.model.setColumnCount(3);
  EXPECT_EQ(f.model.ColumnCount(), 3);
  EXPECT_EQ(f.headings(), (QStringList{"", "", ""}));
  EXPECT_TRUE(f.model.RequeryPending());
  // The flag is cleared by hand so that the next call shows its own effect: removing columns makes
  // no requery due, while adding them or setting the same count does.
  f.model.setRequeryPending(false);
  f.model.setColumnCount(1);
  EXPECT_EQ(f.model.ColumnCount(), 1);
  EXPECT_EQ(f.host.columnsRemoved, 1);
  EXPECT_FALSE(f.model.RequeryPending());
  f.model.setColumnCount(1);  // same count: nothing changes but a requery is due
  EXPECT_EQ(f.model.ColumnCount(), 1);
  EXPECT_TRUE(f.model.RequeryPending());
  EXPECT_EQ(f.host.notified, (QStringList{"ColumnCount", "ColumnCount", "ColumnCount"}));
  // A negative count is refused without touching the columns.
  EXPECT_QV_ERROR(f.model.setColumnCount(-1), qverr::kInvalidPropertyValue);
  EXPECT_EQ(f.model.ColumnCount(), 1);
}

TEST(ListModelColumns, ColumnHeadsShowsTheHeadingRow) {
  ModelFixture f;
  // HideHeadings and the view's setting both mean the opposite of ColumnHeads, and they must
  // change together.
  f.model.setColumnHeads(true);
  EXPECT_FALSE(f.view.hideColumnHeaders());
  EXPECT_FALSE(f.model.HideHeadings());
  f.model.setColumnHeads(false);
  EXPECT_TRUE(f.view.hideColumnHeaders());
  EXPECT_EQ(f.host.notified, (QStringList{"ColumnHeads", "ColumnHeads"}));
}

TEST(ListModelValues, HeadingsComeFirstWhileColumnHeadsIsOn) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setColumnHeads(true);
  // Drops the notifications of the setup, so the list below holds those of the assignment alone.
  f.host.notified.clear();
  f.model.setRowValueList("Id;Name;1;Ann;2;Bob");
  EXPECT_EQ(f.headings(), (QStringList{"Id", "Name"}));
  ASSERT_EQ(f.model.ListCount(), 2);
  EXPECT_EQ(f.row(0), (QStringList{"1", "Ann"}));
  EXPECT_EQ(f.row(1), (QStringList{"2", "Bob"}));
  // RowValueList is notified last, once the rows are in place.
  EXPECT_EQ(f.host.notified, (QStringList{"Column", "Column", "RowValueList"}));
}

TEST(ListModelValues, WithoutHeadingsEveryValueIsACell) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("Id;Name;1;Ann;2;Bob");
  ASSERT_EQ(f.model.ListCount(), 3);
  EXPECT_EQ(f.row(0), (QStringList{"Id", "Name"}));
  EXPECT_EQ(f.row(2), (QStringList{"2", "Bob"}));
  // With headings off the first values stay cells and the headings are left untouched.
  EXPECT_EQ(f.headings(), (QStringList{"", ""}));
}

TEST(ListModelValues, TrailingSemicolonAddsAnEmptyValueAndEmptyTextNoRows) {
  ModelFixture f;
  f.model.setColumnCount(1);
  // The text is split at each semicolon, so "a;b;" has three values, the last one empty. An empty
  // text is the exception: it gives no rows, not one empty row.
  f.model.setRowValueList("a;b;");
  ASSERT_EQ(f.model.ListCount(), 3);
  EXPECT_EQ(f.model.List(2, 0), "");
  f.model.setRowValueList("");
  EXPECT_EQ(f.model.ListCount(), 0);
  EXPECT_EQ(f.model.RowValueList(), "");
}

TEST(ListModelValues, GetterReturnsTheStoredTextNotTheRows) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann;2");
  // A row added later does not enter the stored text.
  f.model.AddItem("9");
  EXPECT_EQ(f.model.RowValueList(), "1;Ann;2");
  EXPECT_EQ(f.row(1), (QStringList{"2", ""}));  // a short last row
}

TEST(ListModelValues, HeadingsBeyondTheColumnsRaiseTheIndexError) {
  ModelFixture f;
  f.model.setColumnHeads(true);
  // Without columns there is no heading to take "Id", so the error comes with the first value.
  EXPECT_QV_ERROR(f.model.setRowValueList("Id;Name"), qverr::kIndexOutOfBounds);
}

TEST(ListModelValues, ACellBeyondTheColumnsRaisesTheIndexErrorKeepingTheRow) {
  ModelFixture f;  // no columns: the second value has no column to go to
  // The first value goes in with the new row and needs no column. The second fails, and both the
  // row and the stored text stay.
  EXPECT_QV_ERROR(f.model.setRowValueList("a;b"), qverr::kIndexOutOfBounds);
  ASSERT_EQ(f.model.ListCount(), 1);
  EXPECT_EQ(f.model.List(0, 0), "a");
  EXPECT_EQ(f.model.RowValueList(), "a;b");
}

TEST(ListModelValues, WhileSortedCellsStayWithTheirRows) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setSorted(true);
  f.model.setSortKey(1);
  // The rows are sorted while they are being filled. A new row has no text in its sort column
  // until the second value arrives, and it may move then. Cells must follow their row and not its
  // position; by the second column the order is 1, 2, 3, so c, b, a.
  f.model.setRowValueList("b;2;a;3;c;1");
  EXPECT_EQ(f.row(0), (QStringList{"c", "1"}));
  EXPECT_EQ(f.row(1), (QStringList{"b", "2"}));
  EXPECT_EQ(f.row(2), (QStringList{"a", "3"}));
}

TEST(ListModelCells, NegativeRowMeansTheSelectedRow) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann;2;Bob");
  f.host.notified.clear();
  // With nothing selected, row -1 reads as empty and a write to it is dropped without an error or
  // a notification.
  EXPECT_EQ(f.model.List(-1, 0), "");
  f.model.setList(-1, 0, "x");
  EXPECT_EQ(f.model.List(0, 0), "1");
  EXPECT_EQ(f.model.List(1, 0), "2");
  EXPECT_TRUE(f.host.notified.isEmpty());
  f.model.SelectRow(1);
  // Column reads from the selected row, here row 1.
  EXPECT_EQ(f.model.Column(1), "Bob");
  f.model.setList(-1, 1, "Bea");
  EXPECT_EQ(f.model.List(1, 1), "Bea");
  EXPECT_EQ(f.host.notified, QStringList{"Column"});
  EXPECT_EQ(f.host.clicks, 0);  // SelectRow raises no Click
}

TEST(ListModelCells, RowsAndColumnsOutsideTheListRaiseTheIndexError) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann");
  // One row and two columns are there, so row 1 and column 2 are the first positions outside.
  EXPECT_QV_ERROR(f.model.List(1, 0), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(f.model.List(0, 2), qverr::kIndexOutOfBounds);
  // -1 has its special meaning for rows alone; as a column it is out of range.
  EXPECT_QV_ERROR(f.model.setList(0, -1, "x"), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(f.model.RemoveItem(1), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(f.model.ItemData(3), qverr::kIndexOutOfBounds);
}

TEST(ListModelRows, AddRemoveAndClear) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setColumnHeads(true);
  f.model.setRowValueList("Id;Name;1;Ann;2;Bob");
  EXPECT_EQ(f.model.AddItem("3"), 2);
  // The position counts from 1 and the result from 0, so position 1 returns row 0.
  EXPECT_EQ(f.model.AddItem("0", 1), 0);  // the list view's own 1-based position
  EXPECT_EQ(f.model.List(0, 0), "0");
  f.model.RemoveItem(0);
  EXPECT_EQ(f.model.List(0, 0), "1");
  EXPECT_EQ(f.model.ListCount(), 3);
  // Clear takes the rows away and leaves columns and headings, so the list can be refilled without
  // setting them again.
  f.model.Clear();
  EXPECT_EQ(f.model.ListCount(), 0);
  EXPECT_EQ(f.model.ColumnCount(), 2);
  EXPECT_EQ(f.headings(), (QStringList{"Id", "Name"}));
}

TEST(ListModelRows, ItemDataFollowsTheBoundColumn) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann;2;Bob");
  EXPECT_EQ(f.model.ItemData(1), "2");
  f.model.setBoundColumn(1);
  EXPECT_EQ(f.model.ItemData(1), "Bob");
  // -1 stands for the row's own number from 0, so row 1 gives "1" whatever its cells hold.
  f.model.setBoundColumn(-1);  // the row number
  EXPECT_EQ(f.model.ItemData(1), "1");
  // The column count may change later, so the range is tested when a row is read and not here.
  f.model.setBoundColumn(5);  // stored without a test; reading fails
  EXPECT_EQ(f.model.BoundColumn(), 5);
  EXPECT_QV_ERROR(f.model.ItemData(0), qverr::kIndexOutOfBounds);
}

struct FindCase {
  const char* name;
  const char* str;
  int col, start;
  bool partial;
  int found;
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << "'" << c.str << "' col " << c.col << " from " << c.start << (c.partial ? " partial" : " whole");
}

class FindItemTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindItemTest, FindsTheFirstMatchingRow) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann;2;bobby;3;Bob;4;Carl;5;BOB");
  const FindCase& c = GetParam();
  EXPECT_EQ(f.model.FindItem(c.str, c.col, c.start, c.partial), c.found) << c.str;
}

// The second column holds Ann, bobby, Bob, Carl and BOB in rows 0 to 4. The prefix "b" stops at
// row 1, the whole text "bob" passes bobby and stops at row 2, and from row 3 on it finds row 4. A
// start of 5, just past the last row, gives -1 and not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindItemTest,
    ::testing::Values(FindCase{"PrefixInAnyCase", "b", 1, 0, true, 1},
                      FindCase{"WholeCellOnly", "bob", 1, 0, false, 2},
                      FindCase{"FromAStartRow", "bob", 1, 3, false, 4},
                      FindCase{"StartBeyondTheRows", "x", 0, 5, true, -1},
                      FindCase{"EmptyPrefixTakesTheFirstRow", "", 1, 0, true, 0},
                      FindCase{"ColumnZeroThroughTheListView", "3", 0, 0, false, 2},
                      FindCase{"ColumnZeroPastTheMatch", "3", 0, 3, false, -1},
                      FindCase{"LongerThanEveryCell", "carlos", 1, 0, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListModelFind, DefaultsArePrefixOnColumnZeroFromTheTop) {
  ModelFixture f;
  f.model.setColumnCount(1);
  f.model.setRowValueList("Apple;Banana;Blueberry");
  EXPECT_EQ(f.model.FindItem("b"), 1);
  EXPECT_EQ(f.model.FindRow("blueberry", 0), 2);
  // FindRow compares whole cells, so "blue" misses "Blueberry", which FindItem would find as a
  // prefix.
  EXPECT_EQ(f.model.FindRow("blue", 0), -1);
  // A start below 0 is an error, unlike a start beyond the last row, which merely finds nothing.
  EXPECT_QV_ERROR(f.model.FindItem("b", 0, -1), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(f.model.FindItem("b", 1, -1), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(f.model.FindItem("b", 3), qverr::kIndexOutOfBounds);
}

TEST(ListModelSelection, SelectRowAndNotifyRaisesClick) {
  ModelFixture f;
  f.model.setColumnCount(1);
  f.model.setRowValueList("a;b;c");
  EXPECT_EQ(f.model.ListIndex(), -1);
  // Selects as SelectRow does and then tells the host, which is the one difference between the
  // two.
  f.model.SelectRowAndNotify(2);
  EXPECT_EQ(f.model.ListIndex(), 2);
  EXPECT_EQ(f.host.clicks, 1);
  f.model.ClearSelection();
  EXPECT_EQ(f.model.ListIndex(), -1);
  EXPECT_QV_ERROR(f.model.SelectRow(3), qverr::kIndexOutOfBounds);
}

TEST(ListModelSettings, SortAndGridLineSettingsGoToTheListViewAndNotify) {
  ModelFixture f;
  f.model.setSorted(true);
  // No columns exist yet: the sort key and the bound column are accepted without a range test.
  f.model.setSortKey(1);
  f.model.setSortOrder(1);
  f.model.setGridLines(true);
  f.model.setBoundColumn(2);
  EXPECT_TRUE(f.view.sorted());
  EXPECT_EQ(f.view.sortKey(), 1);
  EXPECT_EQ(f.view.sortOrder(), 1);
  EXPECT_TRUE(f.view.gridLines());
  // Each setting notifies once under its own name, in the order of the calls.
  EXPECT_EQ(f.host.notified, (QStringList{"Sorted", "SortKey", "SortOrder", "GridLines", "BoundColumn"}));
}

}  // namespace
}  // namespace velmora
