// Keys as the user types them: each key goes to the window that holds the
// keyboard focus as the window system decided it (under a window manager,
// the window the manager gave the focus to) and from there to that window's
// focus widget, never straight to a chosen widget. The list is opened with
// a click on the button. The combo box is set up as forms use it: a hidden
// bound Id column, the name shown in the edit box, headings.
#include <QGuiApplication>
#include <QWindow>

#include "ComboBoxTestSupport.h"

namespace velmora::testing {
namespace {

struct UserKeysCase {
  const char* name;
  int startRow;       // ListIndex before the keys (-1: none)
  const char* keys;   // blank-separated: "open", key names, or "type:<text>"
  const char* text;   // Text afterwards
  const char* value;  // Value afterwards
  bool focusLeaves;   // the focus ends on the form's other edit box
  bool otherCausesNoValidation = false;
};

void PrintTo(const UserKeysCase& c, std::ostream* os) { *os << c.name; }

class ComboUserKeys : public ComboForm, public ::testing::WithParamInterface<UserKeysCase> {
 protected:
  void SetUp() override {
    ComboForm::SetUp();
    combo->setColumnCount(4);
    combo->setColumnHeads(true);
    combo->setColumnWidths(QStringLiteral("0;2.2in;1in;0.8in"));
    combo->setBoundColumn(0);
    combo->setTextColumn(1);
    combo->setRowValueList(
        QStringLiteral("Id;Name;City;Country;1;Apple;Aarhus;DK;2;Banana;Berlin;DE;3;Bon app';Marseille;FR;"
                       "4;Cherry;Cork;IE"));
  }

  // One key to the window that has the keyboard focus now.
  static void press(const QString& key) {
    QApplication::processEvents();
    QWindow* target = QGuiApplication::focusWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard focus before " << key.toStdString();
    static const QHash<QString, Qt::Key> kKeys = {
        {"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},   {"End", Qt::Key_End}, {"Home", Qt::Key_Home},
        {"Return", Qt::Key_Return}, {"F4", Qt::Key_F4},   {"Tab", Qt::Key_Tab}, {"Escape", Qt::Key_Escape},
        {"PageDown", Qt::Key_PageDown}};
    if (key.startsWith(QStringLiteral("type:"))) {
      for (const QChar c : key.mid(5)) {
        QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
        QApplication::processEvents();
      }
      return;
    }
    ASSERT_TRUE(kKeys.contains(key)) << key.toStdString();
    QTest::keyClick(target, kKeys.value(key));
    QApplication::processEvents();
  }

  void open() {
    QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
    ASSERT_TRUE(combo->DroppedDown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == combo->listView()->windowHandle(); }))
        << "the open list never received the keyboard focus";
  }
};

TEST_P(ComboUserKeys, TakesTheRowTheKeysChoseAndKeepsTextAndValueInAgreement) {
  const UserKeysCase& c = GetParam();
  if (c.startRow >= 0) combo->setListIndex(c.startRow);
  if (c.otherCausesNoValidation) SetCausesValidation(other, false);
  focusEditor();
  combo->editor()->selectAll();  // as when the user comes into the edit box
  for (const QString& key : QString::fromLatin1(c.keys).split(u' ', Qt::SkipEmptyParts)) {
    if (key == QStringLiteral("open")) open();
    else press(key);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->DroppedDown(); }));
  EXPECT_EQ(combo->Text(), c.text);
  EXPECT_EQ(combo->Value(), c.value);
  if (combo->ListIndex() >= 0) {
    EXPECT_EQ(combo->List(combo->ListIndex(), 1), combo->Text());  // the selected row is the one shown
  }
  if (c.focusLeaves) EXPECT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
  else EXPECT_TRUE(editorGetsFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ComboUserKeys,
    ::testing::Values(UserKeysCase{"DownDownEnter", -1, "open Down Down Return", "Banana", "2", false},
                      UserKeysCase{"DownDownFromASelectedRow", 0, "open Down Down Return", "Bon app'", "3", false},
                      UserKeysCase{"ThreeDownsOneUp", -1, "open Down Down Down Up Return", "Banana", "2", false},
                      UserKeysCase{"EndThenF4", 1, "open End F4", "Cherry", "4", false},
                      UserKeysCase{"HomeThenEnter", 3, "open Home Return", "Apple", "1", false},
                      UserKeysCase{"EscapePutsTheRowBack", 0, "open Down Down Escape", "Apple", "1", false},
                      UserKeysCase{"TypeAheadThenEnter", 0, "type:bo Return", "Bon app'", "3", false},
                      UserKeysCase{"TypeAheadThenTab", 0, "type:bo Tab", "Bon app'", "3", true},
                      UserKeysCase{"TypeAheadOfAnotherRowThenTab", 3, "type:c Tab", "Cherry", "4", true},
                      UserKeysCase{"TypeAheadThenTabToAControlThatValidatesNothing", 0, "type:ch Tab", "Cherry", "4",
                                   true, true},
                      UserKeysCase{"ArrowsOnTheClosedListThenTab", -1, "Down Down Tab", "Banana", "2", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
