#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <QTimer>

#include "converter/platform/qt/LoginDialog.h"
#include "converter/platform/qt/QtPlatform.h"
#include "converter/platform/qt/StatusWindow.h"
#include "converter/platform/qt/Twips.h"

namespace velmora {
namespace {

// One application for the whole test program. It is never destroyed:
// destroying it after main has returned races Qt's own exit handlers.
QApplication& app() {
  static int argc = 1;
  static char name[] = "qt_platform_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

struct QtTest : ::testing::Test {
  QtTest() { app(); }
  double dpi = 0;
  void SetUp() override { dpi = ScreenDotsPerInch(nullptr); }
  QRect Twips(int l, int t, int w, int h) const { return TwipsRect(l, t, w, h, dpi); }
};

TEST(Twips, FifteenTwipsAPixelAt96Dpi) {
  EXPECT_EQ(TwipsToPixels(4680, 96), 312);
  EXPECT_EQ(TwipsToPixels(3195, 96), 213);
  EXPECT_EQ(TwipsToPixels(1440, 120), 120);
  EXPECT_EQ(TwipsToPixels(7, 96), 0);
  EXPECT_EQ(TwipsToPixels(8, 96), 1);
}

TEST_F(QtTest, StatusWindowShowsCaptionAndLastMessageCentred) {
  QtPlatform platform;
  platform.ShowStatusWindow(u"Creating Crystal Reports: /srv/reports/list.txt");
  platform.SetStatusText(u"Creating Crystal Report files...\r\nReport list: /srv/reports/list.txt");
  platform.SetStatusText(u"Creating Report rptInvoice...");
  platform.SetStatusText(u"Report Conversion Completed.");

  StatusWindow& window = platform.Window();
  EXPECT_EQ(window.objectName(), "frmConvertLyt");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Creating Crystal Reports: /srv/reports/list.txt");
  EXPECT_EQ(window.size(), TwipsSize(4680, 3195, dpi));
  QLabel* status = window.findChild<QLabel*>("txtStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "Report Conversion Completed.");
  EXPECT_EQ(status->geometry(), Twips(240, 1080, 3975, 975));
  EXPECT_TRUE(status->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(status->wordWrap());
  EXPECT_EQ(status->textFormat(), Qt::PlainText);
  window.close();
}

TEST_F(QtTest, StatusWindowIsOnTheScreenPaintedWhenShowStatusWindowReturns) {
  // What the screen shows right after ShowStatusWindow, before any event is
  // processed: the window's own background, not what was there before.
  QtPlatform platform;
  platform.ShowStatusWindow(u"Creating Crystal Reports: /srv/reports/list.txt");
  StatusWindow& window = platform.Window();
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_TRUE(window.windowHandle()->isExposed());
  const QRect area = window.geometry();
  const QImage shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  ASSERT_FALSE(shot.isNull());
  const QColor background = window.palette().color(QPalette::Window);
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, 8).rgb(), background.rgb());
  EXPECT_EQ(shot.pixelColor(8, shot.height() - 8).rgb(), background.rgb());
}

TEST_F(QtTest, StatusWindowDesignCaptionAndMultiLineMessages) {
  StatusWindow window;
  EXPECT_EQ(window.windowTitle(), "Converting Report Files");
  window.ShowMessage(QStringLiteral("  error: bad\r\n    CreateCrTextBox for Report object: rpt.T1"));
  EXPECT_EQ(window.StatusLabel()->text(), "  error: bad\n    CreateCrTextBox for Report object: rpt.T1");
}

TEST_F(QtTest, StatusWindowScreenshotForTheReadme) {
  QtPlatform platform;
  platform.ShowStatusWindow(u"Creating Crystal Reports: /srv/reports/reports.txt");
  platform.SetStatusText(u"Creating Crystal Report files...\r\nReport list: /srv/reports/reports.txt");
  platform.SetStatusText(u"Report Conversion Completed.");
  const QPixmap shot = platform.Window().grab();
  EXPECT_EQ(shot.size(), platform.Window().size() * shot.devicePixelRatio());
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  const QString folder = source != nullptr ? QString::fromLocal8Bit(source) + "/docs/images"
                                           : QStringLiteral(VELMORA_DOCS_IMAGES);
  QDir().mkpath(folder);
  EXPECT_TRUE(shot.save(folder + "/status-window.png"));
  platform.Window().close();
}

TEST_F(QtTest, LoginDialogHasItsControlsTextsAndSizes) {
  LoginDialog dialog;
  dialog.SetDataSourceName(QStringLiteral("Northwind"));
  EXPECT_EQ(dialog.objectName(), "frmLogin");
  EXPECT_EQ(dialog.windowTitle(), "Login to ODBC Data Source");
  EXPECT_EQ(dialog.size(), TwipsSize(3540, 2535, dpi));

  struct Expected {
    const char* name;
    const char* text;
    QRect place;
  };
  for (const Expected& e : {Expected{"Label1", "Please Login", Twips(120, 0, 2055, 375)},
                            Expected{"Label2", "ODBC Data Source Name:", Twips(120, 600, 1935, 255)},
                            Expected{"Label3", "User ID:", Twips(120, 1080, 855, 255)},
                            Expected{"Label4", "Password:", Twips(120, 1560, 855, 255)}}) {
    auto* label = dialog.findChild<QLabel*>(e.name);
    ASSERT_NE(label, nullptr) << e.name;
    EXPECT_EQ(label->text(), e.text);
    EXPECT_EQ(label->geometry(), e.place) << e.name;
  }
  EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->font().family(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(dialog.findChild<QLabel*>("Label1")->font().pointSizeF(), 13.5);

  auto* dsn = dialog.findChild<QLineEdit*>("txtDSN");
  ASSERT_NE(dsn, nullptr);
  EXPECT_EQ(dsn->text(), "Northwind");
  EXPECT_EQ(dsn->geometry(), Twips(2160, 600, 1215, 285));
  EXPECT_FALSE(dsn->isEnabled());
  EXPECT_TRUE(dsn->isReadOnly());
  EXPECT_EQ(dsn->palette().color(QPalette::Disabled, QPalette::Base), QColor(224, 224, 224));
  EXPECT_EQ(dsn->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
  EXPECT_EQ(dialog.findChild<QLineEdit*>("txtUserID")->geometry(), Twips(1200, 1080, 2175, 285));
  auto* password = dialog.findChild<QLineEdit*>("txtPassword");
  EXPECT_EQ(password->geometry(), Twips(1200, 1560, 2175, 285));
  auto* login = dialog.findChild<QPushButton*>("cmdLogin");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->text(), "Login");
  EXPECT_EQ(login->geometry(), Twips(1200, 2040, 1095, 375));
  EXPECT_TRUE(login->isDefault());
}

TEST_F(QtTest, PasswordIsShownAsStars) {
  LoginDialog dialog;
  dialog.show();
  auto* password = dialog.findChild<QLineEdit*>("txtPassword");
  QTest::keyClicks(password, "abc");
  EXPECT_EQ(password->text(), "abc");
  EXPECT_EQ(password->displayText(), "***");
}

TEST_F(QtTest, EnterPressesLoginAndTheEntriesAreReturned) {
  QtPlatform platform;
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtDSN")->text(), "Sales");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("txtUserID"), "alice");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPassword"), "s3cret");
    QTest::keyClick(dialog->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
  });
  Text user, password;
  EXPECT_TRUE(platform.ShowLogin(u"Sales", user, password));
  EXPECT_EQ(user, u"alice");
  EXPECT_EQ(password, u"s3cret");
}

TEST_F(QtTest, ClosingTheLoginFormLeavesTheCredentials) {
  QtPlatform platform;
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("txtUserID"), "bob");
    dialog->close();
  });
  Text user = u"u", password = u"p";
  EXPECT_FALSE(platform.ShowLogin(u"Sales", user, password));
  EXPECT_EQ(user, u"u");
  EXPECT_EQ(password, u"p");
}

