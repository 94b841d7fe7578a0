#include <QDate>

#include <gtest/gtest.h>

#include "QvMultiColumn/QvMemoryDataSource.h"
#include "TestHelpers.h"

namespace velmora {
namespace {

using testing::ModelFixture;

std::shared_ptr<QvMemoryDataSource> idName() {
  return std::make_shared<QvMemoryDataSource>(QStringList{"Id", "Name"},
                                              QvRecords{{1, "Ann"}, {2, "Bob"}});
}

// A recordset over memory rows that fails with a chosen error number when a
// chosen value is read, or reports a chosen record count.
class FaultyRecordset : public QvMemoryRecordset {
 public:
  FaultyRecordset(QStringList names, QvRecords rows)
      : QvMemoryRecordset(std::move(names), std::make_shared<const QvRecords>(std::move(rows))) {}
  QVariant fieldValue(int i) const override {
    const QVariant v = QvMemoryRecordset::fieldValue(i);
    if (v == QVariant("fail94")) throw QvError(qverr::kInvalidUseOfNull, "Invalid use of Null");
    if (v == QVariant("fail5")) throw QvError(qverr::kInvalidArgument, "broken value");
    return v;
  }
  qint64 recordCount() const override { return count ? *count : QvMemoryRecordset::recordCount(); }
  std::optional<qint64> count;
};

TEST(Fill, OneColumnPerFieldAndOneRowPerRecord) {
  ModelFixture f;
  f.model.setColumnHeads(true);
  f.model.setColumnCount(4);
  f.host.notified.clear();
  f.model.setRowSource(idName());
  EXPECT_EQ(f.model.ColumnCount(), 2);
  EXPECT_EQ(f.headings(), (QStringList{"Id", "Name"}));
  EXPECT_EQ(f.view.columnHeaderKey(2), "Name");
  ASSERT_EQ(f.model.ListCount(), 2);
  EXPECT_EQ(f.row(0), (QStringList{"1", "Ann"}));
  EXPECT_EQ(f.row(1), (QStringList{"2", "Bob"}));
  EXPECT_FALSE(f.view.hideColumnHeaders());
  EXPECT_FALSE(f.model.RequeryPending());
  EXPECT_TRUE(f.host.notified.isEmpty());  // RowSource notifies nothing
}

TEST(Fill, CellTextsOfNullsSpacesAndDates) {
  ModelFixture f;
  f.model.setRowSource(std::make_shared<QvMemoryDataSource>(
      QStringList{"A", "B", "C"},
      QvRecords{{QVariant(), "abc   ", "  abc"}, {QDate(2005, 5, 16), "2005-05-16", "x"}}));
  EXPECT_EQ(f.row(0), (QStringList{"", "abc", "  abc"}));
  EXPECT_EQ(f.row(1), (QStringList{"5/16/2005", "5/16/2005", "x"}));
}

// Numbers, dates and times of a fill are kept as values; everything that
// reads cells sees the text they are written as, and searches and sorts go
// by that text as they do for texts.
TEST(Fill, ValuesReadAsTheirTextInCellsSearchesAndSorts) {
  ModelFixture f;
  f.model.setRowSource(std::make_shared<QvMemoryDataSource>(
      QStringList{"Id", "Amount", "Since"},
      QvRecords{{10, 1.5, QDate(2005, 5, 16)}, {9, 10.25, QDate(1999, 12, 31)}, {100, -2.0, "2001-02-03"}}));
  EXPECT_EQ(f.row(0), (QStringList{"10", "1.5", "5/16/2005"}));
  EXPECT_EQ(f.row(2), (QStringList{"100", "-2", "2/3/2001"}));
  EXPECT_EQ(f.model.FindItem("10.25", 1), 1);
  EXPECT_EQ(f.model.FindItem("12/31", 2, 0, false), -1);
  EXPECT_EQ(f.model.FindItem("12/31", 2, 0, true), 1);
  EXPECT_EQ(f.model.FindItem("12/31/1999", 2), 1);
  EXPECT_EQ(f.model.FindItem("1", 0, 0, true), 0);
  EXPECT_EQ(f.model.FindItem("1", 0, 1, true), 2);
  // Sorted by the text, as a list of texts is: "10" < "100" < "9".
  f.model.setSortKey(0);
  f.model.setSorted(true);
  EXPECT_EQ(f.model.List(0, 0), "10");
  EXPECT_EQ(f.model.List(1, 0), "100");
  EXPECT_EQ(f.model.List(2, 0), "9");
  EXPECT_EQ(f.row(2), (QStringList{"9", "10.25", "12/31/1999"}));
  // A cell written over is a text like any other.
  f.model.setList(0, 1, "n/a");
  EXPECT_EQ(f.row(0), (QStringList{"10", "n/a", "5/16/2005"}));
  // The item model hands the views the same texts.
  const QAbstractItemModel* items = f.view.model();
  EXPECT_EQ(items->data(items->index(2, 2)).toString(), "12/31/1999");
}

TEST(Fill, ASourceWithoutRecordsHidesTheHeadings) {
  ModelFixture f;
  f.model.setColumnHeads(true);
  f.model.setRowSource(std::make_shared<QvMemoryDataSource>(QStringList{"Id", "Name"}, QvRecords{}));
  EXPECT_EQ(f.model.ColumnCount(), 2);
  EXPECT_EQ(f.model.ListCount(), 0);
  EXPECT_TRUE(f.view.hideColumnHeaders());
  EXPECT_TRUE(f.model.HideHeadings());
  EXPECT_TRUE(f.model.ColumnHeads());
}

TEST(Fill, ColumnCountZeroBringsBackTheFieldCountOfTheLastFill) {
  ModelFixture f;
  f.model.setRowSource(std::make_shared<QvMemoryDataSource>(QStringList{"A", "B", "C", "D", "E"},
                                                            QvRecords{{1, 2, 3, 4, 5}}));
  EXPECT_EQ(f.model.SourceFieldCount(), 5);
  f.model.setColumnCount(2);
  EXPECT_EQ(f.model.ColumnCount(), 2);
  f.model.setColumnCount(0);
  EXPECT_EQ(f.model.ColumnCount(), 5);
  EXPECT_EQ(f.headings(), (QStringList{"A", "B", "", "", ""}));
  EXPECT_TRUE(f.model.RequeryPending());
  f.model.Requery();
  EXPECT_EQ(f.headings(), (QStringList{"A", "B", "C", "D", "E"}));
  EXPECT_FALSE(f.model.RequeryPending());
}

TEST(Fill, RequeryWithoutASourceAndAssigningNoneChangeNothing) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann");
  f.model.Requery();
  f.model.setRowSource(nullptr);
  EXPECT_EQ(f.model.RowSource(), nullptr);
  EXPECT_EQ(f.model.ListCount(), 1);
  EXPECT_EQ(f.model.ColumnCount(), 2);
}

TEST(Fill, ReplacesColumnsAndRowsButKeepsTheValueListText) {
  ModelFixture f;
  f.model.setColumnCount(3);
  f.model.setRowValueList("a;b;c;d;e;f");
  auto source = idName();
  f.model.setRowSource(source);
  EXPECT_EQ(f.model.RowSource(), source);
  EXPECT_EQ(f.model.ListCount(), 2);
  EXPECT_EQ(f.model.RowValueList(), "a;b;c;d;e;f");
}

TEST(Fill, ColumnWidthsApplyToTheNewColumns) {
  ModelFixture f;
  f.model.setColumnWidths("0;2cm");
  f.model.setRowSource(idName());
  EXPECT_EQ(f.widths(), (QList<double>{0, 1134}));
  f.model.setColumnWidths("");
  f.host.splitTotal = 3000;
  f.model.Requery();
  EXPECT_EQ(f.widths(), (QList<double>{1500, 1500}));
}

TEST(Fill, InvalidUseOfNullIsPassedOverAndTheFillGoesOn) {
  ModelFixture f;
  FaultyRecordset rs({"A", "B"}, {{"1", "fail94"}, {"2", "two"}});
  f.model.FillFromRecordset(&rs);
  ASSERT_EQ(f.model.ListCount(), 2);
  EXPECT_EQ(f.row(0), (QStringList{"1", ""}));
  EXPECT_EQ(f.row(1), (QStringList{"2", "two"}));
}

TEST(Fill, AnyOtherErrorEndsTheFillKeepingWhatWasDone) {
  ModelFixture f;
  FaultyRecordset rs({"A", "B"}, {{"1", "one"}, {"2", "fail5"}, {"3", "three"}});
  EXPECT_QV_ERROR(f.model.FillFromRecordset(&rs), qverr::kInvalidArgument);
  EXPECT_EQ(f.model.ColumnCount(), 2);
  ASSERT_EQ(f.model.ListCount(), 2);  // the failing row keeps the part read
  EXPECT_EQ(f.row(1), (QStringList{"2", ""}));
}

TEST(Fill, MoreThan32767RecordsOverflowLeavingTheColumnsWithoutRows) {
  ModelFixture f;
  f.model.setColumnCount(1);
  f.model.setRowValueList("old");
  FaultyRecordset rs({"A", "B"}, {{"1", "one"}});
  rs.count = 40000;
  EXPECT_QV_ERROR(f.model.FillFromRecordset(&rs), qverr::kOverflow);
  EXPECT_EQ(f.headings(), (QStringList{"A", "B"}));
  EXPECT_EQ(f.model.ListCount(), 0);
}

TEST(Fill, ANegativeRecordCountAddsNoRows) {
  ModelFixture f;
  FaultyRecordset rs({"A"}, {{"1"}});
  rs.count = -1;
  f.model.FillFromRecordset(&rs);
  EXPECT_EQ(f.model.ColumnCount(), 1);
  EXPECT_EQ(f.model.ListCount(), 0);
}

TEST(Fill, NoRecordsetOnlyEmptiesTheRows) {
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann");
  f.model.setRequeryPending(true);
  f.model.FillFromRecordset(nullptr);
  EXPECT_EQ(f.model.ListCount(), 0);
  EXPECT_EQ(f.model.ColumnCount(), 2);
  EXPECT_TRUE(f.model.RequeryPending());
}

TEST(Fill, WhileSortedRowsArriveInOrderWithTheirCells) {
  ModelFixture f;
  f.model.setSorted(true);
  f.model.setSortKey(1);
  f.model.setRowSource(std::make_shared<QvMemoryDataSource>(QStringList{"Id", "Name"},
                                                            QvRecords{{1, "Cy"}, {2, "Al"}, {3, "Bo"}}));
  EXPECT_EQ(f.row(0), (QStringList{"2", "Al"}));
  EXPECT_EQ(f.row(2), (QStringList{"1", "Cy"}));
}

}  // namespace
}  // namespace velmora
