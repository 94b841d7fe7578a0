// Keys of the combo box: type-ahead completion, the key events and the
// host's changes to them, navigation keys in the edit box, on the control
// and on the button, focus and validation.
#include "ComboBoxTestSupport.h"

namespace velmora::testing {
namespace {

using ComboKeys = ComboForm;

// The Qt::Key_B click types a lower-case 'b', but the text takes the spelling of the row, so
// "Banana" starts with a capital. The typed part ends at position 1 and the other 5 of the 6
// characters are selected, so that the next key replaces them.
TEST_F(ComboKeys, TypingCompletesFromTheFirstMatchingRowAndSelectsTheCompletedPart) {
  fruit();
  QTest::keyClick(combo->editor(), Qt::Key_B);
  EXPECT_EQ(combo->Text(), "Banana");
  EXPECT_EQ(combo->SelStart(), 1);
  EXPECT_EQ(combo->SelLength(), 5);
  EXPECT_EQ(combo->SelText(), "anana");
  EXPECT_EQ(combo->ListIndex(), -1);  // the list's selection does not change while typing

  // The selected "anana" is replaced by 'x', while the capital B from the earlier completion
  // stays: "Bx", not "bx".
  QTest::keyClick(combo->editor(), Qt::Key_X);
  EXPECT_EQ(combo->Text(), "Bx");  // no row starts with it: the typed text stays
  EXPECT_EQ(combo->SelLength(), 0);
}

// TextColumn counts from 0, so 1 is the column of names. The four values make the rows (1, Ann)
// and (2, Bob). A search in the first column would find no row for 'b'.
TEST_F(ComboKeys, CompletionSearchesTheTextColumn) {
  combo->setColumnCount(2);
  combo->setRowValueList(QStringLiteral("1;Ann;2;Bob"));
  combo->setTextColumn(1);
  QTest::keyClick(combo->editor(), Qt::Key_B);
  EXPECT_EQ(combo->Text(), "Bob");
  EXPECT_EQ(combo->SelText(), "ob");
}

// "ba" is the start of "Banana", so with completion on the row would have been filled in with its
// own capital. The lower-case result shows that the row was not consulted.
TEST_F(ComboKeys, WithoutAutoExpandTypedCharactersGoToTheEditBoxUnchanged) {
  fruit();
  combo->setAutoExpand(false);
  QTest::keyClicks(combo->editor(), QStringLiteral("ba"));
  EXPECT_EQ(combo->Text(), "ba");
}

// The first Backspace deletes the selected "anana" only. The "B" left over still matches "Banana".
// If it were completed again, the deleted part would come straight back and the user could never
// empty the box.
TEST_F(ComboKeys, BackspaceNeverCompletes) {
  fruit();
  QTest::keyClick(combo->editor(), Qt::Key_B);  // "Banana", "anana" selected
  QTest::keyClick(combo->editor(), Qt::Key_Backspace);
  EXPECT_EQ(combo->Text(), "B");
  QTest::keyClick(combo->editor(), Qt::Key_Backspace);
  EXPECT_EQ(combo->Text(), "");
}

// The 'b' would match a row, so the empty text shows that a locked box refuses the completion as
// well as the character itself.
TEST_F(ComboKeys, ALockedEditBoxTakesNoTypedCharacters) {
  fruit();
  combo->setLocked(true);
  QTest::keyClick(combo->editor(), Qt::Key_B);
  EXPECT_EQ(combo->Text(), "");
}

// The KeyPress handler records the text at the moment of the event. It is still empty there, which
// shows that the host is asked before the character is inserted and completed. The char 'A' is
// passed instead of Qt::Key_A so that KeyPress carries the capital, 65, the same number as the key
// code.
TEST_F(ComboKeys, KeyEventsComeBeforeTheControlActsInTheirOrder) {
  fruit();
  QStringList seen;
  QObject::connect(combo, &QvComboBox::KeyDown, [&](short& code, short&) { seen << QStringLiteral("down %1").arg(code); });
  QObject::connect(combo, &QvComboBox::KeyPress, [&](short& ascii) {
    seen << QStringLiteral("press %1 text '%2'").arg(ascii).arg(combo->Text());
  });
  QObject::connect(combo, &QvComboBox::KeyUp, [&](short& code, short&) { seen << QStringLiteral("up %1").arg(code); });
  QTest::keyClick(combo->editor(), 'A');
  EXPECT_EQ(seen, (QStringList{"down 65", "press 65 text ''", "up 65"}));
  EXPECT_EQ(combo->Text(), "Apple");
}

// The handler receives the character by reference, and 0 written back means no character. It
// filters 'b' only, so the 'a' that follows shows that other keys still type and complete.
TEST_F(ComboKeys, AHostClearingKeyAsciiStopsTheCharacter) {
  fruit();
  QObject::connect(combo, &QvComboBox::KeyPress, [](short& ascii) {
    if (ascii == 'b') ascii = 0;
  });
  QTest::keyClick(combo->editor(), Qt::Key_B);
  EXPECT_EQ(combo->Text(), "");
  QTest::keyClick(combo->editor(), Qt::Key_A);
  EXPECT_EQ(combo->Text(), "Apple");
}

// The replaced character takes the same path as a typed one: with completion on, 'x' turned into
// 'b' gives "Banana", and with it off just "b".
TEST_F(ComboKeys, AHostChangingKeyAsciiTypesTheNewCharacter) {
  fruit();
  QObject::connect(combo, &QvComboBox::KeyPress, [](short& ascii) {
    if (ascii == 'x') ascii = 'b';
  });
  QTest::keyClick(combo->editor(), Qt::Key_X);
  EXPECT_EQ(combo->Text(), "Banana");
  combo->setAutoExpand(false);
  // LimitToList accepts an empty text, so this leaves an empty box for the second key.
  combo->setText(QString());
  QTest::keyClick(combo->editor(), Qt::Key_X);
  EXPECT_EQ(combo->Text(), "b");
}

TEST_F(ComboKeys, AHostClearingKeyCodeStopsTheKeyAndChangingItActsAsTheNewKey) {
  fruit();
  combo->setListIndex(0);
  // The handler captures this variable by reference, so a later assignment changes what it writes
  // back without a new connection: 0 cancels the key, 40 stands for Down.
  short replacement = 0;
  QObject::connect(combo, &QvComboBox::KeyDown, [&](short& code, short&) {
    if (code == 40 || code == 'Q') code = replacement;  // Down and Q
  });
  QTest::keyClick(combo->editor(), Qt::Key_Down);
  EXPECT_EQ(combo->ListIndex(), 0);  // cleared: Down did nothing
  QTest::keyClick(combo->editor(), Qt::Key_Q);
  EXPECT_EQ(combo->Text(), "Apple");  // cleared: no character either

  // The replaced code acts as navigation and not as text: the selection goes from row 0 to row 1,
  // and no 'q' is typed.
  replacement = 40;  // Q becomes Down
  QTest::keyClick(combo->editor(), Qt::Key_Q);
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(combo->Text(), "Banana");
}

// One key press and its result. Equal start and expected values mean that the key does not move
// the selection, and the test then expects no Click.
struct UpDownCase {
  const char* name;
  int start;     // ListIndex before the key
  Qt::Key key;
  int expected;  // ListIndex after it
  const char* text;
};

// GoogleTest finds this overload by its parameter type and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const UpDownCase& c, std::ostream* os) { *os << c.name; }

// ComboForm already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ComboUpDown : public ComboForm, public ::testing::WithParamInterface<UpDownCase> {};

TEST_P(ComboUpDown, MovesThroughTheRowsAndStopsAtTheEnds) {
  const UpDownCase& c = GetParam();
  combo->setRowValueList(QStringLiteral("Apple;Banana;Cherry"));
  combo->setListIndex(c.start);
  // Setting ListIndex raises a Click of its own. The reset leaves only the events of the key to be
  // counted.
  events = {};
  QTest::keyClick(combo->editor(), c.key);
  EXPECT_EQ(combo->ListIndex(), c.expected);
  EXPECT_EQ(combo->Text(), c.text);
  EXPECT_EQ(events.clicks, c.start == c.expected ? 0 : 1);
}

// With nothing selected the two keys differ: Down goes to row 0, Up stays at -1 with an empty
// text. At the ends the selection does not wrap around. The last argument turns the name into the
// test's suffix, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, ComboUpDown,
                         ::testing::Values(UpDownCase{"DownFromNothing", -1, Qt::Key_Down, 0, "Apple"},
                                           UpDownCase{"DownInTheMiddle", 1, Qt::Key_Down, 2, "Cherry"},
                                           UpDownCase{"DownOnTheLast", 2, Qt::Key_Down, 2, "Cherry"},
                                           UpDownCase{"UpInTheMiddle", 1, Qt::Key_Up, 0, "Apple"},
                                           UpDownCase{"UpOnTheFirst", 0, Qt::Key_Up, 0, "Apple"},
                                           UpDownCase{"UpFromNothing", -1, Qt::Key_Up, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// LimitToList goes off first, or the empty list would refuse "typed" and there would be no text
// for Down to remove.
TEST_F(ComboKeys, DownOnAnEmptyListEmptiesTheText) {
  combo->setLimitToList(false);
  combo->setText(QStringLiteral("typed"));
  QTest::keyClick(combo->editor(), Qt::Key_Down);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->ListIndex(), -1);
}

TEST_F(ComboKeys, F4OpensAClosedListAndCommitsAndClosesAnOpenOne) {
  fruit();
  focusEditor();
  QTest::keyClick(combo->editor(), Qt::Key_F4);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(combo->listView()->isVisible());
  // The list view counts its items from 1, so item 2 is "Banana", which is ListIndex 1.
  combo->listView()->selectItem(2);  // moved in the list, not yet taken over
  EXPECT_EQ(combo->Text(), "");
  QTest::keyClick(combo->editor(), Qt::Key_F4);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(combo->listView()->isVisible());
  EXPECT_EQ(combo->Text(), "Banana");
  EXPECT_TRUE(events.notified.contains("Value"));
}

// Both Enter keys are covered: Key_Return is the main one, Key_Enter the one on the keypad.
TEST_F(ComboKeys, EnterCommitsAndClosesWithTheListOpenOrClosed) {
  fruit();
  combo->DropDown();
  combo->listView()->selectItem(1);
  QTest::keyClick(combo->editor(), Qt::Key_Return);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "Apple");
  // Closed: Enter takes the selection over again.
  combo->setLimitToList(false);
  // "zzz" matches no row, so "Apple" stays selected behind it. That selection is what Enter writes
  // back into the box.
  combo->setText(QStringLiteral("zzz"));
  QTest::keyClick(combo->editor(), Qt::Key_Enter);
  EXPECT_EQ(combo->Text(), "Apple");
  EXPECT_FALSE(combo->DroppedDown());
}

// The edit text is empty before the list opens and must be empty after it closes, although
// "Banana" was selected in between.
TEST_F(ComboKeys, EscClosesWithoutTakingTheSelectionOver) {
  fruit();
  focusEditor();
  combo->DropDown();
  combo->listView()->selectItem(2);
  QTest::keyClick(combo->editor(), Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "");
  QTest::keyClick(combo->editor(), Qt::Key_Escape);  // closed: nothing more happens
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "");
}

// These keys go to the list view and not to the edit box, so the combo box's KeyDown must stay
// silent. The counter stays connected through all three openings and is read once at the end.
TEST_F(ComboKeys, KeysInTheOpenListCommitCloseOrMoveTheListSelectionWithoutEvents) {
  fruit();
  openList();
  int keyEvents = 0;
  QObject::connect(combo, &QvComboBox::KeyDown, [&](short&, short&) { ++keyEvents; });
  QTest::keyClick(combo->listView(), Qt::Key_Down);  // the list view moves its selection
  QTest::keyClick(combo->listView(), Qt::Key_Down);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "");
  QTest::keyClick(combo->listView(), Qt::Key_Return);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "Banana");
  EXPECT_TRUE(editorGetsFocus());  // the focus comes back to the edit box

  // Up moves the list from "Banana" to "Apple", but Escape drops that move, so the text stays
  // "Banana".
  openList();
  QTest::keyClick(combo->listView(), Qt::Key_Up);
  QTest::keyClick(combo->listView(), Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "Banana");
  openList();
  QTest::keyClick(combo->listView(), Qt::Key_F4);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(keyEvents, 0);
}

