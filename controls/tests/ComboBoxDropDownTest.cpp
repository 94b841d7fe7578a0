// The drop-down: a top-level tool window below the edit box, opened and
// closed by every trigger, watched while it is open.

#include "ComboBoxTestSupport.h"
#include "QvMultiColumn/QvMemoryDataSource.h"
#include "modCombo.h"

namespace velmora::testing {
namespace {

using ComboDropDown = ComboForm;

// Two columns with headings; the second column shows in the edit box.
void customers(QvComboBox& combo) {
  combo.setColumnCount(2);
  combo.setColumnHeads(true);
  combo.setColumnWidths(QStringLiteral("600;1800"));
  combo.setTextColumn(1);
  combo.setRowValueList(QStringLiteral("Id;Name;1;Ann;2;Bob;3;Cid"));
}

QPoint rowCentre(QvListView* list, int row) { return list->visualRect(list->listItem(row + 1)).center(); }

TEST_F(ComboDropDown, OpensAsAFramelessToolWindowBelowTheEditBox) {
  customers(*combo);
  openList();
  QvListView* list = combo->listView();
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(list->isWindow());
  EXPECT_EQ(list->windowType(), Qt::Tool);
  EXPECT_TRUE(list->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(list->frameShape(), QFrame::Box);  // the thin border
  EXPECT_EQ(list->lineWidth(), 1);
  const QPoint below = combo->mapToGlobal(QPoint(0, combo->frame()->y() + combo->frame()->height()));
  EXPECT_EQ(list->pos(), below);
  EXPECT_FALSE(list->isHeaderHidden());
  EXPECT_TRUE(list->hasFocus());
  EXPECT_EQ(modCombo::RememberedCombo(), combo);

  combo->HideDropDown();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(modCombo::RememberedCombo(), nullptr);
}

TEST_F(ComboDropDown, ClickingARowTakesItOverClosesTheListAndRaisesClickOnce) {
  customers(*combo);
  openList();
  QTest::mouseClick(combo->listView()->viewport(), Qt::LeftButton, {}, rowCentre(combo->listView(), 1));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "Bob");
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(events.clicks, 1);
  EXPECT_TRUE(events.notified.contains("Value"));
  EXPECT_TRUE(editorGetsFocus());
}

TEST_F(ComboDropDown, AClickBesideTheRowsClosesTheListAndStillRaisesClick) {
  customers(*combo);
  combo->setListRows(10);  // room below the rows
  openList();
  QvListView* list = combo->listView();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(events.clicks, 1);
}

TEST_F(ComboDropDown, TheButtonFocusesTheEditBoxAndOpensTheList) {
  customers(*combo);
  other->setFocus();
  QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_EQ(form->focusWidget(), combo->editor());
}

TEST_F(ComboDropDown, ClosesKeepingTheFocusWhenAnotherWindowBecomesActive) {
  customers(*combo);
  focusEditor();
  openList();
  QWidget elsewhere;
  elsewhere.resize(100, 100);
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(combo->listView()->isVisible());
  EXPECT_EQ(form->focusWidget(), combo->editor());
  EXPECT_TRUE(elsewhere.isActiveWindow());  // the user's window keeps the activation
}

TEST_F(ComboDropDown, ClosesWhenTheListWindowIsDeactivated) {
  customers(*combo);
  openList();
  // What the watcher reacts to, delivered directly.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(combo->listView(), &deactivate);
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboDropDown, ClosesOnAClickOnTheFormsSurfaceButNotOnAControlOfIt) {
  customers(*combo);
  combo->DropDown();
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_TRUE(combo->DroppedDown());
  QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(300, 150));
  EXPECT_FALSE(combo->DroppedDown());
  // Closed: the form's clicks no longer concern the control.
  QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(300, 150));
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboDropDown, ClosesWithoutTakingTheFocusWhenTheListLosesIt) {
  customers(*combo);
  openList();
  combo->listView()->clearFocus();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "");
}

