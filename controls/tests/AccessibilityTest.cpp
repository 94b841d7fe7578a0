// What an assistive technology reads of the controls, through Qt's
// accessibility interfaces: the list view as a table with headings, rows,
// columns and cells; the combo box with its value, edit text and expanded
// state; focus, selection, value and state changes as they are notified.
//
// Qt passes notifications on only while its platform accessibility is
// active, which a platform's bridge turns on when a screen reader starts
// listening. The notification tests turn it on themselves, through Qt's
// platform abstraction (the one step Qt offers no public call for: its
// QAccessible::setActive only tells activation observers), and catch every
// notification with QAccessible::installUpdateHandler before it would go to
// the bridge, so they run on the offscreen platform and on X11 alike. Built
// without Qt's private headers (qt6-base-private-dev) they are skipped.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#if QV_TEST_PLATFORM_ACCESSIBILITY
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ComboBoxTestSupport.h"
#include "QvMultiColumn/QvListBox.h"

namespace velmora {
namespace {

using testing::ComboForm;

// Turns Qt's platform accessibility on or off, as a platform's bridge does
// when an assistive technology starts or stops listening. False when that
// cannot be done here.
bool setPlatformAccessibilityActive(bool on) {
#if QV_TEST_PLATFORM_ACCESSIBILITY
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  QPlatformAccessibility* accessibility = integration ? integration->accessibility() : nullptr;
  if (!accessibility) return false;
  accessibility->setActive(on);
  return QAccessible::isActive() == on;
#else
  (void)on;
  return false;
#endif
}

// One notification as an assistive technology receives it, with what it
// would read at that moment of the object (or child) notified.
struct Notified {
  QAccessible::Event type;
  QObject* object;
  int child;
  QAccessible::State changed;  // StateChanged: the states that changed
  QAccessible::State state;    // the object's (or child's) states then
  QString text;                // its name then (a cell's text)
  QString value;               // ValueChanged: the value it carries
};

// While it lives, Qt's accessibility is active and every notification is
// recorded instead of going to the platform's bridge (and the application
// is not registered with one).
class NotificationRecorder {
 public:
  NotificationRecorder() {
    events().clear();
    previousUpdate_ = QAccessible::installUpdateHandler(&record);
    previousRoot_ = QAccessible::installRootObjectHandler(&ignoreRoot);
    active_ = setPlatformAccessibilityActive(true);
  }
  ~NotificationRecorder() {
    setPlatformAccessibilityActive(false);
    QAccessible::installRootObjectHandler(previousRoot_);
    QAccessible::installUpdateHandler(previousUpdate_);
  }
  bool active() const { return active_; }
  void clear() { events().clear(); }

  static std::vector<Notified>& events() {
    static std::vector<Notified> e;
    return e;
  }
  static bool saw(QAccessible::Event type, QObject* object, int child = -1) {
    for (const Notified& n : events())
      if (n.type == type && n.object == object && (child < 0 || n.child == child)) return true;
    return false;
  }
  // The notifications of one type about an object, in order.
  static std::vector<Notified> of(QAccessible::Event type, QObject* object) {
    std::vector<Notified> found;
    for (const Notified& n : events())
      if (n.type == type && n.object == object) found.push_back(n);
    return found;
  }
  // The children named by the notifications of one type about an object
  // (those about the object itself left out).
  static std::vector<int> children(QAccessible::Event type, QObject* object) {
    std::vector<int> found;
    for (const Notified& n : of(type, object))
      if (n.child >= 0) found.push_back(n.child);
    return found;
  }
  // Whether a notification of this type was about the object itself.
  static bool sawItself(QAccessible::Event type, QObject* object) {
    for (const Notified& n : of(type, object))
      if (n.child < 0) return true;
    return false;
  }

 private:
  static void record(QAccessibleEvent* e) {
    Notified n{e->type(), e->object(), e->child(), {}, {}, {}, {}};
    if (e->type() == QAccessible::StateChanged) n.changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    if (e->type() == QAccessible::ValueChanged) n.value = static_cast<QAccessibleValueChangeEvent*>(e)->value().toString();
    if (e->type() != QAccessible::ObjectDestroyed) {
      if (QAccessibleInterface* i = e->accessibleInterface()) {
        n.state = i->state();
        n.text = i->text(QAccessible::Name);
      }
    }
    events().push_back(n);
  }
  static void ignoreRoot(QObject*) {}

