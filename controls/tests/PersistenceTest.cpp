// Saving both controls into a property bag and loading them back: names,
// order, defaults left out, the text that is always written, and loading
// that passes over what it cannot apply.
#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/FilePropertyBag.h"
#include "QvMultiColumn/automation/MemoryPropertyBag.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvListView.h"

namespace velmora {
namespace {

QFont twelvePointBold() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(12);
  f.setBold(true);
  return f;
}

// Saves a control to a file bag and loads the file into a fresh bag.
template <class Control>
FilePropertyBag saveAndReload(const Control& control, const QString& path) {
  FilePropertyBag out(path);
  control.WriteProperties(out);
  out.Save();
  FilePropertyBag in(path);
  in.Load();
  return in;
}

class Persistence : public ::testing::Test {
 protected:
  QString bagPath() const { return dir.filePath(QStringLiteral("form.json")); }
  QTemporaryDir dir;
};

TEST_F(Persistence, ComboBoxKeepsEverySavedPropertyThroughAFile) {
  QvComboBox saved;
  saved.setAppearance(0);
  saved.setAutoExpand(false);
  saved.setBackColor(0x0000FF00u);
  saved.setBorderStyle(0);
  saved.setColumnCount(2);
  saved.setColumnHeads(false);
  saved.setColumnWidths(QStringLiteral("1440;720"));
  saved.setBoundColumn(2);
  saved.setTextColumn(1);
  saved.setFontProperty(twelvePointBold());
  saved.setForeColor(0x000000FFu);
  saved.setGridLines(true);
  saved.setLimitToList(false);
  saved.setListWidth(3000);
  saved.setLocked(true);
  saved.setMaxLength(20);
  saved.setRowValueList(QStringLiteral("Alfreds;ALFKI;Berglunds;BERGS"));
  saved.setSorted(true);
  saved.setSortKey(1);
  saved.setSortOrder(1);
  saved.setText(QStringLiteral("Berglunds"));
  saved.setTextAlign(2);
  saved.setListRows(5);
  saved.setEnabledProperty(false);

  const FilePropertyBag bag = saveAndReload(saved, bagPath());
  EXPECT_EQ(bag.Names(),
            (QStringList{"Appearance", "AutoExpand", "BackColor", "BorderStyle", "BoundColumn",
                         "ColumnCount", "ColumnHeads", "ColumnWidths", "TextColumn", "Enabled", "Font",
                         "ForeColor", "GridLines", "LimitToList", "ListRows", "ListWidth", "Locked",
                         "MaxLength", "RowValueList", "Sorted", "SortKey", "SortOrder", "Text",
                         "TextAlign"}));

  QvComboBox loaded;
  loaded.ReadProperties(bag);
  EXPECT_EQ(loaded.Appearance(), 0);
  EXPECT_FALSE(loaded.AutoExpand());
  EXPECT_EQ(loaded.BackColor(), 0x0000FF00u);
  EXPECT_EQ(loaded.BorderStyle(), 0);
  EXPECT_EQ(loaded.BoundColumn(), 2);
  EXPECT_EQ(loaded.ColumnCount(), 2);
  EXPECT_FALSE(loaded.ColumnHeads());
  EXPECT_EQ(loaded.ColumnWidths(), QStringLiteral("1440;720"));
  EXPECT_EQ(loaded.TextColumn(), 1);
  EXPECT_FALSE(loaded.Enabled());
  EXPECT_EQ(loaded.Font().family(), saved.Font().family());
  EXPECT_EQ(loaded.Font().pointSizeF(), 12);
  EXPECT_TRUE(loaded.Font().bold());
  EXPECT_EQ(loaded.ForeColor(), 0x000000FFu);
  EXPECT_TRUE(loaded.GridLines());
  EXPECT_FALSE(loaded.LimitToList());
  EXPECT_EQ(loaded.ListRows(), saved.ListRows());
  EXPECT_EQ(loaded.ListWidth(), 3000);
  EXPECT_TRUE(loaded.Locked());
  EXPECT_EQ(loaded.MaxLength(), 20);
  EXPECT_EQ(loaded.RowValueList(), saved.RowValueList());
  EXPECT_EQ(loaded.ListCount(), 2);
  EXPECT_TRUE(loaded.Sorted());
  EXPECT_EQ(loaded.SortKey(), 1);
  EXPECT_EQ(loaded.SortOrder(), 1);
  EXPECT_EQ(loaded.Text(), QStringLiteral("Berglunds"));
  EXPECT_EQ(loaded.Value(), saved.Value());
  EXPECT_EQ(loaded.TextAlign(), 2);

  // Saving the loaded control gives the same bag again.
  MemoryPropertyBag again;
  loaded.WriteProperties(again);
  EXPECT_EQ(serializePropertyBag(again), serializePropertyBag(bag));
}

TEST_F(Persistence, ListBoxKeepsEverySavedPropertyThroughAFile) {
  QvListBox saved;
  saved.setAppearance(0);
  saved.setBackColor(0x00C0C0C0u);
  saved.setBorderStyle(0);
  saved.setColumnCount(3);
  saved.setColumnHeads(false);
  saved.setColumnWidths(QStringLiteral("1000;0;2000"));
  saved.setBoundColumn(2);
  saved.setEnabledProperty(false);
  saved.setFontProperty(twelvePointBold());
  saved.setForeColor(0x00800000u);
  saved.setGridLines(true);
  saved.setLocked(true);
  saved.setRowValueList(QStringLiteral("1;a;x;2;b;y"));
  saved.setSorted(true);
  saved.setSortKey(2);
  saved.setSortOrder(1);

  const FilePropertyBag bag = saveAndReload(saved, bagPath());
  EXPECT_EQ(bag.Names(), (QStringList{"Appearance", "BackColor", "BorderStyle", "BoundColumn", "ColumnCount",
                                      "ColumnHeads", "ColumnWidths", "Enabled", "Font", "ForeColor",
                                      "GridLines", "Locked", "RowValueList", "Sorted", "SortKey",
                                      "SortOrder"}));

  QvListBox loaded;
  loaded.ReadProperties(bag);
  EXPECT_EQ(loaded.Appearance(), 0);
  EXPECT_EQ(loaded.BackColor(), 0x00C0C0C0u);
  EXPECT_EQ(loaded.BorderStyle(), 0);
  EXPECT_EQ(loaded.BoundColumn(), 2);
  EXPECT_EQ(loaded.ColumnCount(), 3);
  EXPECT_FALSE(loaded.ColumnHeads());
  EXPECT_EQ(loaded.ColumnWidths(), QStringLiteral("1000;0;2000"));
  EXPECT_FALSE(loaded.Enabled());
  EXPECT_EQ(loaded.Font().pointSizeF(), 12);
  EXPECT_TRUE(loaded.Font().bold());
  EXPECT_EQ(loaded.ForeColor(), 0x00800000u);
  EXPECT_TRUE(loaded.GridLines());
  EXPECT_TRUE(loaded.Locked());
  EXPECT_EQ(loaded.ListCount(), 2);
  EXPECT_TRUE(loaded.Sorted());
  EXPECT_EQ(loaded.SortKey(), 2);
  EXPECT_EQ(loaded.SortOrder(), 1);
  // No border at all: the list view is flat without a line.
  EXPECT_EQ(loaded.listView()->appearance(), 0);
  EXPECT_EQ(loaded.listView()->borderStyle(), 0);

  MemoryPropertyBag again;
  loaded.WriteProperties(again);
  EXPECT_EQ(serializePropertyBag(again), serializePropertyBag(bag));
}

TEST_F(Persistence, PropertiesAtTheirDefaultsAreLeftOutButTextAndFontAreAlwaysWritten) {
  // A new control shows no headings, while a bag without "ColumnHeads"
  // means headings shown: so a new control writes it.
  QvComboBox combo;
  MemoryPropertyBag comboBag;
  combo.WriteProperties(comboBag);
  EXPECT_EQ(comboBag.Names(), (QStringList{"ColumnHeads", "Font", "Text"}));
  EXPECT_EQ(comboBag.ReadProperty(QStringLiteral("Text")).toString(), QString());

  QvListBox list;
  MemoryPropertyBag listBag;
  list.WriteProperties(listBag);
  EXPECT_EQ(listBag.Names(), (QStringList{"ColumnHeads", "Font"}));

  // A property set back to its default drops out of a bag saved before.
  combo.setGridLines(true);
  combo.WriteProperties(comboBag);
  EXPECT_TRUE(comboBag.Contains(QStringLiteral("GridLines")));
  combo.setGridLines(false);
  combo.WriteProperties(comboBag);
  EXPECT_FALSE(comboBag.Contains(QStringLiteral("GridLines")));
}

TEST_F(Persistence, ListRowsEightWithHeadingsIsSavedAsNine) {
  QvComboBox saved;
  QFont eight(QStringLiteral("DejaVu Sans"));
  eight.setPointSizeF(8);
  saved.setFontProperty(eight);
  saved.setColumnHeads(true);
  saved.setColumnWidths(QStringLiteral("1000"));
  saved.setRowValueList(QStringLiteral("Fruit;Apple;Banana"));
  saved.setListRows(8);

  const FilePropertyBag bag = saveAndReload(saved, bagPath());
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("ListRows")).toInt(), 9);
  // Loading converts the rows into a height again before the rows and
  // widths are known, so the height holds the heading row once more.
  QvComboBox loaded;
  loaded.ReadProperties(bag);
  EXPECT_GE(loaded.ListRows(), 9);
}