TEST_F(ComboDropDown, TheFormKeepsItsActiveLookWhileTheListIsShown) {
  customers(*combo);
  ASSERT_FALSE(form->testAttribute(Qt::WA_SetPalette));
  openList();
  const QPalette p = form->palette();
  EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Window), p.color(QPalette::Active, QPalette::Window));
  combo->HideDropDown(true);
  EXPECT_FALSE(form->testAttribute(Qt::WA_SetPalette));
  EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));  // the form has the activation back
}

TEST_F(ComboDropDown, OpensAndClosesRepeatedly) {
  customers(*combo);
  const QStringList expected{"Ann", "Bob", "Cid"};
  for (int i = 0; i < 3; ++i) {
    openList();
    QTest::keyClick(combo->listView(), Qt::Key_Down);  // from the row taken over last time
    QTest::keyClick(combo->listView(), Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown()) << i;
    EXPECT_EQ(combo->Text(), expected[i]);
  }
}

TEST_F(ComboDropDown, ReopeningRightAfterClosingIsNotUndoneByTheFormsReturningActivation) {
  customers(*combo);
  openList();
  QTest::keyClick(combo->listView(), Qt::Key_Escape);  // the form asks for the activation back
  openList();                                          // before it has arrived
  QApplication::processEvents();
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(combo->listView()->isVisible());
}

TEST_F(ComboDropDown, ASecondDropDownReplacesTheRememberedCombo) {
  customers(*combo);
  QvComboBox second(QStringLiteral("cboSecond"), form.get());
  second.setGeometry(200, 10, 150, 21);
  second.show();
  customers(second);
  openList();
  EXPECT_EQ(modCombo::RememberedCombo(), combo);
  openList(second);
  EXPECT_EQ(modCombo::RememberedCombo(), &second);
  EXPECT_FALSE(combo->DroppedDown());  // the first list lost the activation and the focus
  EXPECT_TRUE(second.DroppedDown());
  // The second list is still watched.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(second.listView(), &deactivate);
  EXPECT_FALSE(second.DroppedDown());
}

TEST_F(ComboDropDown, FillsAgainBeforeOpeningWhenColumnsWereAdded) {
  auto source = std::make_shared<QvMemoryDataSource>(QStringList{"Id", "Name"},
                                                     QvRecords{{1, "Ann"}, {2, "Bob"}});
  combo->setRowSource(source);
  ASSERT_EQ(combo->ColumnCount(), 2);
  combo->setColumnCount(3);  // an empty third column until the next fill
  ASSERT_TRUE(combo->model().RequeryPending());
  combo->DropDown();
  EXPECT_EQ(combo->ColumnCount(), 2);
  EXPECT_FALSE(combo->model().RequeryPending());
  EXPECT_EQ(combo->ListCount(), 2);
}

class FailingSource : public QvDataSource {
 public:
  std::unique_ptr<QvRecordset> openRecordset() override {
    throwQvError(qverr::kDataSourceFailed, QStringLiteral("no such table"));
  }
};

TEST_F(ComboDropDown, AFailingFillDoesNotKeepTheListFromOpening) {
  customers(*combo);
  combo->model().setRequeryPending(true);
  auto failing = std::make_shared<FailingSource>();
  EXPECT_QV_ERROR(combo->setRowSource(failing), qverr::kDataSourceFailed);  // the host sees it
  combo->setColumnCount(3);
  combo->DropDown();
  EXPECT_TRUE(combo->DroppedDown());  // the drop-down passes over it
  EXPECT_TRUE(combo->listView()->isVisible());
}

TEST_F(ComboDropDown, AControlDestroyedWhileItsListIsOpenLeavesNothingWatched) {
  customers(*combo);
  openList();
  delete combo;
  combo = nullptr;
  EXPECT_EQ(modCombo::RememberedCombo(), nullptr);
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
}

}  // namespace
}  // namespace velmora::testing
