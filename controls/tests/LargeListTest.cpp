// Lists beyond Access's 32,767 rows: the compact row store, large fills in
// batches that let the program's events run, the case-insensitive text
// comparison of the searches, and the list's item model as views see it.
#include <QCoreApplication>
#include <QHeaderView>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

#include "QvFieldCell.h"
#include "QvListItemModel.h"
#include "QvMultiColumn/QvFieldFormat.h"
#include "QvMultiColumn/QvMemoryDataSource.h"
#include "QvMultiColumn/QvTextCompare.h"
#include "QvRowStore.h"
#include "TestHelpers.h"

namespace velmora {
namespace {

using testing::ModelFixture;

TEST(RowStore, KeepsCellsOfAnyLengthAndReadsUnwrittenOnesAsEmpty) {
  QvRowStore rows;
  // A row stores just the cells it was given and reads as empty past them. Row 0 stores three
  // cells, the last one empty, so cells 2 and 7 both read as empty and storedCells tells them
  // apart.
  const QString longCell(70000, u'x');  // longer than a one-unit length
  rows.appendRow({"a", longCell, ""});
  rows.appendRow({});
  EXPECT_EQ(rows.cell(0, 1).size(), 70000);
  EXPECT_EQ(rows.cell(0, 2), u"");
  EXPECT_EQ(rows.cell(0, 7), u"");
  EXPECT_EQ(rows.storedCells(0), 3);
  rows.setCell(1, 3, u"d");  // the cells before it become empty cells
  EXPECT_EQ(rows.cells(1), (QStringList{"", "", "", "d"}));
  rows.setCell(0, 1, u"b");
  EXPECT_EQ(rows.cells(0), (QStringList{"a", "b", ""}));
  // The column goes from both rows, so the later cells move one place left: "d" in row 1 goes from
  // index 3 to index 2.
  rows.removeColumn(0);
  EXPECT_EQ(rows.cells(0), (QStringList{"b", ""}));
  EXPECT_EQ(rows.cells(1), (QStringList{"", "", "d"}));
  // Old row 0, now {"b", ""}, ends up at position 1. A swap is its own inverse, so this check does
  // not show whether the list names old or new positions.
  rows.reorder({1, 0});
  EXPECT_EQ(rows.cell(1, 0), u"b");
}

// Values a fill keeps as values read exactly as FormatFieldValue writes
// them, whether read in place, as views (written once and kept) or after
// the row around them changed.
TEST(RowStore, ValuesOfAFillReadAsTheirFormattedText) {
  // The locale is fixed because the texts written out below, such as "2/29/2020 11:59:59 PM", are
  // in the US form and must not depend on the machine's settings.
  const QLocale locale(QLocale::English, QLocale::UnitedStates);
  // Edge cases for storing a value in place of its text. -9007199254740993 is one past what a
  // double holds exactly, so an integer kept as a double would come back changed. The texts that
  // look like dates, times or numbers must keep their spelling, blanks included, and the null
  // dates and times must read as FormatFieldValue writes them.
  const QVariantList values{
      0, -7, std::numeric_limits<int>::max(), qlonglong(-9007199254740993LL), std::numeric_limits<qlonglong>::min(),
      1.25, -0.1, 1e300, 123456789.0, 3.0, std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::infinity(), QDate(2005, 5, 16), QDate(1, 1, 1), QDate(9999, 12, 31),
      QDate(12000, 1, 1), QDate(), QDateTime(QDate(2005, 5, 16), QTime(13, 4, 5, 678)),
      QDateTime(QDate(2005, 5, 16), QTime(0, 0)), QDateTime(), QTime(7, 8, 9), QTime(0, 0), QTime(),
      QStringLiteral("2005-05-16"), QStringLiteral(" 5/16/05 "), QStringLiteral("2005-05-16 13:04:05"),
      QStringLiteral("13:04"), QStringLiteral("abc   "), QStringLiteral("  abc"), QStringLiteral("12345"),
      QString(QChar(0xFFF3)), QString(0xFFF0, u'x'), QString(), true, QVariant(), QVariant(QMetaType::fromType<int>()),
      QByteArray("raw"), 4.5f, 7u};
  QvRowStore rows;
  // The store formats value cells when they are read, so it needs the same locale as
  // AppendFieldCell and the expected texts.
  rows.setValueLocale(locale);
  QvRowBuilder row;
  std::vector<QString> blocks;
  for (const QVariant& v : values) {
    row.clear();
    // Text cells on both sides show up a value cell whose extent is misjudged: "after" would then
    // read wrong.
    row.addText(u"before");
    AppendFieldCell(row, v, locale);
    row.addText(u"after");
    ASSERT_EQ(row.cellCount(), 3);
    blocks.push_back(row.block());
  }
  // Blocks keep their order, so row r holds values[r] in the loop below.
  rows.appendBlocks(std::move(blocks));
  for (int r = 0; r < rows.rowCount(); ++r) {
    const QString expected = FormatFieldValue(values[r], locale);
    // The text is cut to 40 characters because one of the values is 65,520 characters long.
    SCOPED_TRACE(QStringLiteral("value %1, \"%2\"").arg(r).arg(expected.left(40)).toStdString());
    EXPECT_EQ(rows.storedCells(r), 3);
    // The order of these reads matters. text and cells read the value while it is still stored as
    // a value; textCell then writes it as text and keeps it, which is why cell can return it
    // afterwards. Without that step cell gives an empty text for a value, as checked further down.
    EXPECT_EQ(rows.text(r, 1), expected);
    EXPECT_EQ(rows.cells(r), (QStringList{"before", expected, "after"}));
    EXPECT_EQ(rows.textCell(r, 1), expected);  // written as text and kept
    EXPECT_EQ(rows.cell(r, 1), expected);
    EXPECT_EQ(rows.cell(r, 2), u"after");
  }
  // Changing a row moves its value cells along untouched.
  row.clear();
  row.addText(u"a");
  row.addNumber(2.5);
  row.addDateTime(QDate(2020, 2, 29), QTime(23, 59, 59));
  rows.appendBlocks({row.block()});
  const int last = rows.rowCount() - 1;
  EXPECT_EQ(rows.cell(last, 1), u"");  // a value, not a text yet
  // Index 4 lies one past the end of a three-cell row, so index 3 is filled with an empty cell and
  // the two values must survive the rewrite.
  rows.setCell(last, 4, u"e");
  EXPECT_EQ(rows.cells(last), (QStringList{"a", "2.5", "2/29/2020 11:59:59 PM", "", "e"}));
  rows.removeColumn(0);
  EXPECT_EQ(rows.cells(last), (QStringList{"2.5", "2/29/2020 11:59:59 PM", "", "e"}));
  // A text replaces a number in front of a date still kept as a value, so the date must be found
  // again behind a cell of another size.
  rows.setCell(last, 0, u"x");
  EXPECT_EQ(rows.cells(last), (QStringList{"x", "2/29/2020 11:59:59 PM", "", "e"}));
}

TEST(TextCompare, EqualsIgnoringCaseAsQtDoes) {
  struct Case { const char16_t* a; const char16_t* b; };
  // The expected result comes from Qt's own comparison, so equal and unequal pairs both belong
  // here. U+212A is the Kelvin sign, which folds to "k". "[" and "{" differ by 0x20, as a capital
  // and its small letter do, so a comparison that merely ignores that bit would wrongly match
  // them.
  for (const Case& c : {Case{u"Customer 1", u"customer 1"}, Case{u"abc", u"abd"}, Case{u"abc", u"ab"},
                        Case{u"", u""}, Case{u"Äpfel", u"äPFEL"}, Case{u"\u212Aelvin", u"kelvin"},
                        Case{u"straße", u"STRASSE"}, Case{u"ÉTÉ", u"été"}, Case{u"a[", u"A{"}}) {
    const QStringView a(c.a), b(c.b);
    EXPECT_EQ(SameTextIgnoringCase(a, b), a.compare(b, Qt::CaseInsensitive) == 0)
        << a.toString().toStdString() << " / " << b.toString().toStdString();
  }
}

QvRecords numbered(int count) {
  QvRecords rows;
  rows.reserve(count);
  // Record i carries its own number in both columns, so a found row can be checked against its
  // text. The Id is an integer, not a text.
  for (int i = 0; i < count; ++i) rows << QVariantList{i, QStringLiteral("Name %1").arg(i)};
  return rows;
}

TEST(LargeFill, TakesMoreThan32767RecordsOnlyWhenLargeListsIsOn) {
  ModelFixture f;
  auto source = std::make_shared<QvMemoryDataSource>(QStringList{"Id", "Name"}, numbered(40000));
  // The refusal leaves no partial list behind: the count stays 0 rather than stopping at 32,767.
  EXPECT_QV_ERROR(f.model.setRowSource(source), qverr::kOverflow);
  EXPECT_EQ(f.model.ListCount(), 0);
  f.model.setLargeLists(true);
  // The source refused above is still set, so Requery fills from it without a second setRowSource.
  f.model.Requery();
  ASSERT_EQ(f.model.ListCount(), 40000);
  EXPECT_EQ(f.model.List(39999, 1), "Name 39999");
  EXPECT_EQ(f.model.FindItem("name 39999", 1, 0, false), 39999);
  // With the default arguments this is a prefix search, and 39998 is the one Id up to 39999 that
  // begins with these digits.
  EXPECT_EQ(f.model.FindItem("39998"), 39998);
}

TEST(LargeFill, AddsItsRowsInBatchesWhileTheProgramsEventsRun) {
  ModelFixture f;
  f.model.setLargeLists(true);
  const int records = 10 * QvListModel::kFillBatchRows;
  // A source that takes a little time per record, as a slow driver would.
  class SlowRecordset : public QvMemoryRecordset {
   public:
    using QvMemoryRecordset::QvMemoryRecordset;
    void moveNext() override {
      QvMemoryRecordset::moveNext();
      // volatile keeps the compiler from dropping a loop whose result is not used.
      volatile double x = 0;
      for (int i = 0; i < 2000; ++i) x = x + i;
    }
  };
  SlowRecordset rs(QStringList{"Id", "Name"}, std::make_shared<const QvRecords>(numbered(records)));
  // A timer of the program: it fires during the fill and sees the rows
  // added so far, whole batches of them.
  std::vector<int> seen;
  QTimer timer;
  // A zero interval fires whenever events are processed. The test runs no event loop of its own,
  // so a tick can come only from inside FillFromRecordset.
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] { seen.push_back(f.model.ListCount()); });
  timer.start();
  f.model.FillFromRecordset(&rs);
  timer.stop();
  EXPECT_EQ(f.model.ListCount(), records);
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(seen.empty());
  for (int count : seen) {
    // With ten batches a tick may see one to nine of them: not the empty list before the first
    // batch, nor the finished list.
    EXPECT_GT(count, 0);
    EXPECT_LT(count, records);
    EXPECT_EQ(count % QvListModel::kFillBatchRows, 0);
  }
}