TEST_F(Persistence, SavedTextOutsideTheValueListLoadsEmptyUnderLimitToList) {
  struct Case {
    const char* what;
    bool limitToList;
    QString text;
    QString expected;
  };
  const Case cases[] = {
      {"not in the list, limited", true, QStringLiteral("Zebra"), QString()},
      {"in the list, limited", true, QStringLiteral("Banana"), QStringLiteral("Banana")},
      {"not in the list, not limited", false, QStringLiteral("Zebra"), QStringLiteral("Zebra")},
  };
  for (const Case& c : cases) {
    MemoryPropertyBag bag;
    bag.WriteProperty(QStringLiteral("ColumnHeads"), false, true);
    bag.WriteProperty(QStringLiteral("LimitToList"), c.limitToList, true);
    bag.WriteProperty(QStringLiteral("RowValueList"), QStringLiteral("Apple;Banana"), QString());
    bag.WriteProperty(QStringLiteral("Text"), c.text);
    QvComboBox combo(QStringLiteral("Combo1"));
    combo.ReadProperties(bag);
    EXPECT_EQ(combo.Text(), c.expected) << c.what;
  }
}

TEST_F(Persistence, ComboBoxBagWithoutTextKeepsTheCurrentText) {
  QvComboBox combo;
  combo.setLimitToList(false);
  combo.setText(QStringLiteral("kept"));
  MemoryPropertyBag bag;
  bag.WriteProperty(QStringLiteral("LimitToList"), false, true);
  combo.ReadProperties(bag);
  EXPECT_EQ(combo.Text(), QStringLiteral("kept"));
}

