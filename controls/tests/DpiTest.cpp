// Twips on screens of different resolution: two offscreen screens side by
// side, "Normal" at 96 dpi and "Dense" at 192 dpi, with Qt's high-DPI
// scaling off so the controls see each screen's own resolution. Widths
// stay the same in twips and take the pixels of the screen the control is
// on, also after its window moves to the other screen.
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvListView.h"

extern const char* const kScreensJson;
const char* const kScreensJson = R"([
  {"name": "Normal", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "Dense", "x": 1024, "y": 0, "width": 2048, "height": 1536, "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1}])";
extern const bool kHighDpiScaling;
const bool kHighDpiScaling = false;

namespace velmora {
namespace {

QScreen* screenNamed(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  return nullptr;
}

struct ScreenCase {
  const char* screen;
  int dpi;
  double twipsPerPixel;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.screen; }

class OnScreen : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    form = std::make_unique<QWidget>();
    form->resize(600, 400);
    list = new QvListBox(form.get());
    list->setGeometry(10, 60, 400, 200);
    list->setColumnCount(2);
    list->setColumnWidths(QStringLiteral("1in;0.5in"));
    combo = new QvComboBox(QStringLiteral("cboTest"), form.get());
    combo->setGeometry(10, 10, 164, 21);
    combo->setColumnCount(2);
    combo->setColumnWidths(QStringLiteral("1in;1in"));
    combo->setRowValueList(QStringLiteral("a;1;b;2"));
  }
  void TearDown() override { form.reset(); }

  void showOn(const char* name) {
    QScreen* screen = screenNamed(QString::fromLatin1(name));
    ASSERT_NE(screen, nullptr);
    form->move(screen->geometry().topLeft() + QPoint(20, 20));
    if (!form->isVisible()) {
      form->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QApplication::processEvents();
    ASSERT_EQ(form->screen(), screen);
  }

  void expectPixelsOf(const ScreenCase& c) {
    QvListView* view = list->listView();
    EXPECT_EQ(view->logicalDpiX(), c.dpi);
    EXPECT_DOUBLE_EQ(view->twipsPerPixelX(), c.twipsPerPixel);
    EXPECT_EQ(view->columnHeaderWidth(1), 1440);  // twips never change
    EXPECT_EQ(view->header()->sectionSize(0), c.dpi);
    EXPECT_EQ(view->header()->sectionSize(1), c.dpi / 2);
    // The combo box's button is 255 twips wide and sits at its right edge.
    EXPECT_EQ(combo->dropButton()->width(), qRound(255.0 * c.dpi / 1440));
    EXPECT_EQ(combo->dropButton()->geometry().right(), combo->frame()->width() - 1 - qRound(30.0 * c.dpi / 1440));
  }

  std::unique_ptr<QWidget> form;
  QvListBox* list = nullptr;
  QvComboBox* combo = nullptr;
};

TEST_P(OnScreen, TwipsConvertWithTheResolutionOfTheControlsScreen) {
  showOn(GetParam().screen);
  expectPixelsOf(GetParam());
  // The drop-down opened there: its columns and width in that screen's pixels.
  combo->DropDown();
  QApplication::processEvents();
  QvListView* drop = combo->listView();
  EXPECT_EQ(drop->screen(), form->screen());
  EXPECT_EQ(drop->header()->sectionSize(0), GetParam().dpi);
  EXPECT_GE(drop->width(), 2 * GetParam().dpi);
  combo->HideDropDown();
}

TEST_P(OnScreen, SizesFollowTheWindowToTheOtherScreenAndBack) {
  const char* first = GetParam().screen;
  const ScreenCase other = std::string(first) == "Normal" ? ScreenCase{"Dense", 192, 7.5} : ScreenCase{"Normal", 96, 15.0};
  showOn(first);
  showOn(other.screen);
  expectPixelsOf(other);
  showOn(first);
  expectPixelsOf(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, OnScreen,
                         ::testing::Values(ScreenCase{"Normal", 96, 15.0}, ScreenCase{"Dense", 192, 7.5}),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace velmora