TEST_F(QtTest, MessageBoxShowsTextAndTitleWithOkOnly) {
  QtPlatform platform;
  QString seenText, seenTitle;
  int buttons = 0;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    seenTitle = box->windowTitle();
    auto* message = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(message, nullptr);
    seenText = message->text();
    buttons = static_cast<int>(message->buttons().size());
    QTest::keyClick(box, Qt::Key_Return);
  });
  platform.ShowMessageBox(u"Crystal Reports Developer Edition v8.5 or higher must be installed first.", u"Setup Issue");
  EXPECT_EQ(seenTitle, "Setup Issue");
  EXPECT_EQ(seenText, "Crystal Reports Developer Edition v8.5 or higher must be installed first.");
  EXPECT_EQ(buttons, 1);
}

TEST_F(QtTest, PauseKeepsProcessingEvents) {
  QtPlatform platform;
  bool fired = false;
  QTimer::singleShot(10, [&] { fired = true; });
  platform.Pause(100);
  EXPECT_TRUE(fired);
}

TEST_F(QtTest, FinishRunWithoutWindowReturnsAtOnce) {
  QtPlatform platform;
  EXPECT_EQ(platform.FinishRun(), 0);
}

TEST_F(QtTest, FinishRunWaitsUntilTheWindowIsClosed) {
  QtPlatform platform;
  platform.ShowStatusWindow(u"Creating Crystal Reports: x");
  bool closedByUser = false;
  QTimer::singleShot(50, [&] {
    closedByUser = true;
    platform.Window().close();
  });
  EXPECT_EQ(platform.FinishRun(), 0);
  EXPECT_TRUE(closedByUser);
}

}  // namespace
}  // namespace velmora
