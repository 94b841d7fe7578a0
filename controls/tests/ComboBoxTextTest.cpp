// The edit text and its link to the selected row: Text, Value, TextColumn,
// LimitToList, ListIndex, Clear, the edit box's own properties, and the
// initialisation of a new control.
#include "ComboBoxTestSupport.h"

namespace velmora::testing {
namespace {

using ComboText = ComboForm;

// With LimitToList on from the start, the empty list has no row "cboCustomer", so the name does
// not become the text.
TEST(ComboNew, StartsWithOneColumnAutoExpandAndLimitToListAndRefusesItsNameOnTheEmptyList) {
  QvComboBox combo(QStringLiteral("cboCustomer"));
  EXPECT_EQ(combo.ColumnCount(), 1);
  EXPECT_TRUE(combo.AutoExpand());
  EXPECT_TRUE(combo.LimitToList());
  EXPECT_EQ(combo.TextColumn(), 0);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_FALSE(combo.DroppedDown());
  EXPECT_TRUE(combo.listView()->isHidden());
}

// InitNew is called after the rows are filled, as the name can only be matched against rows that
// are already there.
TEST(ComboNew, ShowsItsNameWhenTheListHasIt) {
  QvComboBox combo(QStringLiteral("Banana"));
  combo.setRowValueList(QStringLiteral("Apple;Banana"));
  combo.InitNew();
  EXPECT_EQ(combo.Text(), "Banana");
  EXPECT_EQ(combo.ListIndex(), 1);
}

// A refused text puts "Apple" back without a Click, yet Text is still announced. A match in
// another case selects the row but does not take its spelling: the box shows "banana" while row 1
// is "Banana". Change is tested with a lower bound, so its exact number is left open.
TEST_F(ComboText, LimitToListRefusesATextNoRowHasAndMatchesIgnoringCase) {
  fruit();
  combo->setText(QStringLiteral("Apple"));
  events = {};
  combo->setText(QStringLiteral("Cherry"));
  EXPECT_EQ(combo->Text(), "Apple");
  EXPECT_EQ(combo->ListIndex(), 0);
  EXPECT_EQ(events.clicks, 0);
  EXPECT_TRUE(events.notified.contains("Text"));

  events = {};
  combo->setText(QStringLiteral("banana"));
  EXPECT_EQ(combo->Text(), "banana");  // the edit box keeps what was assigned
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(events.clicks, 1);
  EXPECT_GE(events.changes, 1);
}

// "Banana" is assigned first to select row 1. The unmatched "Cherry" then changes only the edit
// box, so Text and Value no longer belong together.
TEST_F(ComboText, WithoutLimitToListAnyTextStaysAndTheSelectionIsKept) {
  fruit();
  combo->setLimitToList(false);
  combo->setText(QStringLiteral("Banana"));
  combo->setText(QStringLiteral("Cherry"));
  EXPECT_EQ(combo->Text(), "Cherry");
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(combo->Value(), "Banana");  // the previous row's bound value
}

// LimitToList is on here, and still the empty text is accepted although no row is empty. It is the
// way to select nothing.
TEST_F(ComboText, EmptyTextClearsTheSelectionAndValueReadsEmpty) {
  fruit();
  combo->setText(QStringLiteral("Apple"));
  combo->setText(QString());
  EXPECT_EQ(combo->ListIndex(), -1);
  EXPECT_EQ(combo->Value(), "");
}

// Switching the property on tests the text that is already there. "Cherry" is removed, while
// "apple" matches row 0 regardless of case and keeps its own spelling.
TEST_F(ComboText, SwitchingLimitToListOnEmptiesATextNoRowHas) {
  fruit();
  combo->setLimitToList(false);
  combo->setText(QStringLiteral("Cherry"));
  combo->setLimitToList(true);
  EXPECT_EQ(combo->Text(), "");
  combo->setLimitToList(false);
  combo->setText(QStringLiteral("apple"));
  combo->setLimitToList(true);
  EXPECT_EQ(combo->Text(), "apple");
  EXPECT_EQ(combo->ListIndex(), 0);
}

// BoundColumn 0 and TextColumn 1 over rows ('1', 'Ann') and ('2', 'Bob').
class ComboValue : public ComboForm {
 protected:
  // The base class creates the combo box and connects the recorder, so it must run first. The
  // column count is set before the rows, as it decides how the four values are split. The reset at
  // the end hides the events of this preparation from the tests.
  void SetUp() override {
    ComboForm::SetUp();
    combo->setColumnCount(2);
    combo->setRowValueList(QStringLiteral("1;Ann;2;Bob"));
    combo->setBoundColumn(0);
    combo->setTextColumn(1);
    events = {};
  }
};

// The value is looked up in the bound column and the text is read from the text column, so "2"
// shows "Bob". Unlike an assignment to ListIndex, this raises no Click.
TEST_F(ComboValue, AFoundValueSelectsItsRowWithoutClickAndShowsTheTextColumn) {
  combo->setValue(QStringLiteral("2"));
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(combo->Text(), "Bob");
  EXPECT_EQ(combo->Value(), "2");
  EXPECT_EQ(events.clicks, 0);
  EXPECT_EQ(events.notified.last(), "Value");
}

// "9" is not in the bound column, so it goes the way of an assigned text. LimitToList refuses it
// there and row 1 stays selected, with Text and Value unchanged.
TEST_F(ComboValue, AValueNoRowHasIsSetAsTextAndRefusedByLimitToList) {
  combo->setValue(QStringLiteral("2"));
  combo->setValue(QStringLiteral("9"));
  EXPECT_EQ(combo->Text(), "Bob");
  EXPECT_EQ(combo->Value(), "2");

  combo->setLimitToList(false);
  combo->setValue(QStringLiteral("9"));
  EXPECT_EQ(combo->Text(), "9");
}

// The value is now a row number counted from 0, so "1" selects the second row even though the
// first row holds "1" in its first column.
TEST_F(ComboValue, ANegativeBoundColumnMakesTheValueTheRowNumber) {
  combo->setBoundColumn(-1);
  combo->setValue(QStringLiteral("1"));
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(combo->Text(), "Bob");
  EXPECT_EQ(combo->Value(), "1");
  EXPECT_EQ(events.clicks, 1);  // through ListIndex

  // A value that is no number and a number that is too large fail with different errors: "Bob" is
  // a type mismatch, "1e12" an overflow.
  EXPECT_QV_ERROR(combo->setValue(QStringLiteral("Bob")), qverr::kTypeMismatch);
  EXPECT_EQ(combo->ListIndex(), 1);  // unchanged
  EXPECT_QV_ERROR(combo->setValue(QStringLiteral("1e12")), qverr::kOverflow);
}

TEST_F(ComboValue, ListIndexInRangeSelectsAndShowsTheRowOutOfRangeEmptiesTheText) {
  combo->setListIndex(0);
  EXPECT_EQ(combo->Text(), "Ann");
  EXPECT_EQ(events.clicks, 1);
  EXPECT_TRUE(events.notified.contains("Value"));
  // With two rows, 7 is out of range. No error is raised; the selection and the text are emptied.
  combo->setListIndex(7);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->ListIndex(), -1);
}

// Row 1 is selected first so that the edit box holds "Bob" and Clear has a text to remove.
TEST_F(ComboValue, ClearEmptiesTheListAndTheEditBoxButKeepsTheColumns) {
  combo->setListIndex(1);
  combo->Clear();
  EXPECT_EQ(combo->ListCount(), 0);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->ColumnCount(), 2);
}