// ListIndex follows the list while it is open. If closing did not restore it, Value would go on
// reading the row that was given up while the edit box shows the old text. The ASSERTs make sure
// that the selection really moved, as the later checks would otherwise pass without testing
// anything.
TEST_F(ComboKeys, ClosingWithoutTakingOverPutsTheListSelectionBack) {
  combo->setRowValueList(QStringLiteral("Apple;Banana;Cherry"));
  combo->setListIndex(0);
  openList();
  QTest::keyClick(combo->listView(), Qt::Key_Down);
  QTest::keyClick(combo->listView(), Qt::Key_Down);
  ASSERT_EQ(combo->ListIndex(), 2);
  QTest::keyClick(combo->listView(), Qt::Key_Escape);
  EXPECT_EQ(combo->ListIndex(), 0);
  EXPECT_EQ(combo->Value(), "Apple");  // agrees with the edit text

  // An empty text clears the selection, so here the state to be restored is "no row", -1, and
  // losing the focus takes the place of Escape.
  combo->setText(QString());
  openList();
  QTest::keyClick(combo->listView(), Qt::Key_Down);
  ASSERT_EQ(combo->ListIndex(), 0);
  combo->listView()->clearFocus();  // closes without taking it over
  EXPECT_EQ(combo->ListIndex(), -1);
  EXPECT_EQ(combo->Value(), "");
}