TEST_F(Persistence, ListBoxBagWithoutAppearanceAndBorderStyleShowsA3DListWithoutALine) {
  QvListBox list;
  list.setAppearance(0);
  list.setBorderStyle(0);
  MemoryPropertyBag bag;
  list.ReadProperties(bag);
  EXPECT_EQ(list.Appearance(), 1);
  EXPECT_EQ(list.BorderStyle(), 1);
  EXPECT_EQ(list.listView()->appearance(), 1);
  EXPECT_EQ(list.listView()->borderStyle(), 0);
}

TEST_F(Persistence, BagWithoutColumnCountGivesOneColumn) {
  MemoryPropertyBag bag;
  bag.WriteProperty(QStringLiteral("RowValueList"), QStringLiteral("a;b;c"), QString());
  bag.WriteProperty(QStringLiteral("ColumnHeads"), false, true);

  QvComboBox combo;
  combo.setColumnCount(3);
  combo.ReadProperties(bag);
  EXPECT_EQ(combo.ColumnCount(), 1);
  EXPECT_EQ(combo.ListCount(), 3);

  QvListBox list;
  list.setColumnCount(3);
  list.ReadProperties(bag);
  EXPECT_EQ(list.ColumnCount(), 1);
  EXPECT_EQ(list.ListCount(), 3);
}