// The rows have columns 0 and 1 only. Column 5 is accepted by the setter, and the error comes
// later, from the first assignment that has to compare a text with the rows.
TEST_F(ComboValue, ATextColumnBeyondTheColumnsFailsWhenTheTextIsMatched) {
  combo->setTextColumn(5);  // stored without a range test
  EXPECT_QV_ERROR(combo->setText(QStringLiteral("Ann")), qverr::kIndexOutOfBounds);
}

// "Granny Smith" has 12 characters. Setting the start to 7 leaves nothing selected, and from there
// only 12 - 7 = 5 characters remain, so a length of 100 becomes 5. SelText replaces just that
// part. Negative numbers are refused instead of being cut.
TEST_F(ComboText, SelectionPropertiesWorkOnTheEditBox) {
  combo->setLimitToList(false);
  combo->setText(QStringLiteral("Granny Smith"));
  combo->setSelStart(7);
  EXPECT_EQ(combo->SelStart(), 7);
  EXPECT_EQ(combo->SelLength(), 0);
  combo->setSelLength(100);  // cut to the text
  EXPECT_EQ(combo->SelLength(), 5);
  EXPECT_EQ(combo->SelText(), "Smith");
  combo->setSelText(QStringLiteral("Apple"));
  EXPECT_EQ(combo->Text(), "Granny Apple");
  EXPECT_QV_ERROR(combo->setSelStart(-1), qverr::kInvalidPropertyValue);
  EXPECT_QV_ERROR(combo->setSelLength(-1), qverr::kInvalidPropertyValue);
}