  QAccessible::UpdateHandler previousUpdate_ = nullptr;
  QAccessible::RootObjectHandler previousRoot_ = nullptr;
  bool active_ = false;
};

#define SKIP_WITHOUT_ACCESSIBILITY(recorder) \
  if (!(recorder).active()) GTEST_SKIP() << "Qt's platform accessibility cannot be turned on in this build"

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

// The list box's list, two columns: the first cell of row r is child
// (r + 1) * 2.
constexpr int firstCellOfRow(int row) { return (row + 1) * 2; }

TEST_F(AccessibleList, SelectionAndFocusChangesAreNotified) {
  NotificationRecorder recorder;
  SKIP_WITHOUT_ACCESSIBILITY(recorder);
  QWidget* list = box.listView();
  box.activateWindow();
  list->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
  using E = QAccessible::Event;
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> focus, added, removed;  // children notified
    const char* focusText;                   // what the focused cell reads then
    bool selectedAtFocus = true;             // (a click moves the focus before it selects)
  };
  const std::vector<Step> steps{
      {"a row selected from code", [&] { box.model().SelectRow(2); }, {firstCellOfRow(2)}, {firstCellOfRow(2)}, {}, "3"},
      {"the user moves up a row", [&] { QTest::keyClick(list, Qt::Key_Up); }, {firstCellOfRow(1)}, {firstCellOfRow(1)},
       {firstCellOfRow(2)}, "2"},
      {"the user goes to the first row", [&] { QTest::keyClick(list, Qt::Key_Home); }, {firstCellOfRow(0)},
       {firstCellOfRow(0)}, {firstCellOfRow(1)}, "1"},
      {"the selection cleared from code", [&] { box.model().ClearSelection(); }, {}, {}, {firstCellOfRow(0)}, nullptr},
      {"the user clicks a row", [&] {
         const QRect r = box.listView()->visualRect(box.listView()->listItem(2));
         QTest::mouseClick(box.listView()->viewport(), Qt::LeftButton, {}, r.center());
       }, {firstCellOfRow(1)}, {firstCellOfRow(1)}, {}, "2", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    recorder.clear();
    step.act();
    EXPECT_EQ(NotificationRecorder::children(E::Focus, list), step.focus);
    EXPECT_EQ(NotificationRecorder::children(E::SelectionAdd, list), step.added);
    EXPECT_EQ(NotificationRecorder::children(E::SelectionRemove, list), step.removed);
    if (step.focusText) {
      const std::vector<Notified> focus = NotificationRecorder::of(E::Focus, list);
      ASSERT_EQ(focus.size(), 1u);
      // The focused cell, read as the notification arrives: its text,
      // focused and selected.
      EXPECT_EQ(focus[0].text, step.focusText);
      EXPECT_TRUE(focus[0].state.focused);
      EXPECT_EQ(bool(focus[0].state.selected), step.selectedAtFocus);
      EXPECT_EQ(iface->child(focus[0].child)->text(QAccessible::Name), step.focusText);
    }
  }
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

TEST_F(AccessibleCombo, OpeningAndClosingTheListNotifiesTheExpandedState) {
  NotificationRecorder recorder;
  SKIP_WITHOUT_ACCESSIBILITY(recorder);
  fruit();
  focusEditor();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool expanded;  // what the combo box reads once notified
  };
  const std::vector<Step> steps{
      {"opened from code", [&] { combo->DropDown(); }, true},
      {"closed from code", [&] { combo->HideDropDown(); }, false},
      {"opened with F4", [&] { QTest::keyClick(combo->editor(), Qt::Key_F4); }, true},
      {"closed with Escape", [&] { QTest::keyClick(combo->listView(), Qt::Key_Escape); }, false},
      {"opened with the button", [&] { QTest::mouseClick(combo->dropButton(), Qt::LeftButton); }, true},
      {"closed by taking a row", [&] { QTest::keyClick(combo->listView(), Qt::Key_Return); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    recorder.clear();
    step.act();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->DroppedDown() == step.expanded; }));
    const std::vector<Notified> changes = NotificationRecorder::of(QAccessible::StateChanged, combo);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].changed.expanded);
    EXPECT_TRUE(changes[0].changed.collapsed);
    // Notified once the state is there to be read.
    EXPECT_EQ(bool(changes[0].state.expanded), step.expanded);
    EXPECT_EQ(bool(changes[0].state.collapsed), !step.expanded);
    // Lets the open list take the activation before the next step (a window
    // manager may refuse it on a loaded machine; nothing here depends on it).
    if (step.expanded) (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == combo->listView(); }, 2000);
  }
}