TEST_F(Persistence, LoadingPassesOverValuesItCannotApplyAndGoesOn) {
  MemoryPropertyBag bag;
  bag.WriteProperty(QStringLiteral("Appearance"), QVariant::fromValue<short>(7));        // refused: 380
  bag.WriteProperty(QStringLiteral("ColumnCount"), QStringLiteral("many"));              // type mismatch
  bag.WriteProperty(QStringLiteral("ColumnWidths"), QStringLiteral("720"));
  bag.WriteProperty(QStringLiteral("ListWidth"), 100000);                                // overflow
  bag.WriteProperty(QStringLiteral("MaxLength"), -1);                                    // refused: 380
  bag.WriteProperty(QStringLiteral("RowValueList"), QStringLiteral("Head;One;Two"));
  bag.WriteProperty(QStringLiteral("Text"), QStringLiteral("Two"));

  QvComboBox combo;
  combo.setMaxLength(5);
  combo.setListWidth(1000);
  combo.ReadProperties(bag);
  EXPECT_EQ(combo.Appearance(), 1);
  EXPECT_EQ(combo.ColumnCount(), 1);
  EXPECT_EQ(combo.ColumnWidths(), QStringLiteral("720"));
  EXPECT_EQ(combo.ListWidth(), 1000);
  EXPECT_EQ(combo.MaxLength(), 5);
  EXPECT_EQ(combo.ListCount(), 2);
  EXPECT_EQ(combo.Text(), QStringLiteral("Two"));

  QvListBox list;
  bag.WriteProperty(QStringLiteral("Sorted"), QStringLiteral("sometimes"));              // type mismatch
  list.ReadProperties(bag);
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_FALSE(list.Sorted());
}

// A bag that cannot hold anything more (a full or broken store).
class FailingBag : public MemoryPropertyBag {
 protected:
  void store(const QString& name, const QVariant&) override {
    throw AutomationError(automation_errnum::kFileAccess, QStringLiteral("cannot store ") + name);
  }
};

TEST_F(Persistence, AFailureWhileSavingReachesTheCaller) {
  QvComboBox combo;
  QvListBox list;
  FailingBag bag;
  try {
    combo.WriteProperties(bag);
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), automation_errnum::kFileAccess);
  }
  EXPECT_THROW(list.WriteProperties(bag), AutomationError);
}

TEST_F(Persistence, NewControlsStartWithOneColumnAndTheComboBoxRefusesItsNameAsText) {
  QvComboBox combo(QStringLiteral("Combo1"));
  EXPECT_TRUE(combo.AutoExpand());
  EXPECT_TRUE(combo.LimitToList());
  EXPECT_EQ(combo.ColumnCount(), 1);
  EXPECT_EQ(combo.Text(), QString());

  combo.setLimitToList(false);
  combo.InitNew();  // LimitToList on again, so the name is still refused
  EXPECT_TRUE(combo.LimitToList());
  EXPECT_EQ(combo.Text(), QString());

  QvListBox list;
  list.setColumnCount(4);
  list.InitNew();
  EXPECT_EQ(list.ColumnCount(), 1);
}

}  // namespace
}  // namespace velmora