TEST_F(ComboText, EditBoxPropertiesNotifyUnderTheirNames) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"TextColumn", [&] { combo->setTextColumn(0); }},
      {"AutoExpand", [&] { combo->setAutoExpand(false); }},
      {"Locked", [&] { combo->setLocked(true); }},
      {"MaxLength", [&] { combo->setMaxLength(4); }},
      {"TextAlign", [&] { combo->setTextAlign(2); }},
      {"ListWidth", [&] { combo->setListWidth(3000); }},
      {"ListRows", [&] { combo->setListRows(5); }},
      {"Appearance", [&] { combo->setAppearance(0); }},
      {"BorderStyle", [&] { combo->setBorderStyle(0); }},
      {"Enabled", [&] { combo->setEnabledProperty(false); }},
      {"BackColor", [&] { combo->setBackColor(0x00FFFFu); }},
      {"ForeColor", [&] { combo->setForeColor(0x80000008u); }},
      {"FontBold", [&] { combo->setFontBold(true); }},
      {"FontSize", [&] { combo->setFontSize(12); }},
      {"FontUnderline", [&] { combo->setFontUnderline(true); }},
  };
  // The whole list is compared, so a setter that announces a second name or the same name twice
  // fails too. Only the events are reset between cases: the property values add up and are read by
  // the checks after the loop.
  for (const Case& c : cases) {
    events = {};
    c.set();
    EXPECT_EQ(events.notified, QStringList{c.name}) << c.name;
  }
  // These lines check that the values reached the widgets. Enabled covers both the edit box and
  // the button, and TextAlign 2 means centred. Bold goes to the list as well, the underline does
  // not.
  EXPECT_TRUE(combo->editor()->isReadOnly());
  EXPECT_EQ(combo->editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_FALSE(combo->editor()->isEnabled());
  EXPECT_FALSE(combo->dropButton()->isEnabled());
  EXPECT_TRUE(combo->FontBold());
  EXPECT_TRUE(combo->listView()->font().bold());
  EXPECT_TRUE(combo->FontUnderline());
  EXPECT_FALSE(combo->listView()->font().underline());  // the edit box's only
  EXPECT_EQ(combo->frame()->frameShape(), QFrame::NoFrame);
}

TEST_F(ComboText, InvalidPropertyValuesAreRefused) {
  EXPECT_QV_ERROR(combo->setTextAlign(3), qverr::kInvalidPropertyValue);
  EXPECT_QV_ERROR(combo->setMaxLength(-1), qverr::kInvalidPropertyValue);
  EXPECT_QV_ERROR(combo->setAppearance(2), qverr::kInvalidPropertyValue);
  EXPECT_QV_ERROR(combo->setListWidth(40000), qverr::kOverflow);
  EXPECT_QV_ERROR(combo->setBackColor(0x80000040u), qverr::kInvalidPropertyValue);
  // A refused assignment leaves the property as it was: ListWidth still automatic, BackColor still
  // at its initial value.
  EXPECT_EQ(combo->ListWidth(), 0);
  EXPECT_EQ(combo->BackColor(), 0x80000005u);
}

// The limit of 3 applies to the keyboard: "Cherry" is cut to "Che", while the assigned "Banana"
// keeps its 6 characters. Completion is off so that only typed characters reach the box.
TEST_F(ComboText, MaxLengthLimitsTypingButNotTheRowsText) {
  fruit();
  combo->setAutoExpand(false);
  combo->setMaxLength(3);
  combo->setText(QStringLiteral("Banana"));
  EXPECT_EQ(combo->Text(), "Banana");  // a row's text is never cut
  combo->setLimitToList(false);
  // The box is emptied first, as the 6 characters already in it would leave no room for typing
  // under a limit of 3.
  combo->setText(QString());
  QTest::keyClicks(combo->editor(), QStringLiteral("Cherry"));
  EXPECT_EQ(combo->Text(), "Che");
}

}  // namespace
}  // namespace velmora::testing