TEST_F(ComboKeys, TheButtonHandlesNavigationKeysWithoutEvents) {
  fruit();
  int keyEvents = 0;
  QObject::connect(combo, &QvComboBox::KeyDown, [&](short&, short&) { ++keyEvents; });
  QTest::keyClick(combo->dropButton(), Qt::Key_Down);
  EXPECT_EQ(combo->Text(), "Apple");
  QTest::keyClick(combo->dropButton(), Qt::Key_F4);
  EXPECT_TRUE(combo->DroppedDown());
  QTest::keyClick(combo->dropButton(), Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  QTest::keyClick(combo->dropButton(), Qt::Key_X);  // neither the button's nor the control's event
  EXPECT_EQ(keyEvents, 0);
  // KeyUp is connected only now, so this counter covers just the X pressed below.
  int keyUps = 0;
  QObject::connect(combo, &QvComboBox::KeyUp, [&](short&, short&) { ++keyUps; });
  QTest::keyClick(combo->dropButton(), Qt::Key_X);
  EXPECT_EQ(keyUps, 0);
}

// The key is sent to the combo box itself and not to one of its parts. Unlike on the button,
// KeyDown is raised here, with code 40 for Down, and the navigation still follows.
TEST_F(ComboKeys, TheControlsOwnKeysRaiseKeyDownThenNavigate) {
  fruit();
  QList<short> codes;
  QObject::connect(combo, &QvComboBox::KeyDown, [&](short& code, short&) { codes << code; });
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(codes, QList<short>{40});
  EXPECT_EQ(combo->Text(), "Apple");
  QTest::keyClick(combo, Qt::Key_F4);
  EXPECT_TRUE(combo->DroppedDown());
  QTest::keyClick(combo, Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboKeys, TheEditBoxSelectsAllItsTextOnReceivingTheFocus) {
  fruit();
  combo->setText(QStringLiteral("Banana"));
  // The focus is parked elsewhere first, so that SetFocus really moves it into the edit box and
  // the selecting on arrival is triggered.
  other->setFocus();
  QApplication::processEvents();
  combo->SetFocus();
  QApplication::processEvents();
  EXPECT_TRUE(combo->editor()->hasFocus());
  EXPECT_EQ(combo->SelText(), "Banana");
}

TEST_F(ComboKeys, DoubleClickInTheEditBoxRaisesDblClick) {
  QTest::mouseDClick(combo->editor(), Qt::LeftButton);
  EXPECT_EQ(events.doubleClicks, 1);
}

// --- validation ---------------------------------------------------------------

TEST_F(ComboKeys, ValidateComesFirstAndCancelKeepsTheFocus) {
  fruit();
  focusEditor();
  // The handler copies this flag into the event's argument, so the test can switch from refusing
  // to allowing without connecting again.
  bool cancel = true;
  int validations = 0;
  QObject::connect(combo, &QvComboBox::Validate, [&](bool& c) {
    ++validations;
    c = cancel;
  });
  // The text is completed to a valid row on purpose: only the cancelled Validate can then hold the
  // focus, and a ListIndex still at -1 shows that the row was not looked up yet.
  QTest::keyClick(combo->editor(), Qt::Key_A);  // "Apple", a row's text
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(combo->editor()->hasFocus());
  EXPECT_EQ(combo->ListIndex(), -1);  // cancelled before the match

  // The second attempt passes Validate. Only now is "Apple" matched to row 0, with the Click and
  // the Value notification of a selection.
  cancel = false;
  events = {};
  other->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(combo->ListIndex(), 0);  // the match is taken over
  EXPECT_EQ(events.clicks, 1);
  EXPECT_TRUE(events.notified.contains("Value"));
}

// No Validate handler is connected, so the list check alone keeps the focus. The rejected text
// stays in the box for the user to correct, and Value is not announced.
TEST_F(ComboKeys, LimitToListKeepsTheFocusOnATextNoRowHas) {
  fruit();
  focusEditor();
  QTest::keyClicks(combo->editor(), QStringLiteral("Cx"));
  other->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(combo->editor()->hasFocus());
  EXPECT_EQ(combo->Text(), "Cx");
  EXPECT_FALSE(events.notified.contains("Value"));
}

TEST_F(ComboKeys, WithoutLimitToListAnUnmatchedTextIsValidAndKeepsTheSelection) {
  fruit();
  combo->setLimitToList(false);
  combo->setListIndex(1);
  focusEditor();
  // Selecting everything lets the typed "Cx" replace "Banana" instead of being added to it.
  // Afterwards Text and Value differ, as Value still reads the selected row.
  combo->editor()->selectAll();
  QTest::keyClicks(combo->editor(), QStringLiteral("Cx"));
  other->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(combo->Text(), "Cx");
  EXPECT_EQ(combo->Value(), "Banana");
}

TEST_F(ComboKeys, AWidgetThatCausesNoValidationTakesTheFocusWithoutIt) {
  fruit();
  focusEditor();
  // The setting belongs to the widget that receives the focus, not to the one that loses it. "Cx"
  // matches no row and would otherwise hold the focus under LimitToList, so both that check and
  // the Validate event are skipped.
  SetCausesValidation(other, false);
  QTest::keyClicks(combo->editor(), QStringLiteral("Cx"));
  int validations = 0;
  QObject::connect(combo, &QvComboBox::Validate, [&](bool&) { ++validations; });
  other->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(validations, 0);
}

}  // namespace
}  // namespace velmora::testing
