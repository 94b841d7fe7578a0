#include <QHeaderView>

#include <gtest/gtest.h>

#include "TestHelpers.h"

namespace velmora {
namespace {

TEST(ListView, CountsItemsFromOneAndReadsUnwrittenCellsAsEmpty) {
  QvListView view;
  view.addColumnHeader("a", "A");
  view.addColumnHeader("b", "B");
  view.addColumnHeader("c", "C");
  EXPECT_EQ(view.addItem("first"), 1);
  EXPECT_EQ(view.addItem("second"), 2);
  view.setSubItem(2, 2, "x");
  EXPECT_EQ(view.itemText(1), "first");
  EXPECT_EQ(view.subItem(1, 1), "");
  EXPECT_EQ(view.subItem(2, 2), "x");
  // inserted at a position
  EXPECT_EQ(view.addItem("zero", 1), 1);
  EXPECT_EQ(view.itemText(2), "first");
}

TEST(ListView, PositionsThatDoNotExistRaiseTheIndexError) {
  QvListView view;
  view.addColumnHeader("a", "A");
  view.addColumnHeader("b", "B");
  view.addItem("only");
  EXPECT_QV_ERROR(view.itemText(0), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(view.itemText(2), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(view.subItem(1, 2), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(view.setSubItem(1, 0, "x"), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(view.columnHeaderText(3), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(view.addItem("x", 3), qverr::kIndexOutOfBounds);
  EXPECT_QV_ERROR(view.removeItem(5), qverr::kIndexOutOfBounds);
}

TEST(ListView, KeepsWidthsInTwipsAndShowsThemInPixels) {
  QvListView view;
  ASSERT_EQ(view.twipsPerPixelX(), 15.0);  // 96 dpi
  view.addColumnHeader("a", "A");
  view.addColumnHeader("b", "B");
  EXPECT_EQ(view.columnHeaderWidth(1), QvListView::kDefaultColumnWidthTwips);
  view.setColumnHeaderWidth(1, 1134);
  view.setColumnHeaderWidth(2, 0);
  EXPECT_EQ(view.columnHeaderWidth(1), 1134);  // not rounded through pixels
  EXPECT_EQ(view.header()->sectionSize(0), 76);
  EXPECT_TRUE(view.header()->isSectionHidden(1));
  view.setColumnHeaderWidth(2, 1440);
  EXPECT_FALSE(view.header()->isSectionHidden(1));
  EXPECT_EQ(view.header()->sectionSize(1), 96);
}

TEST(ListView, RemovingAColumnMovesTheCellsToItsRightOneColumnLeft) {
  QvListView view;
  for (const char* k : {"a", "b", "c"}) view.addColumnHeader(k, QString(k).toUpper());
  view.addItemWithCells({"r", "1", "2"});
  view.setColumnHeaderWidth(3, 700);
  view.removeColumnHeader(2);
  ASSERT_EQ(view.columnHeaderCount(), 2);
  EXPECT_EQ(view.columnHeaderText(2), "C");
  EXPECT_EQ(view.columnHeaderKey(2), "c");
  EXPECT_EQ(view.columnHeaderWidth(2), 700);
  EXPECT_EQ(view.subItem(1, 1), "2");
}

TEST(ListView, FindsItemTextsIgnoringCaseFromAStartPosition) {
  QvListView view;
  view.addColumnHeader("a", "A");
  for (const char* t : {"Apple", "banana", "Blueberry", "BANANA"}) view.addItem(t);
  struct Case { const char* text; int start; bool partial; int found; };
  for (const Case& c : {Case{"BANANA", 1, false, 2}, Case{"banana", 3, false, 4}, Case{"b", 1, true, 2},
                        Case{"bl", 1, true, 3}, Case{"ban", 1, false, 0}, Case{"apple", 2, false, 0},
                        Case{"", 1, true, 1}, Case{"x", 5, true, 0}})
    EXPECT_EQ(view.findItem(c.text, c.start, c.partial), c.found) << c.text << " from " << c.start;
  EXPECT_QV_ERROR(view.findItem("a", 0, true), qverr::kIndexOutOfBounds);
}

TEST(ListView, SortsByTheKeyColumnAndPlacesNewItemsInOrder) {
  QvListView view;
  view.addColumnHeader("a", "A");
  view.addColumnHeader("b", "B");
  view.addItemWithCells({"pear", "2"});
  view.addItemWithCells({"Apple", "3"});
  view.addItemWithCells({"banana", "1"});
  view.setSorted(true);
  EXPECT_EQ(view.itemText(1), "Apple");
  EXPECT_EQ(view.itemText(3), "pear");
  EXPECT_EQ(view.addItem("cherry"), 3);
  view.setSortOrder(1);
  EXPECT_EQ(view.itemText(1), "pear");
  view.setSortKey(1);
  view.setSortOrder(0);
  EXPECT_EQ(view.itemText(1), "cherry");  // empty cell first
  EXPECT_EQ(view.itemText(2), "banana");
  EXPECT_QV_ERROR(view.setSortOrder(2), qverr::kInvalidPropertyValue);
}

TEST(ListView, SelectsOneItemAtATime) {
  QvListView view;
  view.addColumnHeader("a", "A");
  for (const char* t : {"a", "b", "c"}) view.addItem(t);
  EXPECT_EQ(view.selectedPosition(), 0);
  view.selectItem(2);
  view.selectItem(3);
  EXPECT_EQ(view.selectedPosition(), 3);
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
  view.clearItemSelection();
  EXPECT_EQ(view.selectedPosition(), 0);
}

TEST(ListView, WorksWithNoColumns) {
  QvListView view;
  EXPECT_EQ(view.columnHeaderCount(), 0);
  EXPECT_EQ(view.addItem("text"), 1);
  EXPECT_EQ(view.itemText(1), "text");
  EXPECT_QV_ERROR(view.subItem(1, 1), qverr::kIndexOutOfBounds);
}

}  // namespace
}  // namespace velmora