TEST(LargeFill, AFillStartedDuringAnotherReplacesIt) {
  ModelFixture f;
  f.model.setLargeLists(true);
  // This recordset has no delay per record, so a longer fill gives the timer its chance to fire.
  const int records = 40 * QvListModel::kFillBatchRows;
  QvMemoryRecordset big(QStringList{"Id", "Name"}, std::make_shared<const QvRecords>(numbered(records)));
  bool replaced = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The timer keeps ticking. The flag is set before setRowSource, so a tick that arrives during
    // that call returns at once instead of starting a further fill.
    if (replaced) return;
    replaced = true;
    f.model.setRowSource(std::make_shared<QvMemoryDataSource>(QStringList{"Only"}, QvRecords{{"one"}}));
  });
  timer.start();
  f.model.FillFromRecordset(&big);
  timer.stop();
  // Whether a tick lands inside the fill depends on the machine's speed, so a miss is skipped, not
  // failed.
  if (!replaced) GTEST_SKIP() << "the fill ended before the timer fired";
  // These checks run after the outer fill has returned. One column and one row show that it added
  // nothing more once it was replaced.
  EXPECT_EQ(f.model.ColumnCount(), 1);
  ASSERT_EQ(f.model.ListCount(), 1);
  EXPECT_EQ(f.model.List(0, 0), "one");
}

TEST(ListItemModel, ShowsHeadingsAndCellsAsDisplayTextsOfOneLevel) {
  QvListView view;
  view.addColumnHeader("a", "A");
  view.addColumnHeader("b", "B");
  view.addItemWithCells({"r1", "x"});
  view.addItem("r2");
  QAbstractItemModel* m = view.model();
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->columnCount(), 2);
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "B");
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), "x");
  // "r2" was added without further cells, so its second column reads as an empty text.
  EXPECT_EQ(m->data(m->index(1, 1)).toString(), "");
  EXPECT_FALSE(m->index(2, 0).isValid());
  EXPECT_EQ(m->rowCount(m->index(0, 0)), 0);  // no children
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  // The selection follows its row through a sort.
  view.selectItem(2);
  view.setSortKey(0);
  view.setSortOrder(1);
  view.setSorted(true);
  EXPECT_EQ(view.selectedPosition(), 1);
  EXPECT_EQ(view.itemText(1), "r2");
}

}  // namespace
}  // namespace velmora
