// What an assistive technology reads of the controls, through Qt's
// accessibility interfaces: the list view as a table with headings, rows,
// columns and cells; the combo box with its value, edit text and expanded
// state; focus, selection, value and state changes as they are notified.
// Qt delivers notifications only while the platform's accessibility bridge
// is active (a screen reader is listening); where none is (the offscreen
// platform, or X11 without an AT-SPI bus) those cases are skipped.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "ComboBoxTestSupport.h"
#include "QvMultiColumn/QvListBox.h"

namespace velmora {
namespace {

using testing::ComboForm;

struct Notified {
  QAccessible::Event type;
  QObject* object;
  int child;
  QAccessible::State changed;
};

// Records what the controls notify while it lives.
class NotificationRecorder {
 public:
  NotificationRecorder() {
    events().clear();
    previous_ = QAccessible::installUpdateHandler(&record);
    QAccessible::setActive(true);
  }
  // Qt notifies only while a platform accessibility bridge is active.
  static bool active() { return QAccessible::isActive(); }
  ~NotificationRecorder() {
    QAccessible::installUpdateHandler(previous_);
    QAccessible::setActive(false);
  }
  static std::vector<Notified>& events() {
    static std::vector<Notified> e;
    return e;
  }
  static bool saw(QAccessible::Event type, QObject* object, int child = -1) {
    for (const Notified& n : events())
      if (n.type == type && n.object == object && (child < 0 || n.child == child)) return true;
    return false;
  }

 private:
  static void record(QAccessibleEvent* e) {
    QAccessible::State changed;
    if (e->type() == QAccessible::StateChanged) changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    events().push_back({e->type(), e->object(), e->child(), changed});
  }
  QAccessible::UpdateHandler previous_ = nullptr;
};

class AccessibleList : public ::testing::Test {
 protected:
  void SetUp() override {
    box.setColumnCount(2);
    box.setColumnHeads(true);
    box.setRowValueList(QStringLiteral("Id;Name;1;Ann;2;Bob;3;Cy"));
    box.resize(300, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    iface = QAccessible::queryAccessibleInterface(box.listView());
    ASSERT_NE(iface, nullptr);
    table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
  }

  QvListBox box;
  QAccessibleInterface* iface = nullptr;
  QAccessibleTableInterface* table = nullptr;
};

TEST_F(AccessibleList, IsATableWithHeadingsRowsColumnsAndCells) {
  EXPECT_EQ(iface->role(), QAccessible::Table);
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->columnDescription(1), "Name");
  QAccessibleInterface* cell = table->cellAt(1, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(cell->text(QAccessible::Name), "Bob");
  EXPECT_EQ(cell->parent(), iface);
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
  EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
  // The headings come first among the children, then the cells row by row.
  EXPECT_EQ(iface->childCount(), 8);
  EXPECT_EQ(iface->child(1)->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(iface->child(1)->text(QAccessible::Name), "Name");
  EXPECT_EQ(iface->indexOfChild(cell), 5);
  EXPECT_EQ(iface->child(5), cell);
  const QList<QAccessibleInterface*> heads = cell->tableCellInterface()->columnHeaderCells();
  ASSERT_EQ(heads.size(), 1);
  EXPECT_EQ(heads[0]->text(QAccessible::Name), "Name");
  EXPECT_FALSE(heads[0]->state().invisible);
  // A point on a row finds its cell.
  const QRect r = cell->rect();
  EXPECT_EQ(iface->childAt(r.center().x(), r.center().y()), cell);
  EXPECT_EQ(table->cellAt(3, 0), nullptr);

  box.setColumnHeads(false);
  EXPECT_TRUE(iface->child(0)->state().invisible);
}

TEST_F(AccessibleList, SelectionAndFocusChangesAreNotified) {
  NotificationRecorder recorder;
  if (!recorder.active()) GTEST_SKIP() << "no accessibility bridge on this platform";
  box.activateWindow();
  box.listView()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.listView()->hasFocus(); }));
  box.model().SelectRow(2);
  const int childOfRow2 = (2 + 1) * 2;  // its first cell
  EXPECT_TRUE(NotificationRecorder::saw(QAccessible::Focus, box.listView(), childOfRow2));
  EXPECT_TRUE(NotificationRecorder::saw(QAccessible::SelectionAdd, box.listView(), childOfRow2));
  EXPECT_EQ(iface->child(childOfRow2)->text(QAccessible::Name), "3");
}

TEST_F(AccessibleList, SelectionAndFocusAreRead) {
  box.activateWindow();
  box.listView()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.listView()->hasFocus(); }));
  box.model().SelectRow(2);
  const int childOfRow2 = (2 + 1) * 2;  // its first cell
  EXPECT_EQ(table->selectedRows(), QList<int>{2});
  EXPECT_EQ(table->selectedCellCount(), 2);
  QAccessibleInterface* cell = iface->child(childOfRow2);
  EXPECT_TRUE(cell->state().selected);
  EXPECT_TRUE(cell->state().focused);
  EXPECT_FALSE(table->cellAt(0, 0)->state().selected);

  // An assistive technology can select a row itself.
  EXPECT_TRUE(table->selectRow(0));
  EXPECT_EQ(box.ListIndex(), 0);
  EXPECT_TRUE(table->unselectRow(0));
  EXPECT_EQ(box.ListIndex(), -1);
}

