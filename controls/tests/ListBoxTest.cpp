/*
 * Checks the list box control as a host program meets it: calls go to the box, and the effects are
 * read from its properties, its signals and the list view inside it. Rows count from 0 in the box
 * but from 1 in that list view, so code that crosses over adds one. Keys and mouse input are sent
 * to the list view or its viewport, and such tests show the box first. The validation tests share
 * a form with two line edits, because focus has to move between widgets of an active window.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvMemoryDataSource.h"
#include "QvMultiColumn/QvValidation.h"
#include "TestHelpers.h"

namespace velmora {
namespace {

// Takes the first argument of each recorded signal, in order of arrival. The signal must have one,
// as PropertyChanged has with the property's name; a spy on Click would not do.
QStringList names(const QSignalSpy& spy) {
  QStringList n;
  for (const QList<QVariant>& args : spy) n << args.at(0).toString();
  return n;
}

// Fills a list box with rows ("1", "Name 1") .. (n, "Name n").
void fillNumbered(QvListBox& box, int n) {
  // The column count must be set before the values, so that they split into pairs. Number i lands
  // in row i - 1: with 100 rows, "41" and "Name 41" are row 40.
  box.setColumnCount(2);
  QStringList values;
  for (int i = 1; i <= n; ++i) values << QString::number(i) << QStringLiteral("Name %1").arg(i);
  box.setRowValueList(values.join(';'));
}

QPoint centreOfRow(QvListBox& box, int row) {
  // The point is in viewport coordinates, so it fits mouse events sent to the viewport and not to
  // the box.
  return box.listView()->visualRect(box.listView()->listItem(row + 1)).center();
}

TEST(ListBox, StartsAsCreated) {
  QvListBox box;
  // Sizes convert at 15 twips to a pixel: 2685 / 15 = 179 and 1320 / 15 = 88.
  EXPECT_EQ(box.width(), 179);  // 2685 twips
  EXPECT_EQ(box.height(), 88);  // 1320 twips
  EXPECT_TRUE(box.listView()->hideColumnHeaders());
  EXPECT_EQ(box.Appearance(), 1);
  EXPECT_EQ(box.BorderStyle(), 1);
  EXPECT_EQ(box.ListIndex(), -1);
  // The high bit marks a system colour by its index, so the getter returns the setting and not a
  // resolved RGB value.
  EXPECT_EQ(box.BackColor(), 0x80000005u);
  EXPECT_EQ(box.ForeColor(), 0x80000008u);
  box.show();
  box.resize(300, 200);
  // The list view fills the whole box, since the frame is its own and not drawn around it by the
  // box.
  EXPECT_EQ(box.listView()->geometry(), QRect(0, 0, 300, 200));
}

// The first two fields are what the host sets, the last two what the inner list view must then
// report.
struct BorderCase {
  short borderStyle, appearance;
  int listAppearance, listBorder;
};

// GoogleTest finds this by its name and the argument's type, and uses it to show the case when a
// test fails.
void PrintTo(const BorderCase& c, std::ostream* os) {
  *os << "BorderStyle " << c.borderStyle << " Appearance " << c.appearance;
}

class ListBoxBorderTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(ListBoxBorderTest, FrameIsTheListViewsOwn) {
  QvListBox box;
  box.setBorderStyle(GetParam().borderStyle);
  box.setAppearance(GetParam().appearance);
  EXPECT_EQ(box.listView()->appearance(), GetParam().listAppearance);
  EXPECT_EQ(box.listView()->borderStyle(), GetParam().listBorder);
}

// BorderStyle 0 gives no frame whatever Appearance says. With BorderStyle 1, Appearance 1 uses the
// list view's 3-D look without a border, and Appearance 0 a plain border, so the two are not
// combined.
INSTANTIATE_TEST_SUITE_P(Table, ListBoxBorderTest,
                         ::testing::Values(BorderCase{0, 0, 0, 0}, BorderCase{0, 1, 0, 0},
                                           BorderCase{1, 1, 1, 0}, BorderCase{1, 0, 0, 1}),
                         [](const auto& info) {
                           // The name may hold only letters, digits and underscores and must be
                           // unique, for example "BorderStyle1Appearance0".
                           return "BorderStyle" + std::to_string(info.param.borderStyle) + "Appearance" +
                                  std::to_string(info.param.appearance);
                         });

TEST(ListBox, AppearanceFiveIsThreeD) {
  QvListBox box;
  QSignalSpy changed(&box, &QvListBox::PropertyChanged);
  // The box starts at 1, so it is set to 0 first; otherwise the step from 5 to 1 would not show.
  box.setAppearance(0);
  box.setAppearance(5);
  EXPECT_EQ(box.Appearance(), 1);
  EXPECT_EQ(names(changed), (QStringList{"Appearance", "Appearance"}));
}

TEST(ListBox, ValueFoundInALongListSelectsAndScrollsWithoutClick) {
  QvListBox box;
  fillNumbered(box, 100);
  box.show();
  QSignalSpy clicks(&box, &QvListBox::Click);
  QSignalSpy changed(&box, &QvListBox::PropertyChanged);
  // The text "41" stands in row 40. Finding it selects the row and notifies Value once, but raises
  // no Click, unlike an assignment to ListIndex.
  box.setValue("41");
  EXPECT_EQ(box.ListIndex(), 40);
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(names(changed), QStringList{"Value"});
  const QRect row = box.listView()->visualRect(box.listView()->listItem(41));
  EXPECT_GE(row.top(), 0);  // scrolled into view
  EXPECT_LE(row.bottom(), box.listView()->viewport()->height());
  EXPECT_EQ(box.Value(), "41");
  // A value that is not found is no error and does not clear the selection either.
  box.setValue("999");  // not found: the selection stays
  EXPECT_EQ(box.ListIndex(), 40);
}

TEST(ListBox, ValueIsEmptyWithoutSelectionAndFollowsTheBoundColumn) {
  QvListBox box;
  fillNumbered(box, 3);
  EXPECT_EQ(box.Value(), "");
  // Columns count from 0, so the value now comes from the names. Before this call it came from the
  // numbers.
  box.setBoundColumn(1);
  box.setValue("name 2");  // ignoring case
  EXPECT_EQ(box.ListIndex(), 1);
  EXPECT_EQ(box.Value(), "Name 2");
}

TEST(ListBox, NegativeBoundColumnUsesRowNumbers) {
  QvListBox box;
  fillNumbered(box, 3);
  // With -1 the value is the row number from 0, so "1" is the second row and not the row whose
  // first cell reads "1".
  box.setBoundColumn(-1);
  QSignalSpy clicks(&box, &QvListBox::Click);
  box.setValue("1");
  EXPECT_EQ(box.ListIndex(), 1);
  EXPECT_EQ(box.Value(), "1");
  EXPECT_EQ(clicks.count(), 1);  // through ListIndex
  // A row number has to convert to a number. The error comes before the selection changes, so row
  // 1 stays selected.
  EXPECT_QV_ERROR(box.setValue("abc"), qverr::kTypeMismatch);
  EXPECT_EQ(box.ListIndex(), 1);
}

TEST(ListBox, ListIndexSelectsWithClickOrClearsWithoutEvents) {
  QvListBox box;
  fillNumbered(box, 3);
  QSignalSpy clicks(&box, &QvListBox::Click);
  QSignalSpy changed(&box, &QvListBox::PropertyChanged);
  box.setListIndex(2);
  EXPECT_EQ(box.ListIndex(), 2);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(names(changed), QStringList{"Value"});
  // Neither clearing call adds to the counts, which still stand at 1 from the selection above.
  box.setListIndex(-1);
  EXPECT_EQ(box.ListIndex(), -1);
  box.setListIndex(3);  // beyond the rows: also clears
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(changed.count(), 1);
}

TEST(ListBox, OneClickOnARowRaisesClickTwiceAndBesideTheRowsOnce) {
  QvListBox box;
  box.resize(300, 300);
  fillNumbered(box, 3);
  box.show();
  QSignalSpy clicks(&box, &QvListBox::Click);
  QWidget* viewport = box.listView()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centreOfRow(box, 1));
  // Pins down a count hosts can see: one press and release on a row gives two Click signals, and
  // beside the rows just one.
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(box.ListIndex(), 1);
  // Five pixels above the lower edge lies well below three rows in a box 300 pixels high.
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(10, viewport->height() - 5));
  EXPECT_EQ(clicks.count(), 3);
}

TEST(ListBox, NeverRaisesChange) {
  QvListBox box;
  box.resize(300, 300);
  QSignalSpy change(&box, &QvListBox::Change);
  box.show();
  fillNumbered(box, 5);
  // The steps from here on change the list by code, mouse and keyboard in turn, so Change is shown
  // to stay silent for all three ways.
  box.setListIndex(1);
  box.setValue("3");
  box.AddItem("6");
  box.setList(0, 1, "x");
  QTest::mouseClick(box.listView()->viewport(), Qt::LeftButton, Qt::NoModifier, centreOfRow(box, 2));
  QTest::keyClick(box.listView(), Qt::Key_Down);
  box.Clear();
  EXPECT_EQ(change.count(), 0);
}

TEST(ListBox, MouseEventsCarryButtonShiftAndTwips) {
  QvListBox box;
  box.resize(300, 300);
  box.show();
  QList<std::tuple<short, short, float, float>> downs;
  // The arguments arrive by reference, so the handler copies their values into the tuple.
  QObject::connect(&box, &QvListBox::MouseDown, [&](short& b, short& s, float& x, float& y) { downs.append({b, s, x, y}); });
  QSignalSpy ups(&box, &QvListBox::MouseUp);
  QTest::mousePress(box.listView()->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
  QTest::mouseRelease(box.listView()->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
  // An assertion, because the next line reads the first element.
  ASSERT_EQ(downs.size(), 1);
  // Button 2 is the right one and shift state 1 is Shift. The pixel position (10, 20) becomes 10 *
  // 15 = 150 and 20 * 15 = 300 twips.
  EXPECT_EQ(downs[0], std::make_tuple(short(2), short(1), 150.0f, 300.0f));
  EXPECT_EQ(ups.count(), 1);
}

TEST(ListBox, DoubleClickRaisesDblClick) {
  QvListBox box;
  box.resize(300, 300);
  fillNumbered(box, 3);
  box.show();
  QSignalSpy dbl(&box, &QvListBox::DblClick);
  QTest::mouseDClick(box.listView()->viewport(), Qt::LeftButton, Qt::NoModifier, centreOfRow(box, 0));
  EXPECT_EQ(dbl.count(), 1);
}

TEST(ListBox, KeyHandlersChangesReachTheList) {
  QvListBox box;
  fillNumbered(box, 5);
  box.show();
  box.setListIndex(2);
  short lastCode = 0;
  QList<short> ups;
  auto down = QObject::connect(&box, &QvListBox::KeyDown, [&](short& code, short&) {
    lastCode = code;
    // The code is passed by reference and read back after the handlers have run; 0 drops the key,
    // so row 2 stays selected.
    if (code == 40) code = 0;  // the host swallows Down
  });
  QObject::connect(&box, &QvListBox::KeyUp, [&](short& code, short&) { ups << code; });
  QTest::keyClick(box.listView(), Qt::Key_Down);
  EXPECT_EQ(lastCode, 40);
  EXPECT_EQ(box.ListIndex(), 2);
  // Handlers run in the order they were connected. Left in place, the first would set the code to
  // 0 before the second could see 40.
  QObject::disconnect(down);
  QObject::connect(&box, &QvListBox::KeyDown, [&](short& code, short&) {
    if (code == 40) code = 38;  // Down turned into Up
  });
  QTest::keyClick(box.listView(), Qt::Key_Down);
  // The list view acts on the changed code: Down arrives as Up and moves the selection from row 2
  // to row 1.
  EXPECT_EQ(box.ListIndex(), 1);
  // KeyUp reports the real key both times; what a KeyDown handler made of the code does not carry
  // over.
  EXPECT_EQ(ups, (QList<short>{40, 40}));
}

TEST(ListBox, KeyPressCarriesTheCharacterAndCanSwallowIt) {
  QvListBox box;
  box.setColumnCount(1);
  box.setRowValueList("apple;banana;cherry");
  box.show();
  QList<short> seen;
  QObject::connect(&box, &QvListBox::KeyPress, [&](short& ascii) {
    seen << ascii;
    // Setting the character to 0 swallows it. Without that, type-ahead would go on to "cherry" in
    // row 2.
    if (ascii == 'c') ascii = 0;
  });
  QTest::keyClick(box.listView(), Qt::Key_B);
  EXPECT_EQ(box.ListIndex(), 1);  // the list view's own type-ahead saw 'b'
  QTest::keyClick(box.listView(), Qt::Key_C);
  EXPECT_EQ(box.ListIndex(), 1);  // 'c' was swallowed
  EXPECT_EQ(seen, (QList<short>{'b', 'c'}));
}

class ListBoxValidation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout belongs to the form and hands it the widgets as children. The form deletes them,
    // so the pointers below are not deleted by the tests.
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(box = new QvListBox);
    layout->addWidget(edit = new QLineEdit);
    layout->addWidget(quiet = new QLineEdit);
    // The default is to cause validation, so just this one line edit is marked.
    SetCausesValidation(quiet, false);
    fillNumbered(*box, 3);
    form.show();
    QApplication::setActiveWindow(&form);
    // Qt gives the focus only within an active window, and activation may take a while, so the
    // test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->SetFocus();
    // The focus must sit in the inner list view, since its loss is what the tests watch.
    ASSERT_TRUE(box->listView()->hasFocus());
  }
  QWidget form;
  QvListBox* box;
  QLineEdit* edit;
  QLineEdit* quiet;
};

TEST_F(ListBoxValidation, LeavingForAValidatingWidgetRaisesValidateThenValue) {
  QSignalSpy validate(box, &QvListBox::Validate);
  QSignalSpy changed(box, &QvListBox::PropertyChanged);
  // This call does the whole exchange before it returns, so the counts can be checked at once.
  edit->setFocus();
  EXPECT_EQ(validate.count(), 1);
  EXPECT_EQ(names(changed), QStringList{"Value"});
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(ListBoxValidation, CancelKeepsTheFocusInTheList) {
  // The handler sets the flag by reference. The list then takes the focus back and raises no Value
  // notification.
  QObject::connect(box, &QvListBox::Validate, [](bool& cancel) { cancel = true; });
  QSignalSpy changed(box, &QvListBox::PropertyChanged);
  edit->setFocus();
  EXPECT_TRUE(box->listView()->hasFocus());
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(ListBoxValidation, AWidgetThatCausesNoValidationIsNotValidatedFor) {
  QSignalSpy validate(box, &QvListBox::Validate);
  quiet->setFocus();
  EXPECT_EQ(validate.count(), 0);
  EXPECT_TRUE(quiet->hasFocus());
}

TEST(ListBox, EmptyColumnWidthsShareTheControlWidth) {
  QvListBox box;
  box.resize(200, 100);  // 3000 twips
  box.setColumnCount(2);
  box.setColumnWidths("");
  // With no widths given the columns share the control's width equally: 200 pixels are 3000 twips,
  // so 1500 for each of the two.
  EXPECT_EQ(box.listView()->columnHeaderWidth(1), 1500);
  EXPECT_EQ(box.listView()->columnHeaderWidth(2), 1500);
}

TEST(ListBox, ColoursAreOleColours) {
  QvListBox box;
  QSignalSpy changed(&box, &QvListBox::PropertyChanged);
  box.setBackColor(0x0000FF);  // red in 0x00BBGGRR
  // A system colour is looked up in the application's palette, so the expected colour comes from
  // there and is not a fixed value.
  box.setForeColor(0x80000005);
  EXPECT_EQ(box.listView()->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(box.listView()->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(box.BackColor(), 0x0000FFu);
  // A system index out of range is refused before anything is stored: the old colour stays, and
  // the list of names below has no further entry.
  EXPECT_QV_ERROR(box.setBackColor(0x80000063), qverr::kInvalidPropertyValue);
  EXPECT_EQ(box.BackColor(), 0x0000FFu);
  EXPECT_EQ(names(changed), (QStringList{"BackColor", "ForeColor"}));
}

TEST(ListBox, FontPropertiesGoToTheListViewAndNotify) {
  QvListBox box;
  QSignalSpy changed(&box, &QvListBox::PropertyChanged);
  QFont f("DejaVu Sans");
  f.setPointSizeF(8);
  // Setting the font as a whole notifies once as "Font", without a signal for its parts; the
  // setters that follow notify under their own names.
  box.setFontProperty(f);
  box.setFontBold(true);
  box.setFontItalic(true);
  box.setFontSize(12);
  box.setFontUnderline(true);
  box.setFontStrikethru(true);
  EXPECT_EQ(box.FontName(), "DejaVu Sans");
  EXPECT_TRUE(box.listView()->font().bold());
  EXPECT_TRUE(box.FontItalic());
  EXPECT_FLOAT_EQ(box.FontSize(), 12.0f);
  EXPECT_TRUE(box.FontUnderline());
  EXPECT_TRUE(box.FontStrikethru());
  EXPECT_EQ(names(changed),
            (QStringList{"Font", "FontBold", "FontItalic", "FontSize", "FontUnderline", "FontStrikethru"}));
  EXPECT_QV_ERROR(box.setFontSize(0), qverr::kInvalidPropertyValue);
}

TEST(ListBox, EnabledAndLocked) {
  QvListBox box;
  QSignalSpy changed(&box, &QvListBox::PropertyChanged);
  // Enabled reaches the inner list view, while for Locked just the stored value and the
  // notification are checked.
  box.setEnabledProperty(false);
  EXPECT_FALSE(box.Enabled());
  EXPECT_FALSE(box.listView()->isEnabled());
  box.setLocked(true);
  EXPECT_TRUE(box.Locked());
  EXPECT_EQ(names(changed), (QStringList{"Enabled", "Locked"}));
}

TEST(ListBox, PropertiesAreReachableByName) {
  QvListBox box;
  // setProperty returns false for a name the class does not declare, so each assertion also proves
  // that the property exists.
  ASSERT_TRUE(box.setProperty("ColumnCount", 2));
  ASSERT_TRUE(box.setProperty("ColumnHeads", true));
  ASSERT_TRUE(box.setProperty("RowValueList", "Id;Name;1;Ann;2;Bob"));
  // With ColumnHeads on, "Id" and "Name" are taken as headings, so row 1 is "2" and "Bob".
  ASSERT_TRUE(box.setProperty("ListIndex", 1));
  EXPECT_EQ(box.property("ListCount").toInt(), 2);
  EXPECT_EQ(box.property("Value").toString(), "2");
  auto source = std::make_shared<QvMemoryDataSource>(QStringList{"A"}, QvRecords{{"x"}});
  // The variant must hold exactly QvDataSourcePtr. A pointer to the memory source is another type
  // to Qt, so it is converted by name here.
  ASSERT_TRUE(box.setProperty("RowSource", QVariant::fromValue<QvDataSourcePtr>(source)));
  EXPECT_EQ(box.ListCount(), 1);
  int result = -1;
  // Calling by name with fewer arguments works because Qt registers a shorter form for defaulted
  // parameters. "X" finds "x" since case is ignored.
  ASSERT_TRUE(QMetaObject::invokeMethod(&box, "FindItem", Q_RETURN_ARG(int, result), Q_ARG(QString, "X")));
  EXPECT_EQ(result, 0);
}

TEST(ListBox, AddItemTakesAnOptionalListPosition) {
  QvListBox box;
  box.setColumnCount(1);
  EXPECT_EQ(box.AddItem("b"), 0);
  // The position counts from 1 but the returned row from 0, so 1 gives 0 and "b" moves down to row
  // 1.
  EXPECT_EQ(box.AddItem("a", 1), 0);
  EXPECT_EQ(box.List(1, 0), "b");
  EXPECT_QV_ERROR(box.AddItem("c", QString("top")), qverr::kTypeMismatch);
}

}  // namespace
}  // namespace velmora
