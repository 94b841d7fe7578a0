// The drop-down stays on its control's screen: below the control when it
// fits, above it when not, shifted at the left and right edges, cut to a
// screen too small for it (and then scrolled). First the placement rule on
// its own, then real combo boxes on three offscreen screens: "Main"
// 1280 x 800, "Retina" beside it at device pixel ratio 2, and "Small"
// 320 x 200 below Main.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "QvDropDownPlacement.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListView.h"

extern const char* const kScreensJson;
const char* const kScreensJson = R"([
  {"name": "Main", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "Retina", "x": 1280, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2},
  {"name": "Small", "x": 0, "y": 800, "width": 320, "height": 200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}])";
extern const bool kHighDpiScaling;
const bool kHighDpiScaling = true;

namespace velmora {
namespace {

struct PlacementCase {
  const char* name;
  QRect control;
  QSize list;
  QRect expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsTheListWholeOnTheScreen) {
  const QRect screen(0, 0, 1000, 700);
  EXPECT_EQ(PlaceDropDown(GetParam().control, GetParam().list, screen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, Placement,
    ::testing::Values(
        PlacementCase{"BelowWhenItFits", {100, 100, 200, 21}, {300, 200}, {100, 121, 300, 200}},
        PlacementCase{"BelowWhenItJustFits", {100, 479, 200, 21}, {300, 200}, {100, 500, 300, 200}},
        PlacementCase{"AboveWhenNoRoomBelow", {100, 600, 200, 21}, {300, 200}, {100, 400, 300, 200}},
        PlacementCase{"ShiftedLeftAtTheRightEdge", {850, 100, 140, 21}, {300, 200}, {700, 121, 300, 200}},
        PlacementCase{"ShiftedRightAtTheLeftEdge", {-50, 100, 140, 21}, {300, 200}, {0, 121, 300, 200}},
        PlacementCase{"AboveAndShiftedInTheCorner", {900, 680, 100, 20}, {300, 200}, {700, 480, 300, 200}},
        PlacementCase{"CutToTheLargerSideWhenNeitherFits", {100, 300, 200, 21}, {300, 500}, {100, 321, 300, 379}},
        PlacementCase{"CutAboveWhenMoreRoomThere", {100, 400, 200, 21}, {300, 500}, {100, 0, 300, 400}},
        PlacementCase{"NeverHigherOrWiderThanTheScreen", {0, 0, 10, 10}, {1400, 900}, {0, 10, 1000, 690}}),
    [](const auto& info) { return std::string(info.param.name); });

QScreen* screenNamed(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  return nullptr;
}

// A form holding one combo box with 30 rows, placed with its control at a
// point of a screen (relative to the screen's top left).
class ScreenForm : public ::testing::Test {
 protected:
  void show(const QString& screenName, QPoint controlAt, int listRows = 30) {
    QScreen* screen = screenNamed(screenName);
    ASSERT_NE(screen, nullptr) << screenName.toStdString();
    form = std::make_unique<QWidget>();
    form->resize(200, 40);
    combo = new QvComboBox(QStringLiteral("cboTest"), form.get());
    combo->setGeometry(0, 0, 164, 21);
    QStringList values;
    for (int i = 0; i < listRows; ++i) values << QStringLiteral("Row %1").arg(i) << QStringLiteral("Cell %1").arg(i);
    combo->setColumnCount(2);
    combo->setColumnWidths(QStringLiteral("1in;1in"));
    combo->setRowValueList(values.join(u';'));
    form->move(screen->geometry().topLeft() + controlAt);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(form->screen(), screen);
    combo->DropDown();
    QApplication::processEvents();
  }
  void TearDown() override { form.reset(); }

  QRect controlFrame() const {
    return QRect(combo->mapToGlobal(combo->frame()->pos()), combo->frame()->size());
  }
  QRect listRect() const { return combo->listView()->frameGeometry(); }

  std::unique_ptr<QWidget> form;
  QvComboBox* combo = nullptr;
};

TEST_F(ScreenForm, OpensBelowWhereThereIsRoom) {
  show(QStringLiteral("Main"), {100, 100});
  EXPECT_EQ(listRect().top(), controlFrame().bottom() + 1);
  EXPECT_EQ(listRect().left(), controlFrame().left());
}

TEST_F(ScreenForm, OpensAboveNearTheBottomOfEachScreen) {
  for (const char* name : {"Main", "Retina"}) {
    SCOPED_TRACE(name);
    QScreen* screen = screenNamed(QString::fromLatin1(name));
    show(QString::fromLatin1(name), {100, screen->geometry().height() - 30});
    EXPECT_EQ(listRect().bottom(), controlFrame().top() - 1);
    EXPECT_TRUE(screen->geometry().contains(listRect()));
    EXPECT_EQ(combo->listView()->screen(), screen);
    EXPECT_EQ(combo->listView()->devicePixelRatioF(), screen->devicePixelRatio());
    form.reset();
  }
}

TEST_F(ScreenForm, ShiftsLeftAtTheRightEdgeOfAScreenWithAScreenBesideIt) {
  // Main's right edge has the Retina screen beyond it: the list stays on
  // Main, the screen its control is on.
  show(QStringLiteral("Main"), {1280 - 120, 100});
  EXPECT_EQ(listRect().right(), 1279);
  EXPECT_EQ(combo->listView()->screen(), screenNamed(QStringLiteral("Main")));
}

TEST_F(ScreenForm, ShrinksAndScrollsOnAScreenTooSmallForIt) {
  show(QStringLiteral("Small"), {10, 20}, 60);
  QScreen* small = screenNamed(QStringLiteral("Small"));
  EXPECT_TRUE(small->geometry().contains(listRect()));
  EXPECT_LE(listRect().height(), small->geometry().height());
  EXPECT_TRUE(combo->listView()->verticalScrollBar()->maximum() > 0);
}

}  // namespace
}  // namespace velmora