TEST_F(AccessibleList, CellsFollowTheRowsWhenTheyAreSortedOrReplaced) {
  NotificationRecorder recorder;  // the view tells the table of its model's changes
  EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "Ann");
  box.setSortKey(1);
  box.setSortOrder(1);
  box.setSorted(true);
  EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "Cy");
  box.setRowValueList(QStringLiteral("Id;Name;9;Zed"));
  EXPECT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "Zed");
}

class AccessibleCombo : public ComboForm {};

TEST_F(AccessibleCombo, IsAComboBoxWithItsValueEditTextAndExpandedState) {
  combo->setColumnCount(2);
  combo->setColumnHeads(true);
  combo->setTextColumn(1);
  combo->setRowValueList(QStringLiteral("Id;Name;1;Ann;2;Bob"));
  combo->setValue(QStringLiteral("2"));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::ComboBox);
  EXPECT_EQ(iface->text(QAccessible::Name), "cboFruit");
  EXPECT_EQ(iface->text(QAccessible::Value), "Bob");
  // Its edit box holds the edit text, editable; its drop-down is the table.
  ASSERT_EQ(iface->childCount(), 3);
  QAccessibleInterface* edit = iface->child(0);
  EXPECT_EQ(edit->role(), QAccessible::EditableText);
  EXPECT_EQ(edit->text(QAccessible::Value), "Bob");
  ASSERT_NE(edit->editableTextInterface(), nullptr);
  EXPECT_EQ(iface->child(1)->role(), QAccessible::Button);
  EXPECT_EQ(iface->child(2)->role(), QAccessible::Table);
  EXPECT_EQ(iface->child(2)->tableInterface()->rowCount(), 2);
  EXPECT_EQ(iface->indexOfChild(iface->child(2)), 2);

  EXPECT_TRUE(iface->state().collapsed);
  EXPECT_FALSE(iface->state().expanded);
  EXPECT_TRUE(iface->state().expandable);
  iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(iface->state().expanded);
  // The open list tells where its selected row is.
  QAccessibleTableInterface* list = iface->child(2)->tableInterface();
  EXPECT_EQ(list->selectedRows(), QList<int>{1});
  combo->HideDropDown();
  EXPECT_TRUE(iface->state().collapsed);

  combo->setLocked(true);
  EXPECT_TRUE(iface->state().readOnly);
}

TEST_F(AccessibleCombo, ValueAndExpandedStateChangesAreNotified) {
  NotificationRecorder recorder;
  if (!recorder.active()) GTEST_SKIP() << "no accessibility bridge on this platform";
  combo->setRowValueList(QStringLiteral("Ann;Bob"));
  combo->setText(QStringLiteral("Bob"));
  EXPECT_TRUE(NotificationRecorder::saw(QAccessible::ValueChanged, combo));
  combo->DropDown();
  bool expandedNotified = false;
  for (const Notified& n : NotificationRecorder::events())
    if (n.type == QAccessible::StateChanged && n.object == combo && n.changed.expanded) expandedNotified = true;
  EXPECT_TRUE(expandedNotified);
  combo->HideDropDown();
}

}  // namespace
}  // namespace velmora
