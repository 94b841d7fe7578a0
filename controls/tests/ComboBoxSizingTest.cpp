// Sizes of the drop-down (ListRows, ListWidth, the automatic width and
// height) and the layout of the parts when the control is resized.
#include "ComboBoxTestSupport.h"

namespace velmora::testing {
namespace {

using ComboSizing = ComboForm;

// Works on a copy of the application's font, so the size change reaches only the control it is
// assigned to.
QFont eightPoint() {
  QFont f = QApplication::font();
  f.setPointSizeF(8);
  return f;
}

// The drop-down's height in pixels once opened.
int droppedHeight(QvComboBox& combo) {
  // The list is closed again after measuring, so each call measures a new opening with the
  // properties set by then.
  combo.DropDown();
  const int h = combo.listView()->height();
  combo.HideDropDown();
  return h;
}

// 8 rows at 200 twips are 1,600, and the frame adds 2 pixels of 15 twips: 1,630, or 109 pixels.
// Reading back divides by 200 and rounds, 8.15 to 8, so the frame does not change the count here.
TEST_F(ComboSizing, ListRowsWithAnEightPointFontStoresTheRowsPlusTheFrame) {
  combo->setFontProperty(eightPoint());
  combo->setColumnWidths(QStringLiteral("1000"));  // fits the drop-down's width
  combo->setRowValueList(QStringLiteral("Apple;Banana"));
  combo->setListRows(8);
  EXPECT_EQ(combo->ListRows(), 8);
  EXPECT_EQ(droppedHeight(*combo), px(1600 + 2 * 15));  // 1,600 twips and two pixels
}

TEST_F(ComboSizing, ListRowsWithHeadingsAlsoHoldsTheHeadingRowAndCanReadBackHigher) {
  combo->setFontProperty(eightPoint());
  combo->setColumnHeads(true);
  combo->setColumnWidths(QStringLiteral("1000"));
  combo->setRowValueList(QStringLiteral("Fruit;Apple;Banana"));
  combo->setListRows(8);
  // The stored height is the frame (30 twips), 4 more pixels (60), one row as the heading and the
  // 8 rows asked for. Even a row of one pixel would give 1,705, and 1,705 / 200 rounds to 9, so
  // the number read back is above the one assigned.
  const double rowTwips = combo->listView()->sizeHintForRow(0) * 15.0;
  const double stored = 2 * 15 + 4 * 15 + rowTwips + 1600;
  EXPECT_EQ(droppedHeight(*combo), px(stored));
  EXPECT_EQ(combo->ListRows(), static_cast<int>(std::nearbyint(stored / 200)));
  EXPECT_GE(combo->ListRows(), 9);
}

// Without an assigned font no frame is added: 1,600 twips open as 107 pixels.
TEST_F(ComboSizing, ListRowsWithoutAnAssignedFontCountsTwoHundredTwipsARow) {
  combo->setRowValueList(QStringLiteral("Apple"));
  combo->setListRows(8);
  EXPECT_EQ(combo->ListRows(), 8);
  EXPECT_EQ(droppedHeight(*combo), px(1600));
  // 200 rows would need 40,000 twips, more than the 32,767 that a signed 16-bit value holds.
  EXPECT_QV_ERROR(combo->setListRows(200), qverr::kOverflow);
  combo->setListRows(0);  // automatic again
  EXPECT_EQ(combo->ListRows(), 0);
  EXPECT_EQ(droppedHeight(*combo), px(combo->ListHeightFor()));
}

// For 5 rows the height is 2 pixels of frame plus 5 row heights. The row height is taken from the
// list view, so the test does not depend on the font of the machine.
TEST_F(ComboSizing, TheAutomaticHeightHoldsEveryRowUpToSixHundredPixels) {
  combo->setColumnWidths(QStringLiteral("1000"));
  QStringList rows;
  for (int i = 0; i < 5; ++i) rows << QStringLiteral("row %1").arg(i);
  combo->setRowValueList(rows.join(u';'));
  const int rowPixels = combo->listView()->sizeHintForRow(0);
  EXPECT_EQ(combo->ListHeightFor(), static_cast<int>(std::nearbyint(2 * 15 + 5 * rowPixels * 15.0)));
  EXPECT_EQ(droppedHeight(*combo), 2 + 5 * rowPixels);

  for (int i = 5; i < 60; ++i) rows << QStringLiteral("row %1").arg(i);
  combo->setRowValueList(rows.join(u';'));
  // ListHeightFor reports the full height, above 9,000 twips. The limit of 600 pixels is applied
  // only to the opened list.
  EXPECT_GT(combo->ListHeightFor(), 600 * 15);
  EXPECT_EQ(droppedHeight(*combo), 600);
}

// 3,000 rows of even one pixel make 45,000 twips, so the height overflows 16 bits with any font.
// Asking for it directly raises the error, while opening the list falls back to 600 pixels. The
// width is 3,000 + 15 for the column and 255 twips, or 17 pixels, for the scroll bar: 218 pixels
// in all.
TEST_F(ComboSizing, RowsBeyondSixteenBitsOfTwipsOpenAtTheCapWithRoomForTheScrollBar) {
  combo->setColumnWidths(QStringLiteral("3000"));  // wider than the frame
  QStringList rows;
  for (int i = 0; i < 3000; ++i) rows << QStringLiteral("r%1").arg(i);
  combo->setRowValueList(rows.join(u';'));
  EXPECT_QV_ERROR(combo->ListHeightFor(), qverr::kOverflow);
  EXPECT_EQ(combo->NeededListWidth(), 3015 + 255);
  combo->DropDown();
  EXPECT_EQ(combo->listView()->height(), 600);
  EXPECT_EQ(combo->listView()->width(), px(3015 + 255));
}

// The sum of the columns has 15 twips added: 300 + 200 + 15 = 515, about 34 pixels. The fixture's
// control is 164 pixels wide, so the frame decides the first width and the columns the second.
TEST_F(ComboSizing, TheAutomaticWidthFitsTheColumnsAndIsNeverNarrowerThanTheFrame) {
  combo->setColumnCount(2);
  combo->setColumnWidths(QStringLiteral("300;200"));
  combo->setRowValueList(QStringLiteral("1;a"));
  EXPECT_EQ(combo->SumColumnWidths(), 515);
  combo->DropDown();
  EXPECT_EQ(combo->listView()->width(), combo->frame()->width());
  combo->HideDropDown();

  combo->setColumnWidths(QStringLiteral("2000;2000"));
  EXPECT_EQ(combo->SumColumnWidths(), 4015);
  const int needed = combo->NeededListWidth();  // as the list is before it opens
  EXPECT_GE(needed, 4015);
  combo->DropDown();
  EXPECT_EQ(combo->listView()->width(), px(needed));
  combo->HideDropDown();
}

// 20,000 + 20,000 passes the 16-bit limit. SumColumnWidths reports this to a direct caller, but
// DropDown must still open, so the width of the frame is used.
TEST_F(ComboSizing, ColumnsWiderThanSixteenBitsOpenAsWideAsTheFrame) {
  combo->setColumnCount(2);
  combo->setColumnWidths(QStringLiteral("20000;20000"));
  combo->setRowValueList(QStringLiteral("1;a"));
  EXPECT_QV_ERROR(combo->SumColumnWidths(), qverr::kOverflow);
  combo->DropDown();
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_EQ(combo->listView()->width(), combo->frame()->width());
}

// Two columns without widths share the 3,000 twips equally, 1,500 each. The list view numbers its
// columns from 1.
TEST_F(ComboSizing, AFixedListWidthIsUsedAndSharedByColumnsWithoutWidths) {
  combo->setColumnCount(2);
  combo->setListWidth(3000);
  combo->setColumnWidths(QString());
  EXPECT_EQ(combo->listView()->columnHeaderWidth(1), 1500);
  EXPECT_EQ(combo->listView()->columnHeaderWidth(2), 1500);
  combo->DropDown();
  EXPECT_EQ(combo->listView()->width(), px(3000));
}

TEST_F(ComboSizing, RemovingColumnsFromAWideDropDownMakesItsWidthAutomaticAgain) {
  combo->setColumnCount(3);
  combo->DropDown();
  combo->HideDropDown();
  // 6,000 twips are 400 pixels, far wider than the control. A ListWidth of 0 means automatic.
  combo->setListWidth(6000);
  combo->setColumnCount(1);
  EXPECT_EQ(combo->ListWidth(), 0);
}

// 200 pixels are 3,000 twips, above the 1,500 assigned, so the fixed width is raised and
// announced. The adjustment goes one way only: shrinking to 100 pixels does not bring 1,500 back.
TEST_F(ComboSizing, ResizingRaisesAFixedListWidthToTheControlsWidth) {
  combo->setListWidth(1500);
  events = {};
  combo->resize(200, 21);
  EXPECT_EQ(combo->ListWidth(), 3000);
  EXPECT_TRUE(events.notified.contains("ListWidth"));
  combo->resize(100, 21);  // narrower: the width stays
  EXPECT_EQ(combo->ListWidth(), 3000);

  combo->setListWidth(0);  // automatic: never raised
  combo->resize(300, 21);
  EXPECT_EQ(combo->ListWidth(), 0);
}

// The frame takes 2 pixels on each side and the button is 17 wide, so it starts at 200 - 19 = 181.
// The edit box covers 2 to 180, which leaves one pixel between them.
TEST_F(ComboSizing, TheButtonSitsAtTheRightAndTheEditBoxFillsTheRest) {
  combo->resize(200, 30);
  EXPECT_EQ(combo->frame()->geometry(), QRect(0, 0, 200, 30));
  EXPECT_EQ(combo->dropButton()->geometry(), QRect(200 - 19, 2, 17, 26));
  EXPECT_EQ(combo->editor()->geometry(), QRect(2, 2, 200 - 22, 26));
  EXPECT_TRUE(combo->editor()->isVisible());
}

// 330 twips are 22 pixels, the amount the layout takes off for the edit box, so at that width
// nothing would be left for it. The bare button loses the 2-pixel inset and fills the full height
// of 30.
TEST_F(ComboSizing, BelowThreeHundredThirtyTwipsOnlyTheButtonIsShown) {
  combo->resize(20, 30);  // 300 twips
  EXPECT_FALSE(combo->frame()->isVisible());
  EXPECT_EQ(combo->frame()->width(), 17);
  EXPECT_FALSE(combo->editor()->isVisible());
  EXPECT_EQ(combo->dropButton()->geometry(), QRect(0, 0, 17, 30));
  combo->SetFocus();  // the edit box is hidden: nothing
  EXPECT_FALSE(combo->editor()->hasFocus());

  // Widened again: the frame, the edit box and the button come back.
  combo->resize(160, 21);
  EXPECT_TRUE(combo->frame()->isVisible());
  EXPECT_TRUE(combo->editor()->isVisible());
  EXPECT_EQ(combo->dropButton()->geometry(), QRect(160 - 19, 2, 17, 17));
}

TEST_F(ComboSizing, TheBareButtonStillOpensTheListBelowTheControl) {
  combo->setRowValueList(QStringLiteral("Apple"));
  combo->resize(20, 30);
  QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
  EXPECT_TRUE(combo->DroppedDown());
  // The frame is hidden at this width, so the position is checked against the lower left corner of
  // the control itself.
  EXPECT_EQ(combo->listView()->pos(), combo->mapToGlobal(QPoint(0, 30)));
}

// BorderStyle 0 removes the frame whatever the appearance. The line width of -1 marks that case as
// having none to compare.
TEST_F(ComboSizing, TheFrameShowsAppearanceAndBorderStyle) {
  struct Case {
    short appearance, borderStyle;
    int shape, lineWidth;
  };
  const Case cases[] = {{1, 1, QFrame::Panel, 2}, {0, 1, QFrame::Box, 1}, {1, 0, QFrame::NoFrame, -1}};
  for (const Case& c : cases) {
    combo->setAppearance(c.appearance);
    combo->setBorderStyle(c.borderStyle);
    EXPECT_EQ(combo->frame()->frameShape(), c.shape);
    if (c.lineWidth > 0) {
      EXPECT_EQ(combo->frame()->lineWidth(), c.lineWidth);
    }
  }
}

}  // namespace
}  // namespace velmora::testing