TEST_F(AccessibleCombo, EditTextChangesAreNotifiedAsValueChanges) {
  NotificationRecorder recorder;
  SKIP_WITHOUT_ACCESSIBILITY(recorder);
  fruit();
  focusEditor();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* text;  // the edit text, and the value last notified
  };
  const std::vector<Step> steps{
      {"set from code", [&] { combo->setText(QStringLiteral("Banana")); }, "Banana"},
      {"typed, completed from the list", [&] {
         combo->editor()->selectAll();
         QTest::keyClick(combo->editor(), Qt::Key_A);
       }, "Apple"},
      {"a value set from code", [&] { combo->setValue(QStringLiteral("Banana")); }, "Banana"},
      {"a row taken from the open list", [&] {
         openList();
         QTest::keyClick(combo->listView(), Qt::Key_Up);
         QTest::keyClick(combo->listView(), Qt::Key_Return);
       }, "Apple"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    recorder.clear();
    step.act();
    ASSERT_EQ(combo->Text(), step.text);
    const std::vector<Notified> values = NotificationRecorder::of(QAccessible::ValueChanged, combo);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back().value, step.text);
    EXPECT_EQ(iface->text(QAccessible::Value), step.text);
  }
  // The same text again is no change.
  recorder.clear();
  combo->setText(QStringLiteral("Apple"));
  EXPECT_TRUE(NotificationRecorder::of(QAccessible::ValueChanged, combo).empty());
}

TEST_F(AccessibleCombo, SelectionAndFocusInTheOpenListAreNotified) {
  NotificationRecorder recorder;
  SKIP_WITHOUT_ACCESSIBILITY(recorder);
  fruit();
  focusEditor();
  QWidget* list = combo->listView();
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
  using E = QAccessible::Event;
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> focus, added, removed;  // children notified (one column: row r is child r + 1)
    const char* focusText;                   // what the focused cell reads then
    bool tableFocused = false;               // the list itself notified as focused
  };
  const std::vector<Step> steps{
      // The list takes the focus on its first row, nothing selected yet.
      {"opened", [&] { openList(); }, {1}, {}, {}, "Apple", true},
      {"down: the first row selected", [&] { QTest::keyClick(list, Qt::Key_Down); }, {}, {1}, {}, nullptr},
      {"down to the second row", [&] { QTest::keyClick(list, Qt::Key_Down); }, {2}, {2}, {1}, "Banana"},
      {"back up", [&] { QTest::keyClick(list, Qt::Key_Up); }, {1}, {1}, {2}, "Apple"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    recorder.clear();
    step.act();
    EXPECT_EQ(NotificationRecorder::children(E::Focus, list), step.focus);
    EXPECT_EQ(NotificationRecorder::children(E::SelectionAdd, list), step.added);
    EXPECT_EQ(NotificationRecorder::children(E::SelectionRemove, list), step.removed);
    EXPECT_EQ(NotificationRecorder::sawItself(E::Focus, list), step.tableFocused);
    if (!step.focusText) continue;
    std::vector<Notified> focus;
    for (const Notified& n : NotificationRecorder::of(E::Focus, list))
      if (n.child >= 0) focus.push_back(n);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].text, step.focusText);
    EXPECT_TRUE(focus[0].state.focused);
    EXPECT_EQ(table->child(focus[0].child)->text(QAccessible::Name), step.focusText);
    // The table's focused child is that cell (what a screen reader asks the
    // table for when the table itself is notified as focused, as on opening).
    ASSERT_NE(table->focusChild(), nullptr);
    EXPECT_EQ(table->focusChild()->text(QAccessible::Name), step.focusText);
  }
  // The open list is the combo box's drop-down table, named after it.
  EXPECT_EQ(table->text(QAccessible::Name), "cboFruit");
  combo->HideDropDown();
}

}  // namespace
}  // namespace velmora
